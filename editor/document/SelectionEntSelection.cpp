// The editing entity: selecting, moving, deleting and finding blocks.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"

namespace {

// The first of the points origin + i * snap (i from 0 to count) whose cell is the given one; -1
// when none is. The cells of those points never fall as i grows, so a binary search finds it.
int firstPointIn(float origin, int snap, int count, int cell) {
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

void SelectionEnt::markerSize(const MapBlock* block, int sx, int sy, float& width, float& height) const {
    width = static_cast<float>(sx);
    height = static_cast<float>(sy);
    SpriteQuad drawn;
    if (block->sprite && block->sprite->currentQuad(drawn)) {
        width = std::max(width, drawn.xr - drawn.xl);
        height = std::max(height, drawn.yb - drawn.yt);
    }
}

void SelectionEnt::select(MapBlock* block, float x, float y) {
    ++version;
    selected.push_back(block);
    const int sx = snapX(), sy = snapY();
    float width, height;
    markerSize(block, sx, sy, width, height);
    markers.push_back(std::make_unique<SelectBlock>(x, y, width, height));
    ++selectedCount[block];
    if (!markerCellsStale && markerSnapX == sx && markerSnapY == sy)
        ++markerCells[BlockCells::key(BlockCells::cellOf(x, sx), BlockCells::cellOf(y, sy))];
}

void SelectionEnt::unselectAt(std::size_t i) {
    ++version;
    auto count = selectedCount.find(selected[i]);
    if (count != selectedCount.end() && --count->second == 0)
        selectedCount.erase(count);
    selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
    markers[i]->releaseSprite();
    markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
    markerCellsStale = true;
}

void SelectionEnt::unselect(const std::unordered_set<const MapBlock*>& gone) {
    ++version;
    // One pass that keeps the order of the rest.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (gone.count(selected[i])) {
            markers[i]->releaseSprite();
            selectedCount.erase(selected[i]);
            continue;
        }
        selected[kept] = selected[i];
        markers[kept] = std::move(markers[i]);
        ++kept;
    }
    selected.resize(kept);
    markers.resize(kept);
    markerCellsStale = true;
}

bool SelectionEnt::markerIn(int column, int row) {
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

void SelectionEnt::selectAt(float x, float y) {
    int column, row;
    cellOf(x, y, column, row);
    if (markerIn(column, row))
        return;
    if (MapBlock* block =
            blockIn(static_cast<int>(state->brushSets.currentIndex()), column, row, false, false))
        select(block, x, y);
}

void SelectionEnt::beginRectSelect() {
    if (rectSelecting)
        return;
    rectSelecting = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
    if (moved)
        dropSelection();
}

void SelectionEnt::selectRect() {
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
                        BlockCells::cellOf(x0 + static_cast<float>(columns * sx), sx),
                        BlockCells::cellOf(y0, sy),
                        BlockCells::cellOf(y0 + static_cast<float>(rows * sy), sy),
                        [&](int column, int row, const std::vector<MapBlock*>&) {
                            const int i = firstPointIn(x0, sx, columns, column);
                            const int j = firstPointIn(y0, sy, rows, row);
                            if (i >= 0 && j >= 0)
                                points.push_back({i, j});
                        });
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    for (Point p : points)
        selectAt(x0 + static_cast<float>(p.i * sx), y0 + static_cast<float>(p.j * sy));
    anchor[0] = anchor[1] = 0.0f;
    rectSelecting = false;
}

void SelectionEnt::selectAll() {
    clearSelection();
    // Column after column, each row down, as a rectangle over the whole level selects; every
    // block of the type, however many share a cell (a level file may hold such cells).
    struct Cell {
        int column, row;
        const std::vector<MapBlock*>* blocks;
    };
    std::vector<Cell> occupied;
    cells.forEachCell(static_cast<int>(state->brushSets.currentIndex()), snapX(), snapY(),
                      [&](int column, int row, const std::vector<MapBlock*>& here) {
                          occupied.push_back({column, row, &here});
                      });
    std::sort(occupied.begin(), occupied.end(), [](const Cell& a, const Cell& b) {
        return a.column != b.column ? a.column < b.column : a.row < b.row;
    });
    for (const Cell& cell : occupied) {
        std::vector<MapBlock*> here = *cell.blocks;
        std::sort(here.begin(), here.end(),
                  [](const MapBlock* a, const MapBlock* b) { return a->order > b->order; });
        for (MapBlock* block : here)
            select(block, block->position.x, block->position.y);
    }
}

