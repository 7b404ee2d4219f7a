#pragma once
// Reading a level file's block list without Ogre: the level turns each record into a tile,
// creature, pickup, sign or trigger. Header keys are read separately through ConfigReader.

#include <istream>
#include <string>
#include <vector>

// One block line as the game reads it. Values that could not be read keep these defaults.
struct BlockLine {
    int kind = -1;  // 0 tile, 1 creature, 2 pickup, 3 sign, 4 trigger; -1 when unreadable
    int column = 0;
    int row = 0;
    int objectClass = 0;  // picks the class within the family
    int first = 0;        // creature: direction; sign: text id; trigger: target
    int second = 0;       // creature and sign: value E
    std::string word;     // trigger: music name
};

class LevelFileReader {
public:
    // Largest grid column or row: the editor bounds its cells the same way.
    static constexpr int MaxCell = 100000;
    // Bound of every other whole number taken from a level (block values, medal time, starting
    // energy): the editor writes plain digits only below this magnitude, and the game's rules stay
    // far from int overflow within it.
    static constexpr int MaxWholeValue = 1000000;

    // Parses one block line: kind, column, row, class and then the values the kind takes. Columns
    // and rows are kept within 0..MaxCell, the other numbers within +-MaxWholeValue.
    static BlockLine parseBlockLine(const std::string& line);

    // Skips the header up to the first line that is exactly "blocks:" and returns every non-empty
    // line after it, parsed. The lines that belong to a "levelDescription: N" entry are skipped whole,
    // so description text never starts the list. foundBlocks tells whether the line was found at all.
    static std::vector<BlockLine> readBlocks(std::istream& in, bool* foundBlocks = nullptr);

    // The rules that the block-list reader, the menu's header scan and the editor share, so that
    // every file is split into header, description and blocks alike:
    // - the lines a description fills after its "levelDescription: N" line: N + 1, none for a negative
    //   N; N is read as a whole number the way the block values are (a count beyond the long long
    //   range is its bound); the caller stops at the end of the file.
    static long long descriptionLines(const std::string& restOfLine);
    // - the block list starts after a line that is exactly "blocks:" (its CR already dropped).
    static bool isBlockListStart(const std::string& line);
    // When the line is a "levelDescription:" line, skips the lines its description fills and returns
    // true; otherwise reads nothing and returns false.
    static bool skipDescription(std::istream& in, const std::string& line);

    // A header number (medal time, starting energy) as the game uses it: truncated toward zero and
    // kept within +-MaxWholeValue; not a number reads as 0.
    static int wholeValue(float value);
    // The whole number at the start of the text (after blanks), kept within +-MaxWholeValue; 0 when
    // the text does not start with one.
    static int leadingWholeValue(const std::string& text);

    // The map-list rule shared by the menu and campaign progression: the first word of every
    // line that has one.
    static std::vector<std::string> readMapList(std::istream& in);

    // A file name taken from a level (music) must stay inside its data folder: no absolute path,
    // no parent-folder step, not empty.
    static bool isSafeRelativeName(const std::string& name);
};
