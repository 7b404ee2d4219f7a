// The level file and its export text: the document's header items and block records as a level
// file (LevelFile, written by the level format's one writer and read by its one reader, which the
// game shares), the export text, and writing a file whole.
//
// Texts are built with LF line ends; writeDocumentFile turns each LF into CR LF on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/Catalogue.h"
#include "editor/document/LevelRecords.h"

enum class LevelFormat { None, Level, Export };

// A file name ending in ".klf" (any letter case, isLevelFileName) is a level file; one ending in
// ".oed" the export text; anything else names no format.
LevelFormat levelFormatOf(const std::string& path);

// A float as the level file writes it: %g with 6 significant digits, "C" locale.
std::string formatNumber(float value);

// The level file of the header items (in their order) and the blocks. A record's values go into
// its family's columns (BlockFamily) in order: a choice or a number as a whole number, a text as
// the word.
std::string levelFileText(const std::vector<LevelInfoItem>& header, const BlockList& blocks);
// The block list of a level file: the line "blocks:", then one line per block. It is what the
// clipboard holds of copied blocks too, so that a paste reads it as a level file's blocks.
std::string blockListText(const BlockList& blocks);
std::string exportText(const std::vector<LevelInfoItem>& header, const BlockList& blocks);

// Writes the text whole (WholeFile under the save's rules, saveRules), so a failed write leaves the
// old file as it was. The save respects what it replaces: the old file's permissions and owner are
// kept; a write-protected file, a file this user may not write, and anything but a regular file (a
// symbolic link, whatever it leads to and whenever it appeared; a FIFO; a folder) are refused, and so is a name the file system or the game's level list cannot take
// (fileNameProblem). The temporary files that killed saves of the same file left behind are
// removed first (removeStaleSaveFiles). On failure `error` says what went wrong, naming the path
// and the system's reason.
bool writeDocumentFile(const std::string& path, const std::string& lfText, std::string& error);

// The bytes a document file holds on disk for a text with LF line ends: each LF becomes CR LF.
std::string crlfBytes(const std::string& lfText);

// The values a block of each type starts with when read from a file, per type in catalogue order.
std::vector<std::vector<AttrValue>> defaultBlockValues(const BrushSetList& catalogue);

// What a read of level-file text left out. A file read whole leaves everything empty; anything
// else would be lost when the level is saved over the file.
struct LevelReadReport {
    bool blockListFound = false;
    // Block lines of a type outside the catalogue, and lines that do not start with a type number
    // (the game builds nothing from either).
    std::size_t unknownTypes = 0;
    std::size_t unreadableBlockLines = 0;
    // Block lines with a negative number where the catalogue has a choice list: no choice can
    // hold it, so the block is left out.
    std::size_t negativeChoiceLines = 0;
    // Block lines that held more than the reader takes (a fraction, a word after the music name,
    // more values than the family takes): the block keeps what the game reads.
    std::size_t partlyReadLines = 0;
    // Header lines that name no header item (without their outer blanks, long ones cut short),
    // and keys named more than once (only the first value is read, by the game as by the editor),
    // each once, in file order.
    std::vector<std::string> unknownLines;
    std::vector<std::string> repeatedKeys;

    // One line per thing left out, each starting with "- "; "" when the file was read whole.
    std::string notUnderstood() const;
};

// Reads level-file text through the level format's reader (LevelFileReader), so the editor sees
// what the game sees: the header items named by the file get the first value the file gives them
// (the others keep theirs); each block line of a type the catalogue has becomes a block in one
// step, its values from its family's columns in order (attributes past them keep their defaults),
// standing in the middle of its cell on its own type's grid. Block lines whose type lies outside
// the catalogue are skipped and counted: the result is their number. `report`, when given, learns
// everything that was left out. Every number is bounded, so hostile text yields a bounded result.
std::size_t parseLevelText(const std::string& text, const BrushSetList& catalogue,
                           std::vector<LevelInfoItem>& header, std::vector<BlockAt>& blocks,
                           LevelReadReport* report = nullptr);
