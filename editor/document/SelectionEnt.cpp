// The editing entity: cursor, placing and erasing, strokes, undo and redo, and the block
// entities it keeps in step with the level document.
#include "editor/document/SelectionEnt.h"

#include <algorithm>
#include <cmath>

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/GLContext.h"
#include "platform/win32/win32.h"

#include <GL/gl.h>

SelectionEnt::SelectionEnt(LevelDocument& doc) : CSprite(nullptr), document(doc) {
    updateCursorImage();
    state->registerEntity(this, "selection");
    document.addListener(this);
    drawLevel();
}

SelectionEnt::~SelectionEnt() {
    document.removeListener(this);
    if (cursor)
        world->entities.remove(cursor);
    cursor = nullptr;
    discardFloating();
    forgetSelection();
    for (std::size_t i = blocks.size(); i-- > 0;) {
        blocks[i]->detach();
        delete blocks[i];
    }
    blocks.clear();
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

void SelectionEnt::gridOf(int type, int& sx, int& sy) const {
    if (type == currentType()) {
        sx = snapX();
        sy = snapY();
    } else {
        sx = MapBlock::gridOf(type, true);
        sy = MapBlock::gridOf(type, false);
    }
}

const PlacedBlock& SelectionEnt::placed(const MapBlock& block) const {
    // Every block entity draws a block of the document.
    return *document.find(block.order);
}

void SelectionEnt::drawLevel() {
    blocks.reserve(document.blocks().size());
    for (const PlacedBlock& block : document.blocks()) {
        blocks.push_back(new MapBlock(block));
        cells.add(blocks.back());
    }
}

MapBlock* SelectionEnt::blockIn(int type, int column, int row, bool oldest, bool unselectedOnly,
                                const std::unordered_set<const MapBlock*>* skip) {
    int sx, sy;
    gridOf(type, sx, sy);
    const std::vector<MapBlock*>* here = cells.at(type, sx, sy, column, row);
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
        block->detach();
        delete block;
    }
}

MapBlock* SelectionEnt::blockWithOrder(std::uint64_t order) const {
    const auto it = std::lower_bound(blocks.begin(), blocks.end(), order,
                                     [](const MapBlock* block, std::uint64_t o) { return block->order < o; });
    return it != blocks.end() && (*it)->order == order ? *it : nullptr;
}

void SelectionEnt::blockMoved(const PlacedBlock& moved) {
    if (collectTouched) {
        touched.push_back(moved.order);
        touchedAny = true;
    }
    MapBlock* block = blockWithOrder(moved.order);
    if (!block || (block->position.x == moved.x && block->position.y == moved.y))
        return;
    cells.remove(block);
    block->moveTo(moved.x, moved.y);
    cells.add(block);
}

void SelectionEnt::blocksRevalued(const std::vector<std::uint64_t>& orders) {
    if (collectTouched) {
        touched.insert(touched.end(), orders.begin(), orders.end());
        touchedAny = true;
    }
    std::vector<const MapBlock*> resized;
    for (std::uint64_t order : orders)
        if (MapBlock* block = blockWithOrder(order)) {
            block->restyle();
            if (isSelected(block))
                resized.push_back(block);
        }
    if (resized.empty())
        return;
    // A selected block's marker covers the block as it is drawn now.
    ++version;
    std::sort(resized.begin(), resized.end());
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (std::binary_search(resized.begin(), resized.end(), selected[i])) {
            float width, height;
            markerSize(selected[i], width, height);
            markers[i]->resize(width, height);
        }
}

