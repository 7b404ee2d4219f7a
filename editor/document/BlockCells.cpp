/*
 * Keeps the per-type cell index behind BlockCells. indexFor builds or rebuilds a type's cells from
 * the full block list, add and remove keep an index that is already built in step, and at looks up
 * a single cell.
 */
#include "editor/document/BlockCells.h"

#include <algorithm>

#include "editor/document/MapBlock.h"

std::uint64_t BlockCells::keyOf(const MapBlock* block, const TypeIndex& index) const {
    return key(cellOf(block->position.x, index.snapX), cellOf(block->position.y, index.snapY));
}

// An index built on another grid is dropped and refilled by scanning every block, so each switch
// between grids costs a full scan.
BlockCells::TypeIndex& BlockCells::indexFor(int type, int snapX, int snapY) {
    auto found = types.find(type);
    if (found != types.end() && found->second.snapX == snapX && found->second.snapY == snapY)
        return found->second;
    TypeIndex& index = types[type];
    index.snapX = snapX;
    index.snapY = snapY;
    index.cells.clear();
    for (MapBlock* block : all)
        if (block->type == type)
            index.cells[keyOf(block, index)].push_back(block);
    return index;
}

void BlockCells::add(MapBlock* block) {
    auto found = types.find(block->type);
    // A type that is not yet indexed is skipped here; its cells are built from the block list when
    // it is first asked about.
    if (found != types.end())
        found->second.cells[keyOf(block, found->second)].push_back(block);
}

void BlockCells::remove(MapBlock* block) {
    auto found = types.find(block->type);
    if (found == types.end())
        return;
    Cells& cells = found->second.cells;
    auto cell = cells.find(keyOf(block, found->second));
    if (cell == cells.end())
        return;
    std::vector<MapBlock*>& blocks = cell->second;
    auto it = std::find(blocks.begin(), blocks.end(), block);
    if (it == blocks.end())
        return;
    *it = blocks.back();
    blocks.pop_back();
    if (blocks.empty())
        cells.erase(cell);
}

const std::vector<MapBlock*>* BlockCells::at(int type, int snapX, int snapY, int column, int row) {
    const TypeIndex& index = indexFor(type, snapX, snapY);
    auto found = index.cells.find(key(column, row));
    return found == index.cells.end() ? nullptr : &found->second;
}
