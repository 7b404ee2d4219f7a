#pragma once
// The one writer of level files: the bytes the editor saves, and what its clipboard holds of copied
// blocks. What it writes, LevelFileReader reads back to the same value, and a file it wrote it
// writes again byte for byte.
//
// The text is built with LF line ends; on disk each LF is CR LF (the editor's save turns them).
// - the header: one line "key: value" per entry that names a key, in order (a line break in the
//   value becomes a blank, the blanks before it are left out, as the reader drops them); the
//   description as "levelDescription: N", N the line breaks of its value, then its N + 1 lines;
// - one empty line, then "blocks:";
// - one line per block, after the empty lines the file had before it: family, column and row,
//   then the columns of its family (BlockFamily; the class alone for a number of no family), each
//   followed by one blank: a whole number in decimal, a word followed by a NUL byte. A line that
//   does not start with a number, or starts with a negative one, is left out;
// - the empty lines the file had after the last block line.

#include "common/level/LevelFile.h"

#include <cstddef>
#include <string>
#include <vector>

class LevelFileWriter {
public:
    static std::string text(const LevelFile& level);
    // "blocks:" and the block lines.
    static std::string blockListText(const std::vector<BlockLine>& blocks);
    static std::string blockLine(const BlockLine& block);

    // A value of one line: each line break becomes a blank (it would start a line the reader takes
    // for a key or a block line).
    static std::string singleLine(std::string value);
    // A value of several lines with each line end (CR LF, a CR alone) made one LF, as the reader
    // ends lines; and the LFs it holds, the count written before its lines.
    static std::string lines(const std::string& value);
    static std::size_t lineBreaks(const std::string& value);
};
