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
    if (!change || change->changesNothing()) {
        variables.get("saved")->value = 0;
        return;
    }
    change->apply();
    if (grouping) {
        if (!openGroup) {
            auto group = std::make_unique<Group>();
            openGroup = group.get();
            push(std::move(group));
        }
        openGroup->add(std::move(change));
    } else {
        push(std::move(change));
    }
    publishSaved();
}

void EditHistory::push(std::unique_ptr<DocumentCommand> step) {
    steps.resize(current - first);
    if (savedState && *savedState > current)
        savedState.reset();  // it was among the steps dropped
    steps.push_back(std::move(step));
    ++current;
    if (steps.size() > kStepsKept) {
        steps.pop_front();
        ++first;
    }
}

bool EditHistory::undo() {
    endGroup();
    if (!canUndo())
        return false;
    steps[current - 1 - first]->undo();
    --current;
    publishSaved();
    return true;
}

bool EditHistory::redo() {
    endGroup();
    if (!canRedo())
        return false;
    steps[current - first]->apply();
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
    steps.clear();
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
