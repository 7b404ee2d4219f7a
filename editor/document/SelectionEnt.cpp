// The editing entity: cursor, placing and erasing.
#include "editor/document/SelectionEnt.h"

#include <cmath>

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
}

int SelectionEnt::snapX() const { return effectiveSnap(state->variables.get("snapX")->value); }
int SelectionEnt::snapY() const { return effectiveSnap(state->variables.get("snapY")->value); }

void SelectionEnt::cellOf(float x, float y, int& column, int& row) const
{
    column = static_cast<int>(x) / snapX();
    row = static_cast<int>(y) / snapY();
}

bool SelectionEnt::isSelected(const MapBlock* block) const
{
    for (std::size_t i = selected.size(); i-- > 0;)
        if (selected[i] == block)
            return true;
    return false;
}

void SelectionEnt::setUnsaved() { state->variables.get("saved")->value = 0; }

void SelectionEnt::destroyBlockAt(std::size_t index)
{
    MapBlock* block = blocks[index];
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(index));
    block->detach();
    delete block;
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
    blocks.push_back(new MapBlock(position.x, position.y, static_cast<int>(state->brushSets.currentIndex())));
    setUnsaved();
}

void SelectionEnt::eraseBlock()
{
    const int sx = snapX();
    const int sy = snapY();
    // Small cells are hard to hit exactly: below 20 units a block within 20 units counts.
    const bool byDistance = sx < 20 || sy < 20;
    int column, row;
    cellOf(position.x, position.y, column, row);
    const int current = static_cast<int>(state->brushSets.currentIndex());

    for (std::size_t i = 0; i < blocks.size(); ++i) {
        MapBlock* block = blocks[i];
        if (block->type != current)
            continue;
        bool hit;
        if (byDistance) {
            const float dx = block->position.x - position.x;
            const float dy = block->position.y - position.y;
            hit = std::sqrt(dx * dx + dy * dy) < 20.0f;
        } else {
            int c, r;
            cellOf(block->position.x, block->position.y, c, r);
            hit = c == column && r == row;
        }
        if (!hit)
            continue;
        for (std::size_t s = selected.size(); s-- > 0;) {
            if (selected[s] == block) {
                selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(s));
                markers[s]->releaseSprite();
                markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(s));
                break;
            }
        }
        destroyBlockAt(i);
        break;
    }
    setUnsaved();
}
