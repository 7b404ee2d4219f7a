#include "common/level/LevelFileReader.h"

#include "common/BlockFamilies.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"

#include <cctype>
#include <climits>
#include <sstream>
#include <utility>

namespace {
using TextLines::isBlank;

// Reads whole numbers the way a text stream reads a long long: blanks skipped, optional sign,
// digits, and the number ends at the first other character. Once one read fails every later read
// fails, so a value such as 3.5 yields 3 and leaves the rest of the line unread. A number beyond
// the long long range reads as the nearest bound and stops the line after it, as a stream does.
// Every reader of levels reads through here, so all of them see the same numbers.
class NumberCursor {
public:
    explicit NumberCursor(const std::string& text) : text_(text) {}

    bool readWhole(long long& out) {
        if (failed_)
            return false;
        skipBlanks();
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
            negative = text_[p++] == '-';
        const size_t digits = p;
        unsigned long long magnitude = 0;
        bool overflow = false;
        const unsigned long long limit =
            negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
            const unsigned digit = static_cast<unsigned>(text_[p] - '0');
            if (!overflow && magnitude > (limit - digit) / 10)
                overflow = true;
            if (!overflow)
                magnitude = magnitude * 10 + digit;
            ++p;
        }
        if (p == digits)
            return fail();
        pos_ = p;
        if (overflow) {
            out = negative ? LLONG_MIN : LLONG_MAX;
            failed_ = true;
            return true;
        }
        out = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
        return true;
    }

    // A whole number kept within [low, high]; false (out untouched) when none could be read.
    bool readInt(int& out, long long low, long long high) {
        long long value = 0;
        if (!readWhole(value))
            return false;
        out = static_cast<int>(value < low ? low : value > high ? high : value);
        return true;
    }

    // One word ended by a blank, a tab or a NUL byte (the editor ends its text values with NUL).
    bool readWord(std::string& out) {
        if (failed_)
            return false;
        skipBlanks();
        size_t start = pos_;
        while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '\0')
            ++pos_;
        if (pos_ == start)
            return fail();
        out = text_.substr(start, pos_ - start);
        return true;
    }

    // Whether anything but blanks and NUL bytes is left after what was read: once a read failed,
    // the text from where it failed.
    bool holdsMore() const {
        for (size_t p = pos_; p < text_.size(); ++p)
            if (!isBlank(text_[p]) && text_[p] != '\0')
                return true;
        return false;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
    }
    bool fail() {
        failed_ = true;
        return false;
    }

    const std::string& text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// First blank-separated word of a line ("" when it has none).
std::string firstWord(const std::string& line) {
    std::string::size_type b = 0, e = 0;
    if (!TextLines::firstWord(line, b, e))
        return std::string();
    return line.substr(b, e - b);
}

// One header line into its entry; a description takes its lines from the stream.
void readHeaderLine(std::istream& in, const std::string& line, std::vector<HeaderEntry>& entries) {
    std::string::size_type begin = 0, end = 0;
    if (!TextLines::firstWord(line, begin, end))
        return;
    HeaderEntry entry;
    if (line[end - 1] != ':') {
        entry.namesKey = false;
        entry.value = line;
        entries.push_back(std::move(entry));
        return;
    }
    entry.key = line.substr(begin, end - 1 - begin);
    const std::string rest = line.substr(end);
    if (LevelHeader::isMultiline(entry.key)) {
        // The lines taken are bounded by the file's end, whatever the count says.
        const long long count = LevelFileReader::descriptionLines(rest);
        std::string next;
        for (long long n = 0; n < count && TextLines::next(in, next); ++n) {
            if (n > 0)
                entry.value += '\n';
            entry.value += next;
        }
    } else {
        const std::string::size_type first = rest.find_first_not_of(' ');
        if (first != std::string::npos)
            entry.value = rest.substr(first);
    }
    entries.push_back(std::move(entry));
}

