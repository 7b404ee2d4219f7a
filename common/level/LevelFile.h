#pragma once
// A level file as a value: its header and its block lines, as every reader of levels takes them
// (the game's load, the menu's lists, the level card, the picture tool, the editor's open and its
// clipboard all read through LevelFileReader) and as the editor writes them (LevelFileWriter).

#include "common/BlockFamilies.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The header keys the level format names.
namespace LevelKey {
constexpr const char* Name = "levelName";
constexpr const char* Image = "image";
constexpr const char* MedalTime = "medalTime";
constexpr const char* Music = "music";
constexpr const char* Environment = "environment";
constexpr const char* Rain = "rain";
// The starting energy of the difficulties 1 (easy) to 3 (hard), in that order.
constexpr const char* StartingEnergy[3] = {"startingAmmoEasy", "startingAmmoMedium", "startingAmmoHard"};
// The sun's colour: red, green, blue.
constexpr const char* DiffuseLight[3] = {"diffuseLightRed", "diffuseLightGreen", "diffuseLightBlue"};
// The one value of several lines: its line holds the count N, the next N + 1 lines the text.
constexpr const char* Description = "levelDescription";
constexpr const char* Movie = "movie";
}  // namespace LevelKey

// One line of a header ("key: value"), or a description with its lines.
struct HeaderEntry {
    // The first word of the line less its colon.
    std::string key;
    // The rest of the line without the blanks before it; for the description its lines joined by
    // LF. For a line that names no key (its first word has no colon), the line itself.
    std::string value;
    // False for a line that names no key: no reader takes it, and the writer leaves it out.
    bool namesKey = true;
};

class LevelHeader {
public:
    // Every non-blank line of the header in file order, keys named twice included.
    std::vector<HeaderEntry> entries;

    // The value of the first line naming the key (a later one is not read); null when none does.
    const std::string* find(const std::string& key) const;
    // That value, or "" when no line names the key.
    std::string text(const std::string& key) const;

    // The description's lines that hold something, each followed by LF (the menu and the card show
    // them so).
    std::string descriptionShown() const;
    // The medal time as the menu shows it: the number truncated toward zero; 0 without one.
    int medalTime() const;

    // A value read as the game reads it: a number as a text stream reads a float (classic
    // locale, blanks before it skipped), a whole number as it reads an int, a word as the first
    // blank-separated word ("" when there is none).
    static bool readNumber(const std::string& value, float& number);
    static bool readWhole(const std::string& value, int& number);
    static std::string firstWord(const std::string& value);
    // Whether a key's value fills several lines.
    static bool isMultiline(const std::string& key);
};

// One block line. Values that could not be read keep these defaults.
struct BlockLine {
    int family = -1;  // the family's number (BlockFamily); -1 when the line does not start with one
    // The line starts with a number: false for a line of blanks, or one that starts otherwise.
    bool familyRead = false;
    int column = 0;
    int row = 0;
    // The values after the cells as the line holds them, by the family's columns
    // (BlockFamily::columns): its whole numbers in turn, and its word. The reader and the writer go
    // column by column, so that a number no table names is written back as it was read; what the
    // values mean to the line's family the accessors below say.
    std::array<int, 3> wholes{};
    std::string word;
    // The line held more than the reader takes: a value it could not read (a fraction, a word
    // where a number belongs), or anything after the family's last column.
    bool leftOver = false;
    // The empty lines just before it in the file: no reader takes them, the writer gives them back.
    int emptyLinesBefore = 0;

    // The whole number of the family's whole-number column `index` (0 the class).
    int whole(std::size_t index) const { return wholes.at(index); }
    void setWhole(std::size_t index, int value) { wholes.at(index) = value; }

    // The family the line names; null for a number no family has (the line places nothing).
    const BlockFamily* blockFamily() const;
    // The class within the family, every family's first column (for a line of no family, the one
    // value read after its cells).
    int classNumber() const { return wholes[0]; }

    // What the line places, each for a line of its own family: null for a line of another family,
    // or for a class the family's table has no row for (such a line places nothing).
    const BlockKind* tileKind() const { return classIn<BlockKind>(BlockFamily::Id::Tile); }
    const CreatureClass* creatureClass() const { return classIn<CreatureClass>(BlockFamily::Id::Creature); }
    const PickupClass* pickupClass() const { return classIn<PickupClass>(BlockFamily::Id::Pickup); }
    const SignClass* signClass() const { return classIn<SignClass>(BlockFamily::Id::Sign); }
    const TriggerClass* triggerClass() const { return classIn<TriggerClass>(BlockFamily::Id::Trigger); }

    // A creature line's starting direction as written, and its row: null for a number no row has,
    // which the creature takes as it is. Then the creature's E.
    int creatureDirection() const { return ofFamily(BlockFamily::Id::Creature, 1); }
    const StartingDirection* startingDirection() const;
    int creatureE() const { return ofFamily(BlockFamily::Id::Creature, 2); }
    // A sign line's text id (in the text table) and radius.
    int signTextId() const { return ofFamily(BlockFamily::Id::Sign, 1); }
    int signRadius() const { return ofFamily(BlockFamily::Id::Sign, 2); }
    // What sets a trigger line off: null for a number no row has (the line places no trigger).
    const TriggerTarget* triggerTarget() const;
    // The music a trigger line starts ("" for a line of another family).
    std::string triggerMusic() const;

private:
    bool is(BlockFamily::Id id) const;
    // The row of the line's class in the family's table, null for a line of another family.
    template <typename Row>
    const Row* classIn(BlockFamily::Id id) const {
        return is(id) ? Row::find(classNumber()) : nullptr;
    }
    // The whole number of the column, 0 for a line of another family.
    int ofFamily(BlockFamily::Id id, std::size_t index) const { return is(id) ? wholes[index] : 0; }
};

struct LevelFile {
    LevelHeader header;
    // Whether the line "blocks:" was there: without it there are no block lines.
    bool blockListFound = false;
    // Every non-empty line after "blocks:", in file order.
    std::vector<BlockLine> blocks;
    // The empty lines after the last block line.
    int emptyLinesAtEnd = 0;
};
