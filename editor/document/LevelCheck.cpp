/*
 * Looks through a level's blocks for what keeps it from playing. A first pass counts start tiles,
 * exit gates and corn pickups and collects every tile's cell; a second pass then checks each
 * block, so a creature listed before its tile still finds it. The count problems come first, then
 * one line per block problem in the list's order.
 */
#include "editor/document/LevelCheck.h"

#include "common/BlockFamilies.h"
#include "common/level/LevelFileReader.h"

#include <set>
#include <utility>

namespace {

bool isFamily(const BlockRecord& block, BlockFamily::Id id) {
    const BlockFamily* family = BlockFamily::find(block.type);
    return family && family->id == id;
}

// The class is the first value's choice; -1 when the block holds no values.
std::int32_t classOf(const BlockRecord& block) {
    return block.values().empty() ? -1 : block.values()[0].choice;
}

std::string cellName(const BlockRecord& block) {
    return "column " + std::to_string(block.gx) + ", row " + std::to_string(block.gy);
}

}  // namespace

std::vector<std::string> levelProblems(const BlockList& blocks) {
    std::vector<std::string> problems;
    int starts = 0, exits = 0, corn = 0;
    std::set<std::pair<std::int32_t, std::int32_t>> tiles;
    for (const BlockRecord& block : blocks) {
        if (isFamily(block, BlockFamily::Id::Tile)) {
            tiles.emplace(block.gx, block.gy);
            const BlockKind* kind = BlockKind::find(classOf(block));
            // A tile can count as both a start and an exit; one whose class is not found counts as
            // neither.
            starts += kind && kind->look == BlockKind::Look::Start;
            exits += kind && kind->tileClass == BlockKind::Class::Gate;
        }
        const PickupClass* pickup =
            isFamily(block, BlockFamily::Id::Pickup) ? PickupClass::find(classOf(block)) : nullptr;
        corn += pickup && pickup->kind == PickupClass::Kind::Corn;
    }
    if (starts == 0)
        problems.push_back("No start save point: the player has nowhere to begin.");
    if (starts > 1)
        problems.push_back(std::to_string(starts) + " start save points: the game uses only one.");
    if (exits == 0)
        problems.push_back("No exit portal: the level cannot be finished.");
    if (corn == 0)
        problems.push_back("No corn: the level has nothing to collect before the exit.");
    for (const BlockRecord& block : blocks) {
        if (isFamily(block, BlockFamily::Id::Creature) && !tiles.count({block.gx, block.gy}))
            problems.push_back("A creature at " + cellName(block) + " stands on no tile.");
        // One block can give two lines: one as a creature on no tile and one as lying outside.
        if (block.gx < 0 || block.gy < 0 || block.gx > LevelFileReader::MaxCell ||
            block.gy > LevelFileReader::MaxCell)
            problems.push_back("A block at " + cellName(block) +
                               " lies outside the level (columns and rows 0 to " +
                               std::to_string(LevelFileReader::MaxCell) + ").");
    }
    return problems;
}
