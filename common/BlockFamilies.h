#pragma once

#include "common/BlockKinds.h"
#include "common/Headings.h"

#include <string>
#include <vector>

// What every number of a block line means beyond the kinds of tile (BlockKinds.h): the family a
// line's first number names, the columns each family takes after its cells, and the classes,
// directions and targets those columns hold. The level file's reader and writer, the level's
// factories, the editor's level check and the picture tools go through these tables, so a number
// is named here and nowhere else. The editor's attrs.xml offers the same families, columns and
// choices in the same order under the same names, with the pictures named here: the build checks it
// (tools/attrscheck) and draws the pictures from these tables (tools/editorgen).

// One value after a block line's cells.
struct BlockColumn {
    enum class Holds {
        Class,      // the class within the family: a tile kind, a creature, a pickup, ...
        Direction,  // a creature's starting direction (StartingDirection)
        Target,     // what sets a trigger off (TriggerTarget)
        Number,     // a plain whole number
        Word        // one word, written with a NUL after it
    };
    // The attribute of the family's block type in the editor that holds it.
    const char* name;
    Holds holds;

    bool isWhole() const { return holds != Holds::Word; }
};

// One value a choice column offers, as the editor shows it: its name, and for a class its picture
// (images/blocks/<picture>.png, null for none) and tint.
struct BlockChoice {
    const char* name;
    const char* picture;
    BlockKind::Tint tint;
};

struct BlockFamily {
    enum class Id { Tile, Creature, Pickup, Sign, Trigger };

    int number;
    Id id;
    // The editor's block type of the family.
    const char* name;
    // The brush icons of its classes: images/icons/<iconPrefix>_<class>.png, the class number
    // written with at least iconDigits digits.
    const char* iconPrefix;
    int iconDigits;
    // What the line holds after its cells, in the order written. The whole numbers fill a
    // BlockLine's whole numbers in turn, a word its word.
    std::vector<BlockColumn> columns;

    // Every family, by number from 0 with none left out.
    static const std::vector<BlockFamily>& all();
    // The family of that number, or null (a line of another number places nothing).
    static const BlockFamily* find(int number);
    static const BlockFamily& of(Id id);

    // The choices of a column of this family in the order of their numbers; none for a number or
    // a word.
    std::vector<BlockChoice> choices(const BlockColumn& column) const;
    // The icon's name (without folder and extension) of a class.
    std::string iconName(int classNumber) const;
};

struct CreatureClass {
    enum class Species { Snake, Rabbit, Demon, None };

    int number;
    const char* name;
    Species species;
    // What the creature is made with: the snake's colour (0 black, 1 white).
    int variant;
    const char* picture;

    static const std::vector<CreatureClass>& all();
    // Null for a number no class has (the line places nothing).
    static const CreatureClass* find(int number);
};

// The way a creature faces when the level starts, as a creature line gives it.
struct StartingDirection {
    enum class Heading { MinusZ, MinusX, PlusZ, PlusX };

    int number;
    const char* name;
    // The same direction in the creatures' own count (a GridHeading, which a demon reads as a
    // DemonHeading); a number with no row is passed on as it is.
    int own;
    // Where a snake or a rabbit looks, and where a demon does (it counts two directions the other way).
    Heading heading;
    Heading demonHeading;

    static const std::vector<StartingDirection>& all();
    static const StartingDirection* find(int number);
};

struct PickupClass {
    enum class Kind { Energy, Corn, GoldBird };

    int number;
    const char* name;
    Kind kind;
    const char* picture;

    static const std::vector<PickupClass>& all();
    static const PickupClass* find(int number);
};

struct SignClass {
    enum class Kind { Tutorial };

    int number;
    const char* name;
    Kind kind;
    const char* picture;

    static const std::vector<SignClass>& all();
    static const SignClass* find(int number);
};

struct TriggerClass {
    enum class Kind { Music };

    int number;
    const char* name;
    Kind kind;
    const char* picture;

    static const std::vector<TriggerClass>& all();
    static const TriggerClass* find(int number);
};

// What sets a trigger off.
struct TriggerTarget {
    int number;
    const char* name;
    bool player;
    bool birds;

    static const std::vector<TriggerTarget>& all();
    // Null for a number with no row: such a line places no trigger.
    static const TriggerTarget* find(int number);
};
