/*
 * Tables for every number a block line can carry after its kind: the families, creature classes,
 * starting directions, pickup, sign and trigger classes, and trigger targets. Each table is built
 * once as a function-local static vector and handed out by reference. Each row's number equals its
 * index, so each find goes through rowOf and answers null outside the table. choices turns one
 * column of a family into the list the editor offers, drawing on these tables and on BlockKind's
 * for tiles, and iconName builds a class's brush icon name.
 */
#include "common/BlockFamilies.h"

#include <cstddef>

namespace {
using H = BlockColumn::Holds;
using Heading = StartingDirection::Heading;

// The row of that number in a table numbered from 0 without gaps; null when there is none.
template <typename Row>
const Row* rowOf(const std::vector<Row>& rows, int number) {
    // The negative test comes first so the cast to size_t never turns -1 into a huge index; with
    // the five creature classes, 4 gives the demon while 5 and -1 give null.
    if (number < 0 || static_cast<std::size_t>(number) >= rows.size())
        return nullptr;
    return &rows[static_cast<std::size_t>(number)];
}

// Used for the families whose class rows carry a name and picture but no tint; each choice gets
// Tint::None, in table order, which is number order.
template <typename Row>
std::vector<BlockChoice> classChoices(const std::vector<Row>& rows) {
    std::vector<BlockChoice> choices;
    for (const Row& row : rows)
        choices.push_back({row.name, row.picture, BlockKind::Tint::None});
    return choices;
}
}  // namespace

// Rows stay in number order from 0, because find looks them up by index; the column lists give the
// order in which values follow a line's cells.
const std::vector<BlockFamily>& BlockFamily::all() {
    // clang-format off
    static const std::vector<BlockFamily> families = {
        {0, Id::Tile,     "Tiles",     "tile",     2, {{"kind", H::Class}}},
        {1, Id::Creature, "Creatures", "creature", 1, {{"class", H::Class}, {"direction", H::Direction}, {"E", H::Number}}},
        {2, Id::Pickup,   "Pickups",   "pickup",   1, {{"class", H::Class}}},
        {3, Id::Sign,     "Signs",     "sign",     1, {{"class", H::Class}, {"text id", H::Number}, {"radius", H::Number}}},
        {4, Id::Trigger,  "Triggers",  "trigger",  1, {{"class", H::Class}, {"target", H::Target}, {"music", H::Word}}},
    };
    // clang-format on
    return families;
}

const BlockFamily* BlockFamily::find(int number) {
    return rowOf(all(), number);
}

// A linear search by id; every Id has a row here, so the fallback to the first row (Tiles) is not
// reached with this table.
const BlockFamily& BlockFamily::of(Id id) {
    for (const BlockFamily& family : all())
        if (family.id == id)
            return family;
    return all().front();
}

std::vector<BlockChoice> BlockFamily::choices(const BlockColumn& column) const {
    std::vector<BlockChoice> out;
    // Only class, direction and target columns offer choices; direction and target choices carry
    // no picture and no tint.
    switch (column.holds) {
        case H::Class:
            switch (id) {
                // Tiles go through BlockKind rather than classChoices because only their choices
                // carry a tint.
                case Id::Tile:
                    for (const BlockKind& kind : BlockKind::all())
                        out.push_back({kind.name, kind.picture, kind.tint});
                    return out;
                case Id::Creature: return classChoices(CreatureClass::all());
                case Id::Pickup: return classChoices(PickupClass::all());
                case Id::Sign: return classChoices(SignClass::all());
                case Id::Trigger: return classChoices(TriggerClass::all());
            }
            return out;
        case H::Direction:
            for (const StartingDirection& direction : StartingDirection::all())
                out.push_back({direction.name, nullptr, BlockKind::Tint::None});
            return out;
        case H::Target:
            for (const TriggerTarget& target : TriggerTarget::all())
                out.push_back({target.name, nullptr, BlockKind::Tint::None});
            return out;
        case H::Number:
        case H::Word: return out;
    }
    return out;
}

// Pads with leading zeros up to iconDigits and keeps a longer number whole: Tiles (prefix "tile",
// 2 digits) give "tile_07" for 7 and "tile_24" for 24, Creatures give "creature_3" for 3.
std::string BlockFamily::iconName(int classNumber) const {
    std::string digits = std::to_string(classNumber);
    if (digits.size() < static_cast<std::size_t>(iconDigits))
        digits.insert(0, static_cast<std::size_t>(iconDigits) - digits.size(), '0');
    return std::string(iconPrefix) + "_" + digits;
}

const std::vector<CreatureClass>& CreatureClass::all() {
    static const std::vector<CreatureClass> classes = {
        {0, "Black snake", Species::Snake, 0, "creature_snake_black"},
        {1, "White snake", Species::Snake, 1, "creature_snake_white"},
        {2, "Rabbit", Species::Rabbit, 0, "creature_rabbit"},
        {3, "None", Species::None, 0, "creature_none"},
        {4, "Demon", Species::Demon, 0, "creature_demon"},
    };
    return classes;
}

const CreatureClass* CreatureClass::find(int number) {
    return rowOf(all(), number);
}

// own is a GridHeading value that a demon reads as a DemonHeading, so the two headings differ only
// where those counts differ: row 1's own value 1 is MinusX for a snake but PlusZ for a demon.
const std::vector<StartingDirection>& StartingDirection::all() {
    // clang-format off
    static const std::vector<StartingDirection> directions = {
        {0, "0: toward -z",              GridHeading::MinusZ, Heading::MinusZ, Heading::MinusZ},
        {1, "1: toward -x (demon: +z)",  GridHeading::MinusX, Heading::MinusX, Heading::PlusZ},
        {2, "2: toward +z (demon: -x)",  GridHeading::PlusZ,  Heading::PlusZ,  Heading::MinusX},
        {3, "3: toward +x",              GridHeading::PlusX,  Heading::PlusX,  Heading::PlusX},
    };
    // clang-format on
    return directions;
}

const StartingDirection* StartingDirection::find(int number) {
    return rowOf(all(), number);
}

const std::vector<PickupClass>& PickupClass::all() {
    static const std::vector<PickupClass> classes = {
        {0, "Energy", Kind::Energy, "pickup_energy"},
        {1, "Corn", Kind::Corn, "pickup_corn"},
        {2, "Golden bird", Kind::GoldBird, "pickup_goldbird"},
    };
    return classes;
}

const PickupClass* PickupClass::find(int number) {
    return rowOf(all(), number);
}

const std::vector<SignClass>& SignClass::all() {
    static const std::vector<SignClass> classes = {{0, "Tutorial sign", Kind::Tutorial, "sign_tutorial"}};
    return classes;
}

const SignClass* SignClass::find(int number) {
    return rowOf(all(), number);
}

const std::vector<TriggerClass>& TriggerClass::all() {
    static const std::vector<TriggerClass> classes = {{0, "Music trigger", Kind::Music, "trigger_music"}};
    return classes;
}

const TriggerClass* TriggerClass::find(int number) {
    return rowOf(all(), number);
}

// "Either" sets both flags, so a player or a bird sets off the trigger.
const std::vector<TriggerTarget>& TriggerTarget::all() {
    static const std::vector<TriggerTarget> targets = {
        {0, "Player", true, false},
        {1, "Bird", false, true},
        {2, "Either", true, true},
    };
    return targets;
}

const TriggerTarget* TriggerTarget::find(int number) {
    return rowOf(all(), number);
}
