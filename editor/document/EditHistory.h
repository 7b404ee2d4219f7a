// The level document's undo and redo: the steps of change since the level was made or opened.
// Every change of the document goes through run(); undo and redo walk the steps. The history
// also keeps which state the level file holds, and it alone writes the variable "saved": 1 when
// the document is that state (so undoing back to it counts as saved), 0 otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "editor/document/DocumentCommand.h"

class CVariableTable;

class EditHistory {
public:
    // The oldest steps are forgotten beyond this many.
    static constexpr std::size_t kStepsKept = 100;

    explicit EditHistory(CVariableTable& variables);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Applies the change and keeps it as a step (or as part of the open group), dropping the
    // steps that could have been redone. A change that changes nothing is no edit: no step, and
    // the level stays as saved or unsaved as it was.
    void run(std::unique_ptr<DocumentCommand> change);
    // Steps are known by a number no other step of this history takes; 0 names none.
    using StepId = std::uint64_t;
    // Applies the change as part of the step `step` while that step is still the newest: nothing
    // undone, saved or recorded since (a selection's moves until its drop are one step); else as
    // run(). The step the change went into, 0 when it changed nothing.
    StepId runJoined(std::unique_ptr<DocumentCommand> change, StepId step);
    // Takes back the step `step` while it is still the newest, leaving nothing to redo: a drag
    // that came back to where it began.
    void discard(StepId step);
    // False when there is nothing to undo or redo.
    bool undo();
    bool redo();
    bool canUndo() const { return current > first; }
    bool canRedo() const { return current - first < steps.size(); }
    std::size_t stepCount() const { return steps.size(); }
    // Changes whenever the document does (a change run, an undo, a redo, a level put in place).
    std::uint64_t revision() const { return revisions; }

    // The changes run from here to endGroup form one step (one drag stroke of the mouse).
    void beginGroup();
    void endGroup();

    // The document as it is now is what the level file holds.
    void markSaved();
    // Forgets every step; the state the file holds is not known.
    void clear();
    // A new or opened level: no steps, and it counts as saved.
    void startAfresh();

private:
    class Group;
    struct Step {
        std::unique_ptr<Group> changes;
        StepId id = 0;
    };
    // A new step holding the change; returns it.
    Group& push(std::unique_ptr<DocumentCommand> change);
    void publishSaved();

    CVariableTable& variables;
    std::deque<Step> steps;
    StepId lastId = 0;
    // States are counted from the first ever: steps[i] leads from state first + i to the next.
    std::size_t first = 0;
    std::size_t current = 0;
    std::optional<std::size_t> savedState = std::size_t{0};  // none once it cannot come back
    std::uint64_t revisions = 0;
    bool grouping = false;
    Group* openGroup = nullptr;  // the newest step while a group collects changes
};