void SelectionEnt::blocksTakenOut(const std::vector<std::uint64_t>& orders) {
    touchedAny = touchedAny || collectTouched;
    std::vector<MapBlock*> doomed;
    doomed.reserve(orders.size());
    std::vector<const MapBlock*> unselected;
    for (std::uint64_t order : orders)
        if (MapBlock* block = blockWithOrder(order)) {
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

void SelectionEnt::blocksPutBack(const std::vector<PlacedBlock>& which) {
    if (which.empty())
        return;
    if (collectTouched) {
        for (const PlacedBlock& entry : which)
            touched.push_back(entry.order);
        touchedAny = true;
    }
    // A dropped paste's blocks are shown by the block entities that showed it floating, in the
    // same order; any other block gets a new one.
    std::size_t adopted = 0;
    const auto entityFor = [&](const PlacedBlock& entry) {
        if (adopted < adopting.size() && adopting[adopted]->order == entry.order)
            return adopting[adopted++];
        return new MapBlock(entry);
    };
    std::vector<MapBlock*> made;
    made.reserve(which.size());
    if (blocks.empty() || which.front().order > blocks.back()->order) {
        // Newer than every block (placing): appended, as the level's order has it.
        for (const PlacedBlock& entry : which) {
            made.push_back(entityFor(entry));
            blocks.push_back(made.back());
        }
    } else {
        // Merged back into the level's order.
        std::vector<MapBlock*> merged;
        merged.reserve(blocks.size() + which.size());
        std::size_t next = 0;
        for (const PlacedBlock& entry : which) {
            while (next < blocks.size() && blocks[next]->order < entry.order)
                merged.push_back(blocks[next++]);
            made.push_back(entityFor(entry));
            merged.push_back(made.back());
        }
        merged.insert(merged.end(), blocks.begin() + static_cast<std::ptrdiff_t>(next), blocks.end());
        blocks.swap(merged);
    }
    for (MapBlock* block : made)
        cells.add(block);
}

void SelectionEnt::levelReplaced() {
    // Whatever the selection held is gone, and so is any drag of it or paste over it.
    discardFloating();
    forgetSelection();
    rectSelecting = moving = false;
    dragStep = 0;
    for (std::size_t i = blocks.size(); i-- > 0;) {
        blocks[i]->detach();
        delete blocks[i];
    }
    blocks.clear();
    cells.clear();
    drawLevel();
}

void SelectionEnt::followMouse() {
    const float sx = static_cast<float>(snapX());
    const float sy = static_cast<float>(snapY());
    float x = static_cast<float>(state->variables.get("mouseX")->value) + state->camera.x;
    float y = static_cast<float>(state->variables.get("mouseY")->value) + state->camera.y;
    // Left of or above the level (where the view may reach) the cells count on below 0.
    x = sx * std::floor(x / sx) + sx / 2.0f;
    y = sy * std::floor(y / sy) + sy / 2.0f;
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
    // The level view ends a band or a move when the button goes up; a release it never saw (let
    // go outside the window) ends them here. A release still queued is not one it never saw: the
    // view ends the drag where that release happened when it gets to it.
    if ((rectSelecting || moving) && !CEngineState::wasKeyDown(VK_LBUTTON))
        release();
    // A paste follows the pointer, cell by cell, until it is dropped.
    if (floating)
        moveSelection();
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
        world->entities.remove(cursor);
    cursor = new CSprite(world->getTexture(dataPath(image)));
    world->entities.add(cursor);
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
    // Without a catalogue there is no block type to place; left of or above the level there is
    // no cell to place in.
    if (state->brushSets.count() == 0 || position.x < 0.0f || position.y < 0.0f)
        return;
    const int type = static_cast<int>(state->brushSets.currentIndex());
    BlockRecord record = MapBlock::brushRecord(position.x, position.y, type);
    // Placing replaces the block of the current type that the cursor is on; painting the very
    // block that is there changes nothing, and keeps its place in the level's order.
    MapBlock* victim = blockToErase();
    if (victim && victim->record->sameBlockAs(record))
        return;
    auto change = std::make_unique<BlockChange>(document);
    if (victim)
        change->remove(placed(*victim));
    change->add(position.x, position.y, document.takeOrder(), std::move(record));
    document.run(std::move(change));
}

void SelectionEnt::eraseBlock() {
    auto change = std::make_unique<BlockChange>(document);
    if (MapBlock* victim = blockToErase())
        change->remove(placed(*victim));
    document.run(std::move(change));
}

void SelectionEnt::strokeFrom(float fromX, float fromY, bool erasing) {
    const float sx = static_cast<float>(snapX());
    const float sy = static_cast<float>(snapY());
    const float toX = static_cast<float>(state->variables.get("mouseX")->value) + state->camera.x;
    const float toY = static_cast<float>(state->variables.get("mouseY")->value) + state->camera.y;
    // Walks the cells the segment passes through, one cell edge at a time, in the order the
    // pointer crossed them (a corner crossed exactly takes the horizontal neighbour first).
    int column = static_cast<int>(std::floor(fromX / sx)), row = static_cast<int>(std::floor(fromY / sy));
    const int lastColumn = static_cast<int>(std::floor(toX / sx)),
              lastRow = static_cast<int>(std::floor(toY / sy));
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
    document.history().beginGroup();
}

void SelectionEnt::endStroke() {
    document.history().endGroup();
}

bool SelectionEnt::undo() {
    return stepHistory(false);
}

bool SelectionEnt::redo() {
    return stepHistory(true);
}

bool SelectionEnt::stepHistory(bool forward) {
    // A paste not yet dropped is the newest thing done, outside the history.
    if (floating) {
        discardFloating();
        if (!forward)
            return true;
    }
    // A drag under way lands first: it is the step an undo takes back.
    if (rectSelecting || moving)
        release();
    touched.clear();
    touchedAny = false;
    collectTouched = true;
    const bool stepped = forward ? document.history().redo() : document.history().undo();
    collectTouched = false;
    // A step of the header's alone leaves the selection as it is.
    if (!touchedAny)
        return stepped;
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::vector<MapBlock*> chosen;
    chosen.reserve(touched.size());
    for (std::uint64_t order : touched)
        if (MapBlock* block = blockWithOrder(order))
            chosen.push_back(block);
    selectOnly(std::move(chosen));
    touched.clear();
    return stepped;
}
