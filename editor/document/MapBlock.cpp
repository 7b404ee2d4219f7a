#include "editor/document/MapBlock.h"

#include "editor/document/LevelFile.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"

namespace {
std::uint64_t g_blocksMade = 0;
}

MapBlock::MapBlock(float x, float y, int blockType) : CSprite(nullptr), type(blockType), order(++g_blocksMade)
{
    const float z = 400.0f - static_cast<float>(blockType + blockType);
    setPosition(x, y, z);

    BrushSet& set = state->brushSets.currentSet();
    sprite = createStyledSprite(set.styleString());
    if (sprite)
        world->addEntity(sprite);

    label = world->addText(new CText(world->getFont(0), 0));
    const std::vector<AttrValue>& brushValues = state->brush.values();
    for (std::uint32_t index : set.printedAttributes()) {
        // Only number values are shown; choices and texts show their number field, 0.
        const float shown = index < brushValues.size() ? brushValues[index].number : 0.0f;
        label->addLine(formatNumber(shown));
    }
    label->setVisible(true);
    placeLabel();
    label->setColor(0.0f, 1.0f, 0.0f, 1.0f);

    if (sprite)
        sprite->setPosition(x, y, z);

    BlockRecord r = state->brush;
    r.gx = static_cast<int>(x) / effectiveSnap(state->variables.get("snapX")->value);
    r.gy = static_cast<int>(y) / effectiveSnap(state->variables.get("snapY")->value);
    r.type = blockType;
    r.link = nullptr;
    record = &appendBlock(state->blocks, r);
    recordAt = std::prev(state->blocks.end());
}

void MapBlock::placeLabel()
{
    const int w = label->getWidth() / 2;
    const int h = label->getHeight() / 2;
    label->setPosition(static_cast<int>(position.x) - w, static_cast<int>(position.y) + h);
}

int MapBlock::snapOfType(bool horizontal) const
{
    const BrushSetList& sets = state->brushSets;
    if (type >= 0 && static_cast<std::uint32_t>(type) < sets.count()) {
        const BrushSet& set = sets.sets[static_cast<std::size_t>(type)];
        return effectiveSnap(horizontal ? set.snapX : set.snapY);
    }
    return effectiveSnap(state->variables.get(horizontal ? "snapX" : "snapY")->value);
}

void MapBlock::move(float dx, float dy)
{
    position.x += dx;
    position.y += dy;
    if (sprite)
        sprite->setPosition(position.x, position.y, position.z);
    if (label)
        placeLabel();
    // A selection may hold blocks of a type other than the current one, whose cells are not
    // those of the current grid: each record's cell is worked out again on its own type's grid,
    // so it always matches where the block is drawn.
    if (record) {
        record->gx = static_cast<int>(position.x) / snapOfType(true);
        record->gy = static_cast<int>(position.y) / snapOfType(false);
    }
}

void MapBlock::detach()
{
    if (sprite)
        world->removeEntity(sprite);
    sprite = nullptr;
    if (label)
        world->removeText(label);
    label = nullptr;
    if (record)
        state->blocks.erase(recordAt);
    record = nullptr;
}

int MapBlock::choiceOf(int index) const
{
    if (!record || index < 0 || static_cast<std::size_t>(index) >= record->values().size())
        return -2;
    return record->values()[static_cast<std::size_t>(index)].choice;
}
