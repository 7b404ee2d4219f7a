// A change of the level's blocks: blocks taken out, blocks put in and blocks moved, made through
// the editing entity. Blocks are known by their number in the level's order, which a block made
// again keeps, so the change finds them however often it is undone and done again. The record of
// a block that is out of the level is kept in the change itself: the very list node moves between
// the level document and the change, so nothing is copied and the record comes back unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document/DocumentCommand.h"
#include "editor/document/LevelRecords.h"

class MapBlock;
class SelectionEnt;

// A block the change takes out or puts in: its number in the level's order, where it stands and
// its record (in the level document while the block is in the level, else in the change).
struct ChangedBlock {
    std::uint64_t order = 0;
    float x = 0.0f, y = 0.0f;
    BlockList::iterator record;
};

struct BlockMove {
    std::uint64_t order = 0;
    float fromX = 0.0f, fromY = 0.0f;
    float toX = 0.0f, toY = 0.0f;
};

class BlockChange : public DocumentCommand {
public:
    explicit BlockChange(SelectionEnt& editing) : editing(editing) {}

    void remove(const MapBlock& block);
    void reserveRemovals(std::size_t count) { removed.reserve(removed.size() + count); }
    // A new block with this record at (x, y), numbered `order` in the level's order.
    void add(float x, float y, std::uint64_t order, const BlockRecord& record);
    void move(std::uint64_t order, float fromX, float fromY, float toX, float toY);

    bool changesNothing() const override { return removed.empty() && added.empty() && moves.empty(); }
    // Moves, then takes out, then puts in; undo does the opposite in the opposite order.
    void apply() override;
    void undo() override;

private:
    void sortByOrder();

    SelectionEnt& editing;
    std::vector<ChangedBlock> removed;
    std::vector<ChangedBlock> added;
    std::vector<BlockMove> moves;
    BlockList records;  // of the blocks this change keeps out of the level
    bool sorted = false;
};
