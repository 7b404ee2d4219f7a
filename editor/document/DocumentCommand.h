// One change of the level document that does and undoes itself. The edit history applies every
// change through run(), so undoing it (and doing it again) restores the document exactly.
#pragma once

class DocumentCommand {
public:
    virtual ~DocumentCommand() = default;
    // A change that would leave the document as it is; the history keeps no step for it.
    virtual bool changesNothing() const = 0;
    // Makes the change (first from the state it was planned on, then again after an undo).
    virtual void apply() = 0;
    // Puts the document back as it was before apply.
    virtual void undo() = 0;
};
