// The editing entity: selecting, moving, deleting and finding blocks.
#include <algorithm>
#include <cmath>

#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"

namespace {

// The first of the points origin + i * snap (i from 0 to count) whose cell is the given one; -1
// when none is. The cells of those points never fall as i grows, so a binary search finds it.
int firstPointIn(float origin, int snap, int count, int cell)
{
    auto cellAt = [&](int i) { return BlockCells::cellOf(origin + static_cast<float>(i * snap), snap); };
    int low = 0, high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (cellAt(mid) < cell)
            low = mid + 1;
        else
            high = mid;
    }
    return cellAt(low) == cell ? low : -1;
}

}  // namespace

void SelectionEnt::select(MapBlock* block, float x, float y)
{
    selected.push_back(block);
    markers.push_back(std::make_unique<SelectBlock>(x, y));
    ++selectedCount[block];
    if (!markerCellsStale && markerSnapX == snapX() && markerSnapY == snapY()) {
        int column, row;
        cellOf(x, y, column, row);
        ++markerCells[BlockCells::key(column, row)];
    }
}

void SelectionEnt::unselectAt(std::size_t i)
{
    auto count = selectedCount.find(selected[i]);
    if (count != selectedCount.end() && --count->second == 0)
        selectedCount.erase(count);
    selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
    markers[i]->releaseSprite();
    markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
    markerCellsStale = true;
}

bool SelectionEnt::markerIn(int column, int row)
{
    if (markerCellsStale || markerSnapX != snapX() || markerSnapY != snapY()) {
        markerSnapX = snapX();
        markerSnapY = snapY();
        markerCells.clear();
        for (const auto& marker : markers) {
            int c, r;
            cellOf(marker->position.x, marker->position.y, c, r);
            ++markerCells[BlockCells::key(c, r)];
        }
        markerCellsStale = false;
    }
    return markerCells.count(BlockCells::key(column, row)) != 0;
}

void SelectionEnt::selectAt(float x, float y)
{
    int column, row;
    cellOf(x, y, column, row);
    if (markerIn(column, row))
        return;
    if (MapBlock* block = blockIn(static_cast<int>(state->brushSets.currentIndex()), column, row, false, false))
        select(block, x, y);
}

void SelectionEnt::beginRectSelect()
{
    if (rectSelecting)
        return;
    rectSelecting = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
    if (moved)
        dropSelection();
}

void SelectionEnt::selectRect()
{
    if (moved)
        dropSelection();
    const int sx = snapX();
    const int sy = snapY();
    const float w = std::fabs(anchor[0] - position.x);
    const float h = std::fabs(anchor[1] - position.y);
    const int columns = static_cast<int>(w) / sx;
    const int rows = static_cast<int>(h) / sy;
    const float x0 = std::min(anchor[0], position.x);
    const float y0 = std::min(anchor[1], position.y);

    // The rectangle selects cell by cell, column after column, at the points x0 + i * sx,
    // y0 + j * sy. Only cells holding a block of the current type can change anything, so those
    // are found from the block index and taken at their first point, in the same order.
    struct Point {
        int i, j;
    };
    std::vector<Point> points;
    cells.forEachCellIn(static_cast<int>(state->brushSets.currentIndex()), sx, sy, BlockCells::cellOf(x0, sx),
                        BlockCells::cellOf(x0 + static_cast<float>(columns * sx), sx), BlockCells::cellOf(y0, sy),
                        BlockCells::cellOf(y0 + static_cast<float>(rows * sy), sy),
                        [&](int column, int row, const std::vector<MapBlock*>&) {
                            const int i = firstPointIn(x0, sx, columns, column);
                            const int j = firstPointIn(y0, sy, rows, row);
                            if (i >= 0 && j >= 0)
                                points.push_back({i, j});
                        });
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    for (Point p : points)
        selectAt(x0 + static_cast<float>(p.i * sx), y0 + static_cast<float>(p.j * sy));
    anchor[0] = anchor[1] = 0.0f;
    rectSelecting = false;
}

void SelectionEnt::beginMove()
{
    if (moving)
        return;
    moving = true;
    moved = false;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::moveSelection()
{
    if (markers.empty())
        return;
    float dx = position.x - anchor[0];
    float dy = position.y - anchor[1];
    float mx = markers[0]->position.x;
    float my = markers[0]->position.y;
    for (const auto& marker : markers) {
        mx = std::min(mx, marker->position.x);
        my = std::min(my, marker->position.y);
    }
    // No marker may leave the first column or row.
    if (mx + dx < 0.0f)
        dx = static_cast<float>(snapX()) / 2.0f - mx;
    if (my + dy < 0.0f)
        dy = static_cast<float>(snapY()) / 2.0f - my;
    for (std::size_t i = markers.size(); i-- > 0;) {
        markers[i]->move(dx, dy);
        cells.remove(selected[i]);
        selected[i]->move(dx, dy);
        cells.add(selected[i]);
    }
    markerCellsStale = true;
    moved = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::dropSelection()
{
    if (markers.empty())
        return;
    moving = false;
    const int current = static_cast<int>(state->brushSets.currentIndex());
    // Each selected block of the current type takes out the newest unselected block of its
    // cell. Those leave the index at once, so the next one in the same cell is found next; the
    // block list is then closed up in one pass.
    std::vector<MapBlock*> doomed;
    for (std::size_t i = selected.size(); i-- > 0;) {
        if (selected[i]->type != current)
            continue;
        if (MapBlock* block = unindexUnselectedAt(selected[i]->position.x, selected[i]->position.y, current))
            doomed.push_back(block);
    }
    destroyBlocks(doomed);
    moved = false;
    setUnsaved();
}

MapBlock* SelectionEnt::unindexUnselectedAt(float x, float y, int type)
{
    int column, row;
    cellOf(x, y, column, row);
    MapBlock* block = blockIn(type, column, row, false, true);
    if (block)
        cells.remove(block);
    return block;
}

void SelectionEnt::removeUnselectedAt(float x, float y, int type)
{
    if (MapBlock* block = unindexUnselectedAt(x, y, type))
        destroyBlocks({block});
}

void SelectionEnt::clearSelection()
{
    if (moved)
        dropSelection();
    for (std::size_t i = markers.size(); i-- > 0;)
        markers[i]->releaseSprite();
    markers.clear();
    selected.clear();
    selectedCount.clear();
    markerCellsStale = true;
}

void SelectionEnt::deleteSelected()
{
    std::vector<MapBlock*> doomed;
    for (std::size_t i = blocks.size(); i-- > 0;)
        if (isSelected(blocks[i]))
            doomed.push_back(blocks[i]);
    // Every entry of the selection names one of those blocks; the markers go with the selection.
    selected.clear();
    selectedCount.clear();
    destroyBlocks(doomed);
    clearSelection();
    setUnsaved();
}

void SelectionEnt::clearLevel()
{
    clearSelection();
    for (std::size_t i = blocks.size(); i-- > 0;) {
        blocks[i]->detach();
        delete blocks[i];
    }
    blocks.clear();
    cells.clear();
}

bool SelectionEnt::findBlock()
{
    for (std::size_t i = blocks.size(); i-- > 0;) {
        if (blocks[i]->type == 0 && blocks[i]->choiceOf(0) == 0) {
            state->camera.x = blocks[i]->position.x;
            state->camera.y = blocks[i]->position.y;
            return true;
        }
    }
    return false;
}
