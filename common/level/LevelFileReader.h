#pragma once
// The one reader of level files (LevelFile.h holds what it reads):
// - the header is every line up to the first line that is exactly "blocks:" (its CR dropped); a
//   line whose first word ends in ":" names a key, whose value is the rest of the line less the
//   blanks before it; a "levelDescription: N" line takes the next N + 1 lines as its value, none
//   for a negative N (a count beyond the file takes the lines there are), so no description line
//   is ever read as a key or as the start of the block list; of a key named twice the first counts;
// - every line after "blocks:" is a block line, but an empty one, which is skipped;
// - a block line is read as whole numbers: family, column, row, then the columns its family takes
//   (BlockFamily), a word column ended by a blank, a tab or a NUL byte. Once a number cannot be read
//   it and every value after it keep their defaults (a fraction such as 3.5 reads as 3, then
//   stops the line).
// Lines end at LF, CR LF or a CR alone; a byte-order mark before the first line is skipped.

#include "common/level/LevelFile.h"

#include <istream>
#include <string>
#include <vector>

class LevelFileReader {
public:
    // Largest grid column or row: the editor bounds its cells the same way.
    static constexpr int MaxCell = 100000;
    // Bound of every other whole number taken from a level (block values, medal time, starting
    // energy): the editor writes plain digits only below this magnitude, and the game's rules stay
    // far from int overflow within it.
    static constexpr int MaxWholeValue = 1000000;

    static LevelFile read(std::istream& in);
    static LevelFile read(const std::string& text);
    // The header alone, read up to "blocks:" (the menu's lists read the headers of many levels).
    static LevelHeader readHeader(std::istream& in);
    // The level file at the path, read once. Throws a FileError naming the file when it cannot be
    // read: "Config file \"<path>\" could not be opened." (missing, unreadable, no regular file) or
    // RegularFile's message for a file too large to be a level.
    static LevelFile readFile(const std::string& path);

    // One block line. Columns and rows are kept within 0..MaxCell, the other numbers within
    // +-MaxWholeValue.
    static BlockLine parseBlockLine(const std::string& line);
    // The lines a description fills after its "levelDescription: N" line: N + 1, none for a
    // negative N; N is read as a whole number the way the block values are (a count beyond the
    // long long range is its bound).
    static long long descriptionLines(const std::string& restOfLine);
    // The block list starts after a line that is exactly "blocks:" (its CR already dropped).
    static bool isBlockListStart(const std::string& line);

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
