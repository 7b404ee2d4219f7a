#include "editor/document/BlockChange.h"

#include <algorithm>

#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"

void BlockChange::remove(const MapBlock& block) {
    removed.push_back(ChangedBlock{block.order, block.position.x, block.position.y, block.recordPosition()});
}

void BlockChange::add(float x, float y, std::uint64_t order, const BlockRecord& record) {
    added.push_back(ChangedBlock{order, x, y, records.insert(records.end(), record)});
}

void BlockChange::move(std::uint64_t order, float fromX, float fromY, float toX, float toY) {
    if (fromX != toX || fromY != toY)
        moves.push_back(BlockMove{order, fromX, fromY, toX, toY});
}

void BlockChange::sortByOrder() {
    // Blocks go back into the level's order in one merge, which wants them sorted.
    if (sorted)
        return;
    const auto byOrder = [](const ChangedBlock& a, const ChangedBlock& b) { return a.order < b.order; };
    std::sort(removed.begin(), removed.end(), byOrder);
    std::sort(added.begin(), added.end(), byOrder);
    sorted = true;
}

void BlockChange::apply() {
    sortByOrder();
    for (const BlockMove& m : moves)
        editing.moveBlock(m.order, m.toX, m.toY);
    editing.takeOutBlocks(removed, records);
    editing.putBackBlocks(added, records);
}

void BlockChange::undo() {
    sortByOrder();
    editing.takeOutBlocks(added, records);
    editing.putBackBlocks(removed, records);
    for (const BlockMove& m : moves)
        editing.moveBlock(m.order, m.fromX, m.fromY);
}
