// The level file and its export text: building their bytes from the level document, reading a
// level file back, and writing a file whole.
//
// Texts are built with LF line ends; writeDocumentFile turns each LF into CR LF on disk. Reading
// accepts LF, CR LF and a CR alone as line ends, as the game's readers do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/Catalogue.h"
#include "editor/document/LevelRecords.h"

enum class LevelFormat { None, Level, Export };

// ".klf" anywhere in the path (any letter case) is the level file; otherwise ".oed" is the
// export text; anything else names no format.
LevelFormat levelFormatOf(const std::string& path);

// A float as the level file writes it: %g with 6 significant digits, "C" locale.
std::string formatNumber(float value);

std::string levelFileText(const std::vector<LevelInfoItem>& header, const BlockList& blocks);
// The block list of a level file: the line "blocks:", then one line per block. It is what the
// clipboard holds of copied blocks too, so that a paste reads it as a level file's blocks.
std::string blockListText(const BlockList& blocks);
std::string blockLine(const BlockRecord& record);
std::string exportText(const std::vector<LevelInfoItem>& header, const BlockList& blocks);

// Writes the text to a temporary file beside the target, syncs it and renames it over the
// target, so a failed write leaves the old file as it was. The save respects the file it
// replaces: a symbolic link is followed and its target replaced, the old file's permissions are
// kept, and a write-protected file (or anything but a plain file) is refused. The temporary files
// that killed saves of the same file left behind are removed first (removeStaleSaveFiles). On
// failure `error` says what went wrong, naming the path.
bool writeDocumentFile(const std::string& path, const std::string& lfText, std::string& error);

// The bytes a document file holds on disk for a text with LF line ends: each LF becomes CR LF.
std::string crlfBytes(const std::string& lfText);

// The values a block of each type starts with when read from a file, per type in catalogue order.
std::vector<std::vector<AttrValue>> defaultBlockValues(const BrushSetList& catalogue);

// One block line of a level file as read.
struct LevelBlockLine {
    std::uint32_t type = 0;  // always an index into the catalogue
    std::int32_t gx = 0;
    std::int32_t gy = 0;
    std::vector<AttrValue> values;
};

// What a read of level-file text left out. A file read whole leaves everything empty; anything
// else would be lost when the level is saved over the file.
struct LevelReadReport {
    bool blockListFound = false;
    // Block lines of a type outside the catalogue, and lines that do not start with a type number
    // (the game builds nothing from either).
    std::size_t unknownTypes = 0;
    std::size_t unreadableBlockLines = 0;
    // Non-empty lines after the empty line that ends the block list (the game reads them on).
    std::size_t linesAfterBlockList = 0;
    // Header lines that name no header item (without their outer blanks, long ones cut short),
    // and keys named more than once (the editor keeps the last value, the game the first), each
    // once, in file order.
    std::vector<std::string> unknownLines;
    std::vector<std::string> repeatedKeys;

    // One line per thing left out, each starting with "- "; "" when the file was read whole.
    std::string notUnderstood() const;
};

// Reads level-file text by the game's rules (LevelFileReader): where the header ends and the
// block list starts, how many lines a multiline item fills, and the cells of a block line, kept
// within 0..LevelFileReader::MaxCell. Header items named by the file get the file's values; the
// others keep theirs. Block lines whose type lies outside the catalogue are skipped and counted: the result
// is their number. `report`, when given, learns everything that was left out. Every number is
// bounded, so hostile text yields a bounded result.
std::size_t parseLevelText(const std::string& text, const BrushSetList& catalogue,
                           std::vector<LevelInfoItem>& header, std::vector<LevelBlockLine>& blocks,
                           LevelReadReport* report = nullptr);
