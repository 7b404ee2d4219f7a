#include "editor/document/MapBlock.h"

#include "editor/document/LevelFile.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"
#include "common/BlockFamilies.h"

namespace {
// The style a block with these values is drawn in: each choice attribute's chosen style, or the
// type's current choice where the value names none (a list left empty). Written into one buffer
// kept between calls: a paste or an opened level makes thousands of blocks.
const std::string& styleOf(const BrushSet& set, const std::vector<AttrValue>& values) {
    static std::string style;
    style.clear();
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

bool isCreature(int type) {
    const BlockFamily* family = BlockFamily::find(type);
    return family && family->id == BlockFamily::Id::Creature;
}

// How far (degrees, clockwise on the screen, from facing up) a creature's picture is turned to
// show which way it faces: up is toward -z, down toward +z, left toward -x, right toward +x. The
// demon counts two of the directions differently.
float facingAngle(int creatureClass, int direction) {
    const StartingDirection* facing = StartingDirection::find(direction);
    if (!facing)
        return 0.0f;
    const CreatureClass* kind = CreatureClass::find(creatureClass);
    const bool demon = kind && kind->species == CreatureClass::Species::Demon;
    switch (demon ? facing->demonHeading : facing->heading) {
        case StartingDirection::Heading::MinusZ: return 0.0f;
        case StartingDirection::Heading::PlusX: return 90.0f;
        case StartingDirection::Heading::PlusZ: return 180.0f;
        case StartingDirection::Heading::MinusX: return 270.0f;
    }
    return 0.0f;
}

}  // namespace

MapBlock::MapBlock(const PlacedBlock& block)
    : CSprite(nullptr), record(&*block.record), type(block.record->type), order(block.order) {
    setPosition(block.x, block.y, 0.0f);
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

int MapBlock::gridOf(int blockType, bool horizontal) {
    CEngineState* state = CEngineState::instance();
    const BrushSetList& sets = state->brushSets;
    if (blockType >= 0 && static_cast<std::uint32_t>(blockType) < sets.count()) {
        const BrushSet& set = sets.sets[static_cast<std::size_t>(blockType)];
        return effectiveSnap(horizontal ? set.snapX : set.snapY);
    }
    return effectiveSnap(state->variables.get(horizontal ? "snapX" : "snapY")->value);
}

BlockPlace MapBlock::placeOf(int blockType, float x, float y) {
    // A selection may hold blocks of a type other than the current one, whose cells are not
    // those of the current grid: each record's cell is worked out on its own type's grid, so it
    // always matches where the block is drawn.
    return BlockPlace{x, y, static_cast<int>(x) / gridOf(blockType, true),
                      static_cast<int>(y) / gridOf(blockType, false)};
}

void MapBlock::build(const BrushSet& set, const std::string& style) {
    const float x = position.x, y = position.y;
    const float z = 400.0f - static_cast<float>(type + type);
    setPosition(x, y, z);

    sprite = createStyledSprite(style);
    if (sprite)
        world->entities.add(sprite);

    label = world->texts.add(new CText(world->fonts.at(0), 0));
    for (std::uint32_t index : set.printedAttributes())
        label->addLine(formatNumber(shownNumber(index)));
    label->setVisible(true);
    placeLabel();
    label->setColor(0.0f, 1.0f, 0.0f, 1.0f);
    placeSprite();
}

float MapBlock::shownNumber(std::uint32_t index) const {
    // Only number values are shown; choices and texts show their number field, 0.
    return index < record->values().size() ? record->values()[index].number : 0.0f;
}

void MapBlock::placeSprite() {
    if (!sprite)
        return;
    sprite->setPosition(position.x, position.y, position.z);
    if (isCreature(type))
        sprite->setRotation(facingAngle(choiceOf(0), choiceOf(1)), 0.0f, 0.0f);
}

void MapBlock::restyle() {
    const BrushSet& set = state->brushSets.at(static_cast<std::uint32_t>(type < 0 ? 0 : type));
    const std::string& style = styleOf(set, record->values());
    if (sprite && !restyleSprite(*sprite, style)) {
        world->entities.remove(sprite);
        sprite = nullptr;
    } else if (!sprite && (sprite = createStyledSprite(style)) != nullptr) {
        world->entities.add(sprite);
    }
    placeSprite();
    const std::vector<std::uint32_t> printed = set.printedAttributes();
    for (std::size_t line = 0; line < printed.size(); ++line)
        label->setLine(line, formatNumber(shownNumber(printed[line])));
    placeLabel();
}

void MapBlock::placeLabel() {
    const int w = label->getWidth() / 2;
    const int h = label->getHeight() / 2;
    label->setPosition(static_cast<int>(position.x) - w, static_cast<int>(position.y) + h);
}

void MapBlock::moveTo(float x, float y) {
    position.x = x;
    position.y = y;
    if (sprite)
        sprite->setPosition(position.x, position.y, position.z);
    if (label)
        placeLabel();
}

void MapBlock::detach() {
    if (sprite)
        world->entities.remove(sprite);
    sprite = nullptr;
    if (label)
        world->texts.remove(label);
    label = nullptr;
    record = nullptr;
}

int MapBlock::choiceOf(int index) const {
    if (!record || index < 0 || static_cast<std::size_t>(index) >= record->values().size())
        return -2;
    return record->values()[static_cast<std::size_t>(index)].choice;
}
