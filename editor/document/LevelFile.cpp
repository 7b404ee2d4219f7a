#include "editor/document/LevelFile.h"

#include "editor/document/LevelFileSafety.h"
#include "editor/framework/OwnFiles.h"
#include "common/BlockFamilies.h"
#include "common/WholeFile.h"
#include "common/level/LevelFileName.h"
#include "common/level/LevelFileReader.h"
#include "common/level/LevelFileWriter.h"
#include "platform/win32/AsciiCase.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void appendValues(std::string& out, const BlockRecord& record) {
    for (const AttrValue& v : record.values()) {
        if (v.choice >= 0)
            out += std::to_string(v.choice);
        else if (v.isText)
            out += LevelFileWriter::singleLine(v.text) + '\0';
        else
            out += formatNumber(v.number);
        out += ' ';
    }
}

std::string cell(std::int32_t n) {
    return std::to_string(static_cast<std::uint32_t>(n));
}

// A value as a whole number of a block line.
int wholeOf(const AttrValue& value) {
    if (value.choice >= 0)
        return value.choice;
    if (value.isText)
        return LevelFileReader::leadingWholeValue(value.text);
    return LevelFileReader::wholeValue(value.number);
}

// A value as the word of a block line.
std::string wordOf(const AttrValue& value) {
    if (value.isText)
        return value.text;
    return std::to_string(wholeOf(value));
}

// A record as a line of the level file: its values in its family's columns, in order.
BlockLine fileLine(const BlockRecord& record) {
    BlockLine line;
    line.family = record.type;
    line.familyRead = true;
    line.column = record.gx;
    line.row = record.gy;
    const std::vector<AttrValue>& values = record.values();
    const BlockFamily* family = BlockFamily::find(record.type);
    if (!family) {
        if (!values.empty())
            line.setWhole(0, wholeOf(values[0]));
        return line;
    }
    std::size_t whole = 0;
    for (std::size_t a = 0; a < family->columns.size() && a < values.size(); ++a) {
        if (family->columns[a].isWhole())
            line.setWhole(whole++, wholeOf(values[a]));
        else
            line.word = wordOf(values[a]);
    }
    return line;
}

std::vector<BlockLine> fileLines(const BlockList& blocks) {
    std::vector<BlockLine> lines;
    lines.reserve(blocks.size());
    for (const BlockRecord& record : blocks)
        lines.push_back(fileLine(record));
    return lines;
}

// The block a read line of the family places, of a type with these default values: the values
// from the family's columns in order (attributes past them keep their defaults), the block in the
// middle of its cell on its own type's grid and its record's cell worked out from there, as for a
// block placed by hand. False when a choice list would have to hold a negative number.
bool readBlock(const BlockFamily& family, const BrushSet& set, const BlockLine& line,
               const std::vector<AttrValue>& defaults, BlockAt& block) {
    std::vector<AttrValue>& values = block.record.values();
    values = defaults;
    std::size_t whole = 0;
    for (std::size_t a = 0; a < family.columns.size() && a < values.size(); ++a) {
        const bool isWhole = family.columns[a].isWhole();
        const int number = isWhole ? line.whole(whole++) : LevelFileReader::leadingWholeValue(line.word);
        AttrValue& value = values[a];
        if (value.choice >= 0) {
            if (number < 0)
                return false;
            value.choice = number;
        } else if (value.isText) {
            value.text = isWhole ? std::to_string(number) : line.word;
        } else {
            value.number = static_cast<float>(number);
        }
    }
    const int sx = effectiveSnap(set.snapX), sy = effectiveSnap(set.snapY);
    block.x = static_cast<float>(line.column) * static_cast<float>(sx) + static_cast<float>(sx) / 2.0f;
    block.y = static_cast<float>(line.row) * static_cast<float>(sy) + static_cast<float>(sy) / 2.0f;
    block.record.type = line.family;
    block.record.gx = static_cast<int>(block.x) / sx;
    block.record.gy = static_cast<int>(block.y) / sy;
    return true;
}

}  // namespace

LevelFormat levelFormatOf(const std::string& path) {
    if (isLevelFileName(path))
        return LevelFormat::Level;
    const std::string lower = AsciiCase::lower(path);
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".oed") == 0)
        return LevelFormat::Export;
    return LevelFormat::None;
}

std::string formatNumber(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << static_cast<double>(value);
    return out.str();
}

std::string levelFileText(const std::vector<LevelInfoItem>& header, const BlockList& blocks) {
    LevelFile level;
    for (const LevelInfoItem& item : header)
        level.header.entries.push_back(HeaderEntry{item.name, item.value});
    level.blocks = fileLines(blocks);
    return LevelFileWriter::text(level);
}

