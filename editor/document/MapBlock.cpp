#include "editor/document/MapBlock.h"

#include "editor/document/LevelFile.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"

namespace {
std::uint64_t g_blocksMade = 0;

// The style a block with these values is drawn in: each choice attribute's chosen style, or the
// type's current choice where the value names none (a list left empty).
std::string styleOf(const BrushSet& set, const std::vector<AttrValue>& values) {
    std::string style;
    for (std::size_t a = 0; a < set.attributes.size(); ++a) {
        const BrushAttribute& attribute = set.attributes[a];
        if (attribute.kind != BrushAttribute::Choice)
            continue;
        const int chosen = a < values.size() ? values[a].choice : -1;
        style += chosen >= 0 ? attribute.choiceAt(static_cast<std::uint32_t>(chosen)).style
                             : attribute.currentChoice().style;
        style += ";";
    }
    return style;
}

}  // namespace

MapBlock::MapBlock(float x, float y, int blockType) : CSprite(nullptr), type(blockType), order(takeOrder()) {
    setPosition(x, y, 0.0f);
    recordAt = state->blocks.insert(state->blocks.end(), brushRecord(x, y, blockType));
    record = &*recordAt;
    const BrushSet& set = state->brushSets.currentSet();
    build(set, set.styleString());
}

MapBlock::MapBlock(float x, float y, std::uint64_t blockOrder, BlockList::iterator listed)
    : CSprite(nullptr), record(&*listed), type(listed->type), order(blockOrder), recordAt(listed) {
    setPosition(x, y, 0.0f);
    const BrushSet& set = state->brushSets.at(static_cast<std::uint32_t>(type < 0 ? 0 : type));
    build(set, styleOf(set, record->values()));
}

BlockRecord MapBlock::brushRecord(float x, float y, int blockType) {
    CEngineState* state = CEngineState::instance();
    BlockRecord r = state->brush;
    r.gx = static_cast<int>(x) / effectiveSnap(state->variables.get("snapX")->value);
    r.gy = static_cast<int>(y) / effectiveSnap(state->variables.get("snapY")->value);
    r.type = blockType;
    r.link = nullptr;
    return r;
}

std::uint64_t MapBlock::takeOrder() {
    return ++g_blocksMade;
}

void MapBlock::build(const BrushSet& set, const std::string& style) {
    const float x = position.x, y = position.y;
    const float z = 400.0f - static_cast<float>(type + type);
    setPosition(x, y, z);

    sprite = createStyledSprite(style);
    if (sprite)
        world->addEntity(sprite);

    label = world->addText(new CText(world->getFont(0), 0));
    for (std::uint32_t index : set.printedAttributes()) {
        // Only number values are shown; choices and texts show their number field, 0.
        const float shown = index < record->values().size() ? record->values()[index].number : 0.0f;
        label->addLine(formatNumber(shown));
    }
    label->setVisible(true);
    placeLabel();
    label->setColor(0.0f, 1.0f, 0.0f, 1.0f);

    if (sprite)
        sprite->setPosition(x, y, z);
}

void MapBlock::placeLabel() {
    const int w = label->getWidth() / 2;
    const int h = label->getHeight() / 2;
    label->setPosition(static_cast<int>(position.x) - w, static_cast<int>(position.y) + h);
}

int MapBlock::snapOfType(bool horizontal) const {
    const BrushSetList& sets = state->brushSets;
    if (type >= 0 && static_cast<std::uint32_t>(type) < sets.count()) {
        const BrushSet& set = sets.sets[static_cast<std::size_t>(type)];
        return effectiveSnap(horizontal ? set.snapX : set.snapY);
    }
    return effectiveSnap(state->variables.get(horizontal ? "snapX" : "snapY")->value);
}

void MapBlock::move(float dx, float dy) {
    moveTo(position.x + dx, position.y + dy);
}

void MapBlock::moveTo(float x, float y) {
    position.x = x;
    position.y = y;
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

void MapBlock::detach(bool keepRecord) {
    if (sprite)
        world->removeEntity(sprite);
    sprite = nullptr;
    if (label)
        world->removeText(label);
    label = nullptr;
    if (record && !keepRecord)
        state->blocks.erase(recordAt);
    record = nullptr;
    recordAt = state->blocks.end();
}

int MapBlock::choiceOf(int index) const {
    if (!record || index < 0 || static_cast<std::size_t>(index) >= record->values().size())
        return -2;
    return record->values()[static_cast<std::size_t>(index)].choice;
}
