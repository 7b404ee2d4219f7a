/*
 * Keeps the document's changes as steps and walks them back and forth. A step is a Group that
 * applies its changes in order and undoes them in reverse; each change is applied once before it
 * is stored. `current` and `first` count states from the first ever, so steps[current - 1 - first]
 * is the step to undo and steps[current - first] the one to redo. Every move of `current` is
 * followed by publishSaved.
 */
#include "editor/document/EditHistory.h"

#include <vector>

#include "editor/framework/CVariableTable.h"

// Changes made one after another that undo and redo as one.
class EditHistory::Group : public DocumentCommand {
public:
    void add(std::unique_ptr<DocumentCommand> change) { changes.push_back(std::move(change)); }
    bool changesNothing() const override { return changes.empty(); }
    void apply() override {
        for (auto& change : changes)
            change->apply();
    }
    // Reverse order, so a later change that builds on an earlier one is taken back first.
    void undo() override {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            (*change)->undo();
    }

private:
    std::vector<std::unique_ptr<DocumentCommand>> changes;
};

EditHistory::EditHistory(CVariableTable& table) : variables(table) {}

EditHistory::~EditHistory() = default;

void EditHistory::run(std::unique_ptr<DocumentCommand> change) {
    if (!change || change->changesNothing())
        return;
    change->apply();
    ++revisions;
    // While grouping, the first change makes a new step and later ones join it, so a whole stroke
    // is one undo.
    if (grouping && openGroup)
        openGroup->add(std::move(change));
    else if (grouping)
        openGroup = &push(std::move(change));
    else
        push(std::move(change));
    publishSaved();
}

EditHistory::StepId EditHistory::runJoined(std::unique_ptr<DocumentCommand> change, StepId step) {
    if (!change || change->changesNothing()) {
        run(std::move(change));
        return step;
    }
    // Joins only when nothing can be redone and the current state is not the saved one, so a saved
    // level never changes without a new step.
    const bool newest = step != 0 && current > first && current - first == steps.size() &&
                        steps.back().id == step && !(savedState && *savedState == current);
    if (!newest) {
        run(std::move(change));
        return steps.back().id;  // the change is in the newest step, whichever it is
    }
    change->apply();
    ++revisions;
    steps.back().changes->add(std::move(change));
    if (grouping)
        openGroup = steps.back().changes.get();
    publishSaved();
    return step;
}

EditHistory::Group& EditHistory::push(std::unique_ptr<DocumentCommand> change) {
    // Drops the steps that could be redone: with first 3, current 5 and seven steps kept, two
    // stay.
    steps.resize(current - first);
    if (savedState && *savedState > current)
        savedState.reset();  // it was among the steps dropped
    auto group = std::make_unique<Group>();
    group->add(std::move(change));
    Group& made = *group;
    steps.push_back(Step{std::move(group), ++lastId});
    ++current;
    // At 101 kept steps the oldest goes and `first` moves on, so state numbers keep rising.
    if (steps.size() > kStepsKept) {
        steps.pop_front();
        ++first;
    }
    return made;
}

void EditHistory::discard(StepId step) {
    endGroup();
    if (step == 0 || current <= first || current - first != steps.size() || steps.back().id != step)
        return;
    steps.back().changes->undo();
    ++revisions;
    steps.pop_back();
    --current;
    if (savedState && *savedState > current)
        savedState.reset();
    publishSaved();
}

bool EditHistory::undo() {
    endGroup();
    if (!canUndo())
        return false;
    steps[current - 1 - first].changes->undo();
    ++revisions;
    --current;
    publishSaved();
    return true;
}

bool EditHistory::redo() {
    endGroup();
    if (!canRedo())
        return false;
    steps[current - first].changes->apply();
    ++revisions;
    ++current;
    publishSaved();
    return true;
}

void EditHistory::beginGroup() {
    endGroup();
    grouping = true;
}

void EditHistory::endGroup() {
    grouping = false;
    openGroup = nullptr;
}

void EditHistory::markSaved() {
    // A change joining the step after this would alter the saved state without a new step.
    endGroup();
    savedState = current;
    publishSaved();
}

void EditHistory::clear() {
    endGroup();
    ++revisions;
    steps.clear();
    // With first equal to current there is nothing to undo or redo; lastId is kept, so later steps
    // still get ids never used before.
    first = current;
    savedState.reset();
}

void EditHistory::startAfresh() {
    clear();
    markSaved();
}

void EditHistory::publishSaved() {
    variables.get("saved")->value = savedState && *savedState == current ? 1 : 0;
}