std::string blockListText(const BlockList& blocks) {
    return LevelFileWriter::blockListText(fileLines(blocks));
}

std::string exportText(const std::vector<LevelInfoItem>& header, const BlockList& blocks) {
    std::string out;
    for (const LevelInfoItem& item : header) {
        if (item.kind == LevelInfoItem::Multiline) {
            const std::string value = LevelFileWriter::lines(item.value);
            out += std::to_string(LevelFileWriter::lineBreaks(value)) + '\n' + value + '\n';
        } else {
            out += LevelFileWriter::singleLine(item.value) + '\n';
        }
    }
    out += '\n';
    for (const BlockRecord& record : blocks) {
        // The link number is the 1-based position of the linked record, found from the end.
        std::size_t link = 0;
        if (record.link) {
            std::size_t position = blocks.size();
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it, --position) {
                if (&*it == record.link) {
                    link = position;
                    break;
                }
            }
        }
        out += cell(record.gx) + ' ' + cell(record.gy) + ' ' + cell(record.type) + ' ' +
               std::to_string(link) + ' ';
        appendValues(out, record);
        out += '\n';
    }
    out += '\n';
    return out;
}

std::string crlfBytes(const std::string& lfText) {
    std::string bytes;
    bytes.reserve(lfText.size() + lfText.size() / 16);
    for (char c : lfText) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool writeDocumentFile(const std::string& path, const std::string& lfText, std::string& error) {
    const std::string nameProblem = fileNameProblem(path);
    if (!nameProblem.empty()) {
        error = "Couldn't save \"" + path + "\": " + nameProblem +
                ".\nSave As saves the level under another name.";
        return false;
    }
    // Only a regular file is replaced: whatever else lies at the name (a link, even one that
    // appeared since the level was opened, a FIFO, a folder) stays as it is, and so does what a
    // link leads to. The write replaces the name itself, never what it leads to, so a link put
    // there after this look is not written through either.
    const std::string there = OwnFiles::otherThanAFile(path);
    if (!there.empty()) {
        error = "Couldn't save \"" + path + "\": it is " + there +
                ", and a save writes only a plain file of its own there, never through a link.\n"
                "Nothing was written; Save As saves the level under another name.";
        return false;
    }
    struct stat old {};
    if (lstat(path.c_str(), &old) == 0) {
        // A file without any write permission is protected on purpose, even from a user who
        // could override that; replacing it by rename would silently undo the protection. A file
        // this user may not write, or one on a read-only file system, is refused for that reason.
        if ((old.st_mode & 0222) == 0) {
            error = "Couldn't save \"" + path + "\": the file is write-protected.";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            error = "Couldn't save \"" + path + "\": " + std::strerror(errno) + ".";
            return false;
        }
    }
    // Saves killed before they renamed their temporary file leave it behind.
    removeStaleSaveFiles(path);
    WholeFile::Failure failure;
    if (WholeFile::write(path, crlfBytes(lfText), saveRules(), failure))
        return true;
    const std::string why = std::strerror(failure.error);
    switch (failure.step) {
        case WholeFile::Failure::Step::Create:
            error = "Couldn't create a temporary file beside \"" + path + "\": " + why;
            break;
        case WholeFile::Failure::Step::Replace: error = "Couldn't replace \"" + path + "\": " + why; break;
        default: error = "Couldn't write \"" + path + "\": " + why;
    }
    return false;
}

std::vector<std::vector<AttrValue>> defaultBlockValues(const BrushSetList& catalogue) {
    std::vector<std::vector<AttrValue>> all;
    for (const BrushSet& set : catalogue.sets) {
        std::vector<AttrValue> values;
        for (const BrushAttribute& a : set.attributes) {
            AttrValue v;
            if (a.kind == BrushAttribute::Number) {
                std::istringstream in(a.defaultText);
                in.imbue(std::locale::classic());
                double d = 0;
                if (in >> d && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                    v.number = static_cast<float>(d);
            } else if (a.kind == BrushAttribute::FreeText) {
                v.text = a.defaultText;
                v.isText = true;
            } else {
                v.choice = 0;
                for (std::uint32_t c = 0; c < a.choiceCount(); ++c) {
                    if (a.choices[c].isDefault) {
                        v.choice = static_cast<std::int32_t>(c);
                        break;
                    }
                }
            }
            values.push_back(v);
        }
        all.push_back(values);
    }
    return all;
}

namespace {

// Adds the word to the list unless it is there already.
void noteOnce(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end())
        list.push_back(word);
}

// A header line as a message quotes it: its outer blanks dropped, a long one cut short.
std::string shownLine(const std::string& line) {
    const char* const blanks = " \t\r\v\f";
    const std::size_t begin = line.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return std::string();
    const std::size_t end = line.find_last_not_of(blanks) + 1;
    const std::size_t longest = 40;
    return end - begin > longest ? line.substr(begin, longest) + "..." : line.substr(begin, end - begin);
}

// "\"a\", \"b\" and \"c\"", with at most a few of them named.
std::string listed(const std::vector<std::string>& words) {
    const std::size_t shown = std::min<std::size_t>(words.size(), 5);
    std::string out;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            out += i + 1 == shown && shown == words.size() ? " and " : ", ";
        out += "\"" + words[i] + "\"";
    }
    if (shown < words.size())
        out += " and " + std::to_string(words.size() - shown) + " more";
    return out;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string LevelReadReport::notUnderstood() const {
    std::string out;
    if (!blockListFound)
        out += "- no \"blocks:\" line was found, so no blocks were read\n";
    if (!unknownLines.empty())
        out += "- header lines this editor has no property for were left out: " + listed(unknownLines) + "\n";
    if (!repeatedKeys.empty())
        out += "- header keys given more than once, of which only the first value was read: " +
               listed(repeatedKeys) + "\n";
    if (unknownTypes > 0)
        out += "- " + counted(unknownTypes, "block line", "block lines") +
               " of a type this editor does not know " + (unknownTypes == 1 ? "was" : "were") + " skipped\n";
    if (unreadableBlockLines > 0)
        out += "- " + counted(unreadableBlockLines, "block line", "block lines") +
               " not starting with a block type " + (unreadableBlockLines == 1 ? "was" : "were") +
               " skipped\n";
    if (negativeChoiceLines > 0)
        out += "- " + counted(negativeChoiceLines, "block line", "block lines") +
               " with a negative kind, class, direction or target " +
               (negativeChoiceLines == 1 ? "was" : "were") + " skipped\n";
    if (partlyReadLines > 0)
        out += "- " + counted(partlyReadLines, "block line", "block lines") +
               " held more than the game reads (a fraction, a second word, more values than the block "
               "takes): only what the game reads was kept\n";
    return out;
}

std::size_t parseLevelText(const std::string& text, const BrushSetList& catalogue,
                           std::vector<LevelInfoItem>& header, std::vector<BlockAt>& blocks,
                           LevelReadReport* report) {
    const LevelFile level = LevelFileReader::read(text);
    LevelReadReport read;
    read.blockListFound = level.blockListFound;

    std::vector<std::string> keysRead;
    for (const HeaderEntry& entry : level.header.entries) {
        LevelInfoItem* item = nullptr;
        for (LevelInfoItem& candidate : header)
            if (entry.namesKey && candidate.name == entry.key)
                item = &candidate;
        if (!item) {
            noteOnce(
                read.unknownLines,
                shownLine(entry.namesKey ? entry.key + ": " + entry.value.substr(0, entry.value.find('\n'))
                                         : entry.value));
        } else if (std::find(keysRead.begin(), keysRead.end(), entry.key) != keysRead.end()) {
            noteOnce(read.repeatedKeys, entry.key + ":");
        } else {
            keysRead.push_back(entry.key);
            item->value = entry.value;
        }
    }

    const std::vector<std::vector<AttrValue>> defaults = defaultBlockValues(catalogue);
    blocks.reserve(blocks.size() + level.blocks.size());
    for (const BlockLine& line : level.blocks) {
        // A line of blanks holds nothing to lose; one starting with something else the game builds
        // nothing from, and a block of type 0 made up here would become a real one at the next save.
        if (!line.familyRead) {
            read.unreadableBlockLines += line.leftOver;
            continue;
        }
        // A type the catalogue does not know has no attributes to read and no tab to show it in.
        const BlockFamily* family = line.blockFamily();
        if (!family || static_cast<std::size_t>(line.family) >= defaults.size()) {
            ++read.unknownTypes;
            continue;
        }
        BlockAt block;
        const std::size_t type = static_cast<std::size_t>(line.family);
        if (!readBlock(*family, catalogue.sets[type], line, defaults[type], block)) {
            ++read.negativeChoiceLines;
            continue;
        }
        read.partlyReadLines += line.leftOver;
        blocks.push_back(std::move(block));
    }
    if (report)
        *report = read;
    return read.unknownTypes;
}
