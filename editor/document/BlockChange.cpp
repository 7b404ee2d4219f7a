#include "editor/document/BlockChange.h"

#include <algorithm>

#include "editor/document/SelectionEnt.h"

void BlockChange::move(std::uint64_t order, float fromX, float fromY, float toX, float toY)
{
    if (fromX != toX || fromY != toY)
        moves.push_back(BlockMove{order, fromX, fromY, toX, toY});
}

void BlockChange::sortByOrder()
{
    // Blocks go back into the level's order in one merge, which wants them sorted.
    if (sorted)
        return;
    const auto byOrder = [](const BlockSnapshot& a, const BlockSnapshot& b) { return a.order < b.order; };
    std::sort(removed.begin(), removed.end(), byOrder);
    std::sort(added.begin(), added.end(), byOrder);
    sorted = true;
}

void BlockChange::apply()
{
    sortByOrder();
    for (const BlockMove& m : moves)
        editing.moveBlock(m.order, m.toX, m.toY);
    editing.takeOutBlocks(removed);
    editing.putBackBlocks(added);
}

void BlockChange::undo()
{
    sortByOrder();
    editing.takeOutBlocks(added);
    editing.putBackBlocks(removed);
    for (const BlockMove& m : moves)
        editing.moveBlock(m.order, m.fromX, m.fromY);
}