SelectionEnt::Extent SelectionEnt::selectionExtent() const {
    Extent extent;
    extent.blocks = selectedCount.size();
    bool first = true;
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const auto& entry : selectedCount) {
        int column, row;
        cellOf(entry.first->position.x, entry.first->position.y, column, row);
        left = first ? column : std::min(left, column);
        right = first ? column : std::max(right, column);
        top = first ? row : std::min(top, row);
        bottom = first ? row : std::max(bottom, row);
        first = false;
    }
    if (!first) {
        extent.columns = right - left + 1;
        extent.rows = bottom - top + 1;
    }
    return extent;
}

void SelectionEnt::beginMove() {
    if (moving)
        return;
    moving = true;
    moved = false;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::moveSelection() {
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
    for (const auto& marker : markers)
        marker->move(dx, dy);
    markerCellsStale = true;
    moved = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
    if (dx == 0.0f && dy == 0.0f)
        return;
    // Each selected block once, however often the selection holds it.
    auto change = std::make_unique<BlockChange>(document);
    std::unordered_set<const MapBlock*> seen;
    for (MapBlock* block : selected)
        if (seen.insert(block).second) {
            const PlacedBlock& at = placed(*block);
            change->move(block->order, BlockPlace{at.x, at.y, at.record->gx, at.record->gy},
                         MapBlock::placeOf(block->type, at.x + dx, at.y + dy));
        }
    runInDrag(std::move(change));
}

void SelectionEnt::runInDrag(std::unique_ptr<DocumentCommand> change) {
    dragStep = document.runJoined(std::move(change), dragStep);
}

void SelectionEnt::dropSelection() {
    if (markers.empty())
        return;
    moving = false;
    const int current = static_cast<int>(state->brushSets.currentIndex());
    // Each selected block of the current type takes out the newest unselected block of its cell,
    // each covered block taken once.
    auto change = std::make_unique<BlockChange>(document);
    std::unordered_set<const MapBlock*> covered;
    for (std::size_t i = selected.size(); i-- > 0;) {
        if (selected[i]->type != current)
            continue;
        int column, row;
        cellOf(selected[i]->position.x, selected[i]->position.y, column, row);
        if (MapBlock* block = blockIn(current, column, row, false, true, &covered)) {
            covered.insert(block);
            change->remove(placed(*block));
        }
    }
    moved = false;
    // A drop that covers nothing changes nothing: the moves are recorded already.
    if (!change->changesNothing())
        runInDrag(std::move(change));
    dragStep = 0;
}

void SelectionEnt::removeUnselectedAt(float x, float y, int type) {
    int column, row;
    cellOf(x, y, column, row);
    if (MapBlock* block = blockIn(type, column, row, false, true)) {
        auto change = std::make_unique<BlockChange>(document);
        change->remove(placed(*block));
        document.run(std::move(change));
    }
}

void SelectionEnt::clearSelection() {
    if (moved)
        dropSelection();
    forgetSelection();
}

void SelectionEnt::forgetSelection() {
    ++version;
    floating = false;
    for (std::size_t i = markers.size(); i-- > 0;)
        markers[i]->releaseSprite();
    markers.clear();
    selected.clear();
    selectedCount.clear();
    markerCellsStale = true;
}

void SelectionEnt::deleteSelected() {
    // A selection moved and not yet dropped goes from where it was moved to, and covers nothing:
    // the moves and the deletion are one step.
    auto change = std::make_unique<BlockChange>(document);
    change->reserveRemovals(selectedCount.size());
    for (const auto& entry : selectedCount)  // each selected block once
        change->remove(placed(*entry.first));
    moving = false;
    moved = false;
    runInDrag(std::move(change));  // takes the blocks out with their markers
    dragStep = 0;
    clearSelection();
}

bool SelectionEnt::findBlock() {
    for (std::size_t i = blocks.size(); i-- > 0;) {
        if (blocks[i]->type == 0 && blocks[i]->choiceOf(0) == 0) {
            state->camera.x = blocks[i]->position.x;
            state->camera.y = blocks[i]->position.y;
            return true;
        }
    }
    return false;
}
