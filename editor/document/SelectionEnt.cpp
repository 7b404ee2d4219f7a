// The editing entity: cursor, placing and erasing, strokes, undo and redo, and the block changes
// the history makes through it.
#include "editor/document/SelectionEnt.h"

#include <algorithm>
#include <cmath>

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/HeaderChange.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/GLContext.h"
#include "platform/win32/win32.h"

#include <GL/gl.h>

SelectionEnt::SelectionEnt() : CSprite(nullptr) {
    updateCursorImage();
    state->registerEntity(this, "selection");
}

SelectionEnt::~SelectionEnt() {
    // The history's block changes act through this entity.
    state->history.clear();
    if (cursor)
        world->removeEntity(cursor);
    cursor = nullptr;
    for (std::size_t i = blocks.size(); i-- > 0;) {
        blocks[i]->detach();
        delete blocks[i];
    }
    blocks.clear();
    for (std::size_t i = markers.size(); i-- > 0;)
        markers[i]->releaseSprite();
    markers.clear();
    selected.clear();
    selectedCount.clear();
    cells.clear();
}

int SelectionEnt::snapX() const {
    return effectiveSnap(state->variables.get("snapX")->value);
}
int SelectionEnt::snapY() const {
    return effectiveSnap(state->variables.get("snapY")->value);
}

void SelectionEnt::cellOf(float x, float y, int& column, int& row) const {
    column = BlockCells::cellOf(x, snapX());
    row = BlockCells::cellOf(y, snapY());
}

void SelectionEnt::run(std::unique_ptr<DocumentCommand> change) {
    state->history.run(std::move(change));
}

void SelectionEnt::addBlock(MapBlock* block) {
    blocks.push_back(block);
    cells.add(block);
}

MapBlock* SelectionEnt::blockIn(int type, int column, int row, bool oldest, bool unselectedOnly,
                                const std::unordered_set<const MapBlock*>* skip) {
    const std::vector<MapBlock*>* here = cells.at(type, snapX(), snapY(), column, row);
    if (!here)
        return nullptr;
    MapBlock* found = nullptr;
    for (MapBlock* block : *here) {
        if ((unselectedOnly && isSelected(block)) || (skip && skip->count(block)))
            continue;
        if (!found || (oldest ? block->order < found->order : block->order > found->order))
            found = block;
    }
    return found;
}

void SelectionEnt::destroyBlocks(const std::vector<MapBlock*>& doomed) {
    // Both lists run in the level's order: one pass closes up the block list, however many go.
    std::size_t next = 0;
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [&](MapBlock* b) {
                                    if (next == doomed.size() || doomed[next] != b)
                                        return false;
                                    ++next;
                                    return true;
                                }),
                 blocks.end());
    for (MapBlock* block : doomed) {
        cells.remove(block);
        block->detach(true);
        delete block;
    }
}

MapBlock* SelectionEnt::blockWithOrder(std::uint64_t order) const {
    const auto it = std::lower_bound(blocks.begin(), blocks.end(), order,
                                     [](const MapBlock* block, std::uint64_t o) { return block->order < o; });
    return it != blocks.end() && (*it)->order == order ? *it : nullptr;
}

void SelectionEnt::moveBlock(std::uint64_t order, float x, float y) {
    MapBlock* block = blockWithOrder(order);
    if (!block || (block->position.x == x && block->position.y == y))
        return;
    cells.remove(block);
    block->moveTo(x, y);
    cells.add(block);
}

void SelectionEnt::takeOutBlocks(const std::vector<ChangedBlock>& which, BlockList& kept) {
    std::vector<MapBlock*> doomed;
    doomed.reserve(which.size());
    std::vector<const MapBlock*> unselected;
    for (const ChangedBlock& entry : which)
        if (MapBlock* block = blockWithOrder(entry.order)) {
            kept.splice(kept.end(), state->blocks, entry.record);
            doomed.push_back(block);
            if (isSelected(block))
                unselected.push_back(block);
        }
    // Deleting the selection takes every selected block: the selection simply empties.
    if (!unselected.empty() && unselected.size() == selectedCount.size())
        forgetSelection();
    else if (!unselected.empty())
        unselect(std::unordered_set<const MapBlock*>(unselected.begin(), unselected.end()));
    destroyBlocks(doomed);
}

