#pragma once

// What a save point keeps of an object, declared once as a struct of plain values: the object
// derives from SavedState<ItsState>, so the struct's fields are its own members, and at a save
// point keep() copies them all while restoreKept() copies them all back. A field declared in the
// struct is kept with nothing more to write; one declared in the class is not kept.
// What Ogre holds for the object (its node's place and turn, an animation's time) is no field of
// the struct: the class reads it into a member of its own at a save point and sets it back.
template <class State>
class SavedState : protected State {
protected:
    SavedState() = default;

    void keep() { copy = *this; }
    void restoreKept() { static_cast<State&>(*this) = copy; }
    // The copy taken at the last save point; before the first, the struct's defaults.
    State& kept() { return copy; }
    const State& kept() const { return copy; }

private:
    State copy{};
};
