/*
 * Records a block change as lists of removals, additions, moves and value edits, and plays them
 * against the level document. Both apply and undo first sort the lists by level order, then call
 * the document in mirror order, so undo reverses each step apply made.
 */
#include "editor/document/BlockChange.h"

#include <algorithm>

void BlockChange::remove(const PlacedBlock& block) {
    removed.push_back(block);
}

void BlockChange::add(float x, float y, std::uint64_t order, BlockRecord record) {
    // The record goes into the change's own list. The stored iterator points at that node, which
    // takeOut and putBack pass between the change and the document.
    added.push_back(PlacedBlock{order, x, y, records.insert(records.end(), std::move(record))});
}

void BlockChange::add(float x, float y, std::uint64_t order, BlockList& from, BlockList::iterator record) {
    records.splice(records.end(), from, record);
    added.push_back(PlacedBlock{order, x, y, record});
}

void BlockChange::move(std::uint64_t order, const BlockPlace& from, const BlockPlace& to) {
    if (!(from == to))
        moves.push_back(BlockMove{order, from, to});
}

void BlockChange::setValue(const PlacedBlock& block, std::size_t attribute, const AttrValue& value) {
    // The old value is taken now, from the block's current record, so that undo can restore it.
    values.push_back(ValueEdit{block.order, attribute, block.record->values().at(attribute), value});
}

void BlockChange::sortByOrder() {
    // Blocks go back into the level's order in one merge, which wants them sorted.
    if (sorted)
        return;
    const auto byOrder = [](const PlacedBlock& a, const PlacedBlock& b) { return a.order < b.order; };
    std::sort(removed.begin(), removed.end(), byOrder);
    std::sort(added.begin(), added.end(), byOrder);
    // Stable, so several edits of one block keep the order in which they were made.
    std::stable_sort(values.begin(), values.end(),
                     [](const ValueEdit& a, const ValueEdit& b) { return a.order < b.order; });
    sorted = true;
}

void BlockChange::apply() {
    sortByOrder();
    for (const BlockMove& m : moves)
        document.move(m.order, m.to.x, m.to.y, m.to.gx, m.to.gy);
    document.takeOut(removed, records);
    document.putBack(added, records);
    document.revalue(values, false);
}

void BlockChange::undo() {
    sortByOrder();
    document.revalue(values, true);
    document.takeOut(added, records);
    document.putBack(removed, records);
    for (const BlockMove& m : moves)
        document.move(m.order, m.from.x, m.from.y, m.from.gx, m.from.gy);
}