void SelectionEnt::putBackBlocks(const std::vector<ChangedBlock>& which, BlockList& kept) {
    if (which.empty())
        return;
    std::vector<MapBlock*> made;
    made.reserve(which.size());
    const auto makeAgain = [&](const ChangedBlock& entry, BlockList::iterator before) {
        state->blocks.splice(before, kept, entry.record);
        made.push_back(new MapBlock(entry.x, entry.y, entry.order, entry.record));
        return made.back();
    };
    if (blocks.empty() || which.front().order > blocks.back()->order) {
        // Newer than every block (placing): appended, as the level's order has it.
        for (const ChangedBlock& entry : which)
            blocks.push_back(makeAgain(entry, state->blocks.end()));
    } else {
        // Merged back into the level's order, each record listed before its successor's.
        std::vector<MapBlock*> merged;
        merged.reserve(blocks.size() + which.size());
        std::size_t next = 0;
        for (const ChangedBlock& entry : which) {
            while (next < blocks.size() && blocks[next]->order < entry.order)
                merged.push_back(blocks[next++]);
            merged.push_back(makeAgain(
                entry, next < blocks.size() ? blocks[next]->recordPosition() : state->blocks.end()));
        }
        merged.insert(merged.end(), blocks.begin() + static_cast<std::ptrdiff_t>(next), blocks.end());
        blocks.swap(merged);
    }
    for (MapBlock* block : made)
        cells.add(block);
}

void SelectionEnt::followMouse() {
    const float sx = static_cast<float>(snapX());
    const float sy = static_cast<float>(snapY());
    float x = static_cast<float>(state->variables.get("mouseX")->value) + state->camera.x;
    float y = static_cast<float>(state->variables.get("mouseY")->value) + state->camera.y;
    x = sx * std::trunc(x / sx) + sx / 2.0f;
    y = sy * std::trunc(y / sy) + sy / 2.0f;
    setPosition(x, y, 20.0f);

    if (cursor) {
        cursor->setPosition(x, y, 20.0f);
        cursor->color = CColor{1.0f, 0.5f, 0.5f, 0.75f};
        cursor->setTransparent(true);
        cursor->setColored(true);
    }
}

void SelectionEnt::update() {
    followMouse();
    if (rectSelecting && !CEngineState::isKeyDown(VK_LBUTTON)) {
        rectSelecting = false;
        selectRect();
    }
    if (moving && !CEngineState::isKeyDown(VK_LBUTTON)) {
        moving = false;
        moveSelection();
    }
}

bool SelectionEnt::meetsView(const ViewArea&) {
    return rectSelecting;
}

