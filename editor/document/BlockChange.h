// A change of the level's blocks: blocks taken out, blocks put in, blocks moved and blocks given
// other values in place. Blocks are known by their number in the level's order, which a block made
// again keeps, so the change finds them however often it is undone and done again. The record of
// a block that is out of the level is kept in the change itself: the very list node moves between
// the level document and the change, so nothing is copied and the record comes back unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/document/DocumentCommand.h"
#include "editor/document/LevelDocument.h"

struct BlockMove {
    std::uint64_t order = 0;
    BlockPlace from, to;
};

class BlockChange : public DocumentCommand {
public:
    explicit BlockChange(LevelDocument& document) : document(document) {}

    // A block of the level, taken out.
    void remove(const PlacedBlock& block);
    void reserveRemovals(std::size_t count) { removed.reserve(removed.size() + count); }
    void reserveAdditions(std::size_t count) { added.reserve(added.size() + count); }
    // A new block with this record at (x, y), numbered `order` in the level's order.
    void add(float x, float y, std::uint64_t order, BlockRecord record);
    // The same with the record that is the node `record` of the list `from`: the node itself moves
    // into the change, and into the level with it, so the record keeps its address.
    void add(float x, float y, std::uint64_t order, BlockList& from, BlockList::iterator record);
    void move(std::uint64_t order, const BlockPlace& from, const BlockPlace& to);
    // The block's value of the attribute becomes `value`; the block keeps its place, its number
    // and its other values.
    void setValue(const PlacedBlock& block, std::size_t attribute, const AttrValue& value);

    bool changesNothing() const override {
        return removed.empty() && added.empty() && moves.empty() && values.empty();
    }
    // Moves, then takes out, then puts in, then sets values; undo does the opposite in the
    // opposite order.
    void apply() override;
    void undo() override;

private:
    void sortByOrder();

    LevelDocument& document;
    std::vector<PlacedBlock> removed;
    std::vector<PlacedBlock> added;
    std::vector<BlockMove> moves;
    std::vector<ValueEdit> values;
    BlockList records;  // of the blocks this change keeps out of the level
    bool sorted = false;
};
