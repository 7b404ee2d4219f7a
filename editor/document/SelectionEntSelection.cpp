// The editing entity: selecting, moving, deleting and finding blocks.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"

#include "common/BlockFamilies.h"

namespace {

// The tile the player starts on: what Find block looks for.
bool isStartSavePoint(const MapBlock& block) {
    const BlockFamily* family = BlockFamily::find(block.type);
    const BlockKind* kind = BlockKind::find(block.choiceOf(0));
    return family && family->id == BlockFamily::Id::Tile && kind && kind->look == BlockKind::Look::Start;
}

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

// Column after column and down each column, as a rectangle over the whole level selects; the
// newest first where a cell holds more.
bool selectionOrder(const MapBlock* a, const MapBlock* b) {
    if (a->position.x != b->position.x)
        return a->position.x < b->position.x;
    if (a->position.y != b->position.y)
        return a->position.y < b->position.y;
    return a->order > b->order;
}

}  // namespace

void SelectionEnt::markerSize(const MapBlock* block, float& width, float& height) const {
    int sx, sy;
    gridOf(block->type, sx, sy);
    width = static_cast<float>(sx);
    height = static_cast<float>(sy);
    SpriteQuad drawn;
    if (block->sprite && block->sprite->currentQuad(drawn)) {
        width = std::max(width, drawn.xr - drawn.xl);
        height = std::max(height, drawn.yb - drawn.yt);
    }
}

void SelectionEnt::select(MapBlock* block) {
    ++version;
    selected.push_back(block);
    float width, height;
    markerSize(block, width, height);
    markers.push_back(std::make_unique<SelectBlock>(block->position.x, block->position.y, width, height));
    ++selectedCount[block];
}

void SelectionEnt::selectOnly(std::vector<MapBlock*> chosen) {
    forgetSelection();
    std::sort(chosen.begin(), chosen.end(), selectionOrder);
    selected.reserve(chosen.size());
    markers.reserve(chosen.size());
    for (MapBlock* block : chosen)
        select(block);
}

void SelectionEnt::unselectAt(std::size_t i) {
    ++version;
    auto count = selectedCount.find(selected[i]);
    if (count != selectedCount.end() && --count->second == 0)
        selectedCount.erase(count);
    selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
    markers[i]->releaseSprite();
    markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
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
}

bool SelectionEnt::selectedIn(int type, int column, int row) {
    const std::vector<MapBlock*>* here = cells.at(type, snapX(), snapY(), column, row);
    return here && std::any_of(here->begin(), here->end(), [&](const MapBlock* b) { return isSelected(b); });
}

void SelectionEnt::selectAt(float x, float y) {
    int column, row;
    cellOf(x, y, column, row);
    const int type = currentType();
    if (selectedIn(type, column, row))
        return;
    if (MapBlock* block = blockIn(type, column, row, false, false))
        select(block);
}