void SelectionEnt::draw() {
    if (!rectSelecting || !glContextCurrent())
        return;
    // Round the cells the rectangle will select, from the anchor's cell to the cursor's, just
    // inside the grid lines drawn over it.
    const float hx = static_cast<float>(snapX()) / 2.0f - 1.5f;
    const float hy = static_cast<float>(snapY()) / 2.0f - 1.5f;
    const float left = std::min(anchor[0], position.x) - hx, right = std::max(anchor[0], position.x) + hx;
    const float top = std::min(anchor[1], position.y) - hy, bottom = std::max(anchor[1], position.y) + hy;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.3f, 1.0f, 0.3f, 1.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(left, top, -position.z);
    glVertex3f(right, top, -position.z);
    glVertex3f(right, bottom, -position.z);
    glVertex3f(left, bottom, -position.z);
    glEnd();
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

void SelectionEnt::updateCursorImage() {
    const BrushSetList& sets = state->brushSets;
    const std::string style = sets.count() > 0 ? state->brushSets.currentSet().styleString() : std::string();
    std::string image = styleImagePath(style);
    if (image.empty())
        image = kDefaultBlockImage;
    // Block sprites also take ".jpg"; the cursor keeps to the other kinds.
    if (image.find(".png") == std::string::npos && image.find(".bmp") == std::string::npos &&
        image.find(".tga") == std::string::npos)
        return;
    if (cursor)
        world->removeEntity(cursor);
    cursor = new CSprite(world->getTexture(dataPath(image)));
    world->addEntity(cursor);
}

MapBlock* SelectionEnt::blockToErase() {
    const int sx = snapX();
    const int sy = snapY();
    const int current = static_cast<int>(state->brushSets.currentIndex());
    MapBlock* victim = nullptr;
    // Small cells are hard to hit exactly: below 20 units a block within 20 units counts. Either
    // way the first placed of the blocks that match goes.
    if (sx < 20 || sy < 20) {
        const float px = position.x, py = position.y;
        cells.forEachCellIn(
            current, sx, sy, BlockCells::cellOf(px - 20.0f, sx), BlockCells::cellOf(px + 20.0f, sx),
            BlockCells::cellOf(py - 20.0f, sy), BlockCells::cellOf(py + 20.0f, sy),
            [&](int, int, const std::vector<MapBlock*>& here) {
                for (MapBlock* block : here) {
                    const float dx = block->position.x - px;
                    const float dy = block->position.y - py;
                    if (std::sqrt(dx * dx + dy * dy) < 20.0f && (!victim || block->order < victim->order))
                        victim = block;
                }
            });
    } else {
        int column, row;
        cellOf(position.x, position.y, column, row);
        victim = blockIn(current, column, row, true, false);
    }
    return victim;
}

void SelectionEnt::placeBlock() {
    // Without a catalogue there is no block type to place.
    if (state->brushSets.count() == 0)
        return;
    finishMove();
    auto change = std::make_unique<BlockChange>(*this);
    // Placing replaces the block of the current type that the cursor is on.
    if (MapBlock* victim = blockToErase())
        change->remove(*victim);
    const int type = static_cast<int>(state->brushSets.currentIndex());
    change->add(position.x, position.y, MapBlock::takeOrder(),
                MapBlock::brushRecord(position.x, position.y, type));
    run(std::move(change));
}

void SelectionEnt::eraseBlock() {
    finishMove();
    auto change = std::make_unique<BlockChange>(*this);
    if (MapBlock* victim = blockToErase())
        change->remove(*victim);
    run(std::move(change));
}

void SelectionEnt::strokeFrom(float fromX, float fromY, bool erasing) {
    const float sx = static_cast<float>(snapX());
    const float sy = static_cast<float>(snapY());
    const float toX = static_cast<float>(state->variables.get("mouseX")->value) + state->camera.x;
    const float toY = static_cast<float>(state->variables.get("mouseY")->value) + state->camera.y;
    // Walks the cells the segment passes through, one cell edge at a time, in the order the
    // pointer crossed them (a corner crossed exactly takes the horizontal neighbour first).
    int column = static_cast<int>(std::trunc(fromX / sx)), row = static_cast<int>(std::trunc(fromY / sy));
    const int lastColumn = static_cast<int>(std::trunc(toX / sx)),
              lastRow = static_cast<int>(std::trunc(toY / sy));
    const float dx = toX - fromX, dy = toY - fromY;
    const int stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    // The fraction of the segment at which the next column or row edge is crossed.
    auto edgeAt = [](float from, float delta, int cell, int step, float size) {
        if (delta == 0.0f)
            return 2.0f;
        const float edge = static_cast<float>(step > 0 ? cell + 1 : cell) * size;
        return (edge - from) / delta;
    };
    const int cellsToWalk = std::abs(lastColumn - column) + std::abs(lastRow - row);
    for (int i = 0; i < cellsToWalk; ++i) {
        const float nextX = edgeAt(fromX, dx, column, stepX, sx);
        const float nextY = edgeAt(fromY, dy, row, stepY, sy);
        if ((nextX <= nextY && column != lastColumn) || row == lastRow)
            column += stepX;
        else
            row += stepY;
        if (column < 0 || row < 0)
            continue;  // dragged out past the level's edge
        position.x = static_cast<float>(column) * sx + sx / 2.0f;
        position.y = static_cast<float>(row) * sy + sy / 2.0f;
        if (erasing)
            eraseBlock();
        else
            placeBlock();
    }
    followMouse();
}

void SelectionEnt::beginStroke() {
    state->history.beginGroup();
}

void SelectionEnt::endStroke() {
    state->history.endGroup();
}

void SelectionEnt::changeHeader(std::vector<std::string> values) {
    finishMove();
    run(std::make_unique<HeaderChange>(state->levelInfo, std::move(values)));
}

bool SelectionEnt::undo() {
    finishMove();
    clearSelection();
    return state->history.undo();
}

bool SelectionEnt::redo() {
    finishMove();
    clearSelection();
    return state->history.redo();
}
