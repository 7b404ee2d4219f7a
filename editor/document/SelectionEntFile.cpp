// The editing entity: reading the level file.
#include "editor/document/LevelFile.h"
#include "editor/document/SelectionEnt.h"

FileOutcome SelectionEnt::loadLevel(const std::string& path, LevelReadReport* report) {
    FileOutcome outcome = document.load(path, state->brushSets, report);
    if (!outcome.done)
        return outcome;
    // The grid is the current type's again, whatever it was set to before.
    const BrushSetList& sets = state->brushSets;
    if (sets.count() > 0) {
        const BrushSet& set = sets.at(sets.currentIndex());
        state->variables.get("snapX")->value = effectiveSnap(set.snapX);
        state->variables.get("snapY")->value = effectiveSnap(set.snapY);
    }
    updateCursorImage();
    return outcome;
}