void readLevel(std::istream& in, LevelFile& level, bool headerOnly) {
    std::string line;
    TextLines::skipBom(in);
    while (TextLines::next(in, line)) {
        if (LevelFileReader::isBlockListStart(line)) {
            level.blockListFound = true;
            break;
        }
        readHeaderLine(in, line, level.header.entries);
    }
    if (headerOnly || !level.blockListFound)
        return;
    int emptyLines = 0;
    while (TextLines::next(in, line)) {
        if (line.empty()) {
            ++emptyLines;
            continue;
        }
        level.blocks.push_back(LevelFileReader::parseBlockLine(line));
        level.blocks.back().emptyLinesBefore = emptyLines;
        emptyLines = 0;
    }
    level.emptyLinesAtEnd = emptyLines;
}
}  // namespace

BlockLine LevelFileReader::parseBlockLine(const std::string& line) {
    BlockLine b;
    NumberCursor c(line);
    const long long low = -MaxWholeValue, high = MaxWholeValue;
    b.familyRead = c.readInt(b.family, low, high);
    if (b.familyRead && c.readInt(b.column, 0, MaxCell) && c.readInt(b.row, 0, MaxCell)) {
        const BlockFamily* family = BlockFamily::find(b.family);
        // A line of no family is read up to its class, which is all the game ever took from it.
        static const std::vector<BlockColumn> classOnly = {{"class", BlockColumn::Holds::Class}};
        std::size_t whole = 0;
        for (const BlockColumn& column : family ? family->columns : classOnly) {
            bool read = false;
            if (column.isWhole()) {
                int value = 0;
                read = c.readInt(value, low, high);
                if (read)
                    b.setWhole(whole, value);
                ++whole;
            } else {
                read = c.readWord(b.word);
            }
            if (!read)
                break;
        }
    }
    b.leftOver = c.holdsMore();
    return b;
}

long long LevelFileReader::descriptionLines(const std::string& rest) {
    long long count = 0;
    NumberCursor(rest).readWhole(count);
    if (count < 0)
        return 0;
    return count == LLONG_MAX ? LLONG_MAX : count + 1;
}

bool LevelFileReader::isBlockListStart(const std::string& line) {
    return line == "blocks:";
}

int LevelFileReader::leadingWholeValue(const std::string& text) {
    int value = 0;
    NumberCursor(text).readInt(value, -MaxWholeValue, MaxWholeValue);
    return value;
}

int LevelFileReader::wholeValue(float value) {
    if (!(value == value))
        return 0;
    if (value >= static_cast<float>(MaxWholeValue))
        return MaxWholeValue;
    if (value <= -static_cast<float>(MaxWholeValue))
        return -MaxWholeValue;
    return static_cast<int>(value);
}

LevelFile LevelFileReader::read(std::istream& in) {
    LevelFile level;
    readLevel(in, level, false);
    return level;
}

LevelFile LevelFileReader::read(const std::string& text) {
    std::istringstream in(text);
    return read(in);
}

LevelHeader LevelFileReader::readHeader(std::istream& in) {
    LevelFile level;
    readLevel(in, level, true);
    return std::move(level.header);
}

LevelFile LevelFileReader::readFile(const std::string& path) {
    RegularFile::Stream file(path);
    if (file.isTooLarge())
        throw FileError(path, RegularFile::tooLargeMessage(path));
    if (!file.isOpen())
        throw FileError(path, "Config file \"" + path + "\" could not be opened.");
    return read(file);
}

std::vector<std::string> LevelFileReader::readMapList(std::istream& in) {
    std::vector<std::string> entries;
    std::string line;
    TextLines::skipBom(in);
    while (TextLines::next(in, line)) {
        std::string word = firstWord(line);
        if (!word.empty())
            entries.push_back(word);
    }
    return entries;
}

bool LevelFileReader::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() > 1 && name[1] == ':')  // a drive letter, as written on Windows
        return false;
    return name.find("..") == std::string::npos;
}
