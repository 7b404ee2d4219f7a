#pragma once

// What a save point keeps of an object, declared once as a struct of values: the object
// derives from SavedState<ItsState>, so the struct's fields are its own members, and at a save
// point keep() copies them all while restoreKept() copies them all back. A field declared in the
// struct is kept with nothing more to write; one declared in the class is not kept.
// Nothing of Ogre's is a field of the struct: a pointer to a scene object names it rather than
// holds its state, and what Ogre holds for the object (its node's place and turn, an animation's
// time) the class reads into a member of its own at a save point and sets back on restore.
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