void SelectionEnt::beginRectSelect(bool everyType) {
    if (rectSelecting)
        return;
    rectSelecting = true;
    bandOfEveryType = everyType;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::selectRect() {
    if (bandOfEveryType) {
        selectEveryTypeInRect();
        anchor[0] = anchor[1] = 0.0f;
        rectSelecting = bandOfEveryType = false;
        return;
    }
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
    cells.forEachCellIn(currentType(), sx, sy, BlockCells::cellOf(x0, sx),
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

void SelectionEnt::selectEveryTypeInRect() {
    // The band covers whole cells of the current grid; a block of any type whose place lies in
    // them is taken, however many share a cell.
    const float sx = static_cast<float>(snapX()), sy = static_cast<float>(snapY());
    int c0, r0, c1, r1;
    cellOf(std::min(anchor[0], position.x), std::min(anchor[1], position.y), c0, r0);
    cellOf(std::max(anchor[0], position.x), std::max(anchor[1], position.y), c1, r1);
    const float left = static_cast<float>(c0) * sx, right = static_cast<float>(c1 + 1) * sx;
    const float top = static_cast<float>(r0) * sy, bottom = static_cast<float>(r1 + 1) * sy;
    // Added to what was selected before (Shift keeps it), in the order selectOnly takes.
    std::vector<MapBlock*> added;
    for (MapBlock* block : blocks)
        if (block->position.x >= left && block->position.x < right && block->position.y >= top &&
            block->position.y < bottom && !isSelected(block))
            added.push_back(block);
    std::sort(added.begin(), added.end(), selectionOrder);
    for (MapBlock* block : added)
        select(block);
}

void SelectionEnt::selectAll() {
    clearSelection();
    const int type = currentType();
    std::vector<MapBlock*> chosen;
    for (MapBlock* block : blocks)
        if (block->type == type)
            chosen.push_back(block);
    selectOnly(std::move(chosen));
}

void SelectionEnt::selectAllTypes() {
    clearSelection();
    selectOnly(blocks);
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
    dragStep = 0;
    dragX = dragY = 0.0f;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::selectionGrid(int& sx, int& sy) const {
    sx = snapX();
    sy = snapY();
    bool first = true;
    std::unordered_set<int> types;
    for (const MapBlock* block : selected) {
        if (!types.insert(block->type).second)
            continue;
        int gx, gy;
        gridOf(block->type, gx, gy);
        sx = first ? gx : std::max(sx, gx);
        sy = first ? gy : std::max(sy, gy);
        first = false;
    }
}

void SelectionEnt::moveSelection() {
    if (markers.empty())
        return;
    // Whole cells of the coarsest grid keep every block on its own grid.
    int gx, gy;
    selectionGrid(gx, gy);
    const float travelX = BlockCells::wholeCells(anchor[0], position.x, gx);
    const float travelY = BlockCells::wholeCells(anchor[1], position.y, gy);
    anchor[0] += travelX;
    anchor[1] += travelY;
    float dx = travelX, dy = travelY;
    float mx = markers[0]->position.x;
    float my = markers[0]->position.y;
    for (const auto& marker : markers) {
        mx = std::min(mx, marker->position.x);
        my = std::min(my, marker->position.y);
    }
    // No block may leave the first column or row: the way is cut by whole cells.
    if (mx + dx < 0.0f)
        dx += std::ceil(-(mx + dx) / static_cast<float>(gx)) * static_cast<float>(gx);
    if (my + dy < 0.0f)
        dy += std::ceil(-(my + dy) / static_cast<float>(gy)) * static_cast<float>(gy);
    if (dx == 0.0f && dy == 0.0f)
        return;
    for (const auto& marker : markers)
        marker->move(dx, dy);
    if (floating) {
        // Outside the level: the blocks follow, and their records keep the cells they are in.
        auto record = floatRecords.begin();
        for (MapBlock* block : floatBlocks) {
            const BlockPlace at =
                MapBlock::placeOf(block->type, block->position.x + dx, block->position.y + dy);
            block->moveTo(at.x, at.y);
            record->gx = at.gx;
            record->gy = at.gy;
            ++record;
        }
        return;
    }
    dragX += dx;
    dragY += dy;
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

MapBlock* SelectionEnt::blockUnder(const MapBlock& block, const std::unordered_set<const MapBlock*>& skip) {
    int sx, sy;
    gridOf(block.type, sx, sy);
    return blockIn(block.type, BlockCells::cellOf(block.position.x, sx),
                   BlockCells::cellOf(block.position.y, sy), false, true, &skip);
}

void SelectionEnt::dropSelection() {
    moving = false;
    if (markers.empty())
        return;
    if (dragX == 0.0f && dragY == 0.0f) {
        // Back where it began: the level is as it was, so the moves leave no step behind.
        document.history().discard(dragStep);
        dragStep = 0;
        return;
    }
    // Each selected block takes out the newest unselected block of its type in its cell, each
    // covered block taken once.
    auto change = std::make_unique<BlockChange>(document);
    std::unordered_set<const MapBlock*> covered;
    for (std::size_t i = selected.size(); i-- > 0;)
        if (MapBlock* block = blockUnder(*selected[i], covered)) {
            covered.insert(block);
            change->remove(placed(*block));
        }
    runInDrag(std::move(change));
    dragStep = 0;
}

void SelectionEnt::release() {
    if (rectSelecting)
        selectRect();
    if (moving) {
        moveSelection();
        dropSelection();
    }
}

void SelectionEnt::clearSelection() {
    if (moving) {
        moveSelection();
        dropSelection();
    }
    discardFloating();
    forgetSelection();
}

void SelectionEnt::forgetSelection() {
    ++version;
    for (std::size_t i = markers.size(); i-- > 0;)
        markers[i]->releaseSprite();
    markers.clear();
    selected.clear();
    selectedCount.clear();
}

void SelectionEnt::deleteSelected() {
    if (floating) {
        discardFloating();
        return;
    }
    // A selection being moved goes from where it was moved to, and covers nothing: the moves
    // and the deletion are one step.
    auto change = std::make_unique<BlockChange>(document);
    change->reserveRemovals(selectedCount.size());
    for (const auto& entry : selectedCount)  // each selected block once
        change->remove(placed(*entry.first));
    moving = false;
    runInDrag(std::move(change));  // takes the blocks out with their markers
    dragStep = 0;
    clearSelection();
}

bool SelectionEnt::findBlock() {
    for (std::size_t i = blocks.size(); i-- > 0;) {
        if (isStartSavePoint(*blocks[i])) {
            state->camera.x = blocks[i]->position.x;
            state->camera.y = blocks[i]->position.y;
            return true;
        }
    }
    return false;
}
