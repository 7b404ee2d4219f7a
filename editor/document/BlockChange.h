// A change of the level's blocks: blocks taken out, blocks put in and blocks moved, made through
// the editing entity. Blocks are known by their number in the level's order, which a block made
// again keeps, so the change finds them however often it is undone and done again.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document/DocumentCommand.h"
#include "editor/document/MapBlock.h"

class SelectionEnt;

struct BlockMove {
    std::uint64_t order = 0;
    float fromX = 0.0f, fromY = 0.0f;
    float toX = 0.0f, toY = 0.0f;
};

class BlockChange : public DocumentCommand {
public:
    explicit BlockChange(SelectionEnt& editing) : editing(editing) {}

    void remove(const MapBlock& block) { removed.push_back(block.snapshot()); }
    void reserveRemovals(std::size_t count) { removed.reserve(removed.size() + count); }
    void add(BlockSnapshot block) { added.push_back(std::move(block)); }
    void move(std::uint64_t order, float fromX, float fromY, float toX, float toY);

    bool changesNothing() const override { return removed.empty() && added.empty() && moves.empty(); }
    // Moves, then takes out, then puts in; undo does the opposite in the opposite order.
    void apply() override;
    void undo() override;

private:
    void sortByOrder();

    SelectionEnt& editing;
    std::vector<BlockSnapshot> removed;
    std::vector<BlockSnapshot> added;
    std::vector<BlockMove> moves;
    bool sorted = false;
};
