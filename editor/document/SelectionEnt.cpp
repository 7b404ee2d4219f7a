// The editing entity: cursor, placing and erasing.
#include "editor/document/SelectionEnt.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "platform/win32/win32.h"

SelectionEnt::SelectionEnt() : CSprite(nullptr)
{
    updateCursorImage();
    state->registerEntity(this, "selection");
}

SelectionEnt::~SelectionEnt()
{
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

int SelectionEnt::snapX() const { return effectiveSnap(state->variables.get("snapX")->value); }
int SelectionEnt::snapY() const { return effectiveSnap(state->variables.get("snapY")->value); }

void SelectionEnt::cellOf(float x, float y, int& column, int& row) const
{
    column = BlockCells::cellOf(x, snapX());
    row = BlockCells::cellOf(y, snapY());
}

void SelectionEnt::setUnsaved() { state->variables.get("saved")->value = 0; }

void SelectionEnt::addBlock(MapBlock* block)
{
    blocks.push_back(block);
    cells.add(block);
}

MapBlock* SelectionEnt::blockIn(int type, int column, int row, bool oldest, bool unselectedOnly)
{
    const std::vector<MapBlock*>* here = cells.at(type, snapX(), snapY(), column, row);
    if (!here)
        return nullptr;
    MapBlock* found = nullptr;
    for (MapBlock* block : *here) {
        if (unselectedOnly && isSelected(block))
            continue;
        if (!found || (oldest ? block->order < found->order : block->order > found->order))
            found = block;
    }
    return found;
}

void SelectionEnt::destroyBlocks(const std::vector<MapBlock*>& doomed)
{
    if (doomed.size() == 1) {
        auto it = std::find(blocks.rbegin(), blocks.rend(), doomed[0]);
        if (it != blocks.rend())
            blocks.erase(std::next(it).base());
    } else if (!doomed.empty()) {
        // One pass over the list, however many go.
        const std::unordered_set<const MapBlock*> gone(doomed.begin(), doomed.end());
        blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [&](MapBlock* b) { return gone.count(b) != 0; }),
                     blocks.end());
    }
    for (MapBlock* block : doomed) {
        cells.remove(block);
        block->detach();
        delete block;
    }
}

void SelectionEnt::update()
{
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
    if (rectSelecting && !CEngineState::isKeyDown(VK_LBUTTON)) {
        rectSelecting = false;
        selectRect();
    }
    if (moving && !CEngineState::isKeyDown(VK_LBUTTON)) {
        moving = false;
        moveSelection();
    }
}

void SelectionEnt::updateCursorImage()
{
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

void SelectionEnt::placeBlock()
{
    // Without a catalogue there is no block type to place.
    if (state->brushSets.count() == 0)
        return;
    eraseBlock();
    addBlock(new MapBlock(position.x, position.y, static_cast<int>(state->brushSets.currentIndex())));
    setUnsaved();
}

void SelectionEnt::eraseBlock()
{
    const int sx = snapX();
    const int sy = snapY();
    const int current = static_cast<int>(state->brushSets.currentIndex());
    MapBlock* victim = nullptr;
    // Small cells are hard to hit exactly: below 20 units a block within 20 units counts. Either
    // way the first placed of the blocks that match goes.
    if (sx < 20 || sy < 20) {
        const float px = position.x, py = position.y;
        cells.forEachCellIn(current, sx, sy, BlockCells::cellOf(px - 20.0f, sx), BlockCells::cellOf(px + 20.0f, sx),
                            BlockCells::cellOf(py - 20.0f, sy), BlockCells::cellOf(py + 20.0f, sy),
                            [&](int, int, const std::vector<MapBlock*>& here) {
                                for (MapBlock* block : here) {
                                    const float dx = block->position.x - px;
                                    const float dy = block->position.y - py;
                                    if (std::sqrt(dx * dx + dy * dy) < 20.0f &&
                                        (!victim || block->order < victim->order))
                                        victim = block;
                                }
                            });
    } else {
        int column, row;
        cellOf(position.x, position.y, column, row);
        victim = blockIn(current, column, row, true, false);
    }
    if (victim) {
        if (isSelected(victim))
            for (std::size_t s = selected.size(); s-- > 0;)
                if (selected[s] == victim) {
                    unselectAt(s);
                    break;
                }
        destroyBlocks({victim});
    }
    setUnsaved();
}
