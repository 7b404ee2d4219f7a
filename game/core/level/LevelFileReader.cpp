#include "game/core/level/LevelFileReader.h"

#include "game/core/TextLines.h"

#include <cctype>
#include <climits>

namespace {
using TextLines::isBlank;

// Reads whole numbers the way a text stream reads a long long: blanks skipped, optional sign,
// digits, and the number ends at the first other character. Once one read fails every later read
// fails, so a value such as 3.5 yields 3 and leaves the rest of the line unread. A number beyond
// the long long range reads as the nearest bound and stops the line after it, as a stream does.
// The editor reads its level files the same way, so both programs see the same numbers.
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

// First blank-separated word of a line ("" when it has none) and the position just after it.
std::string firstWord(const std::string& line, size_t* end = nullptr) {
    std::string::size_type b = 0, e = 0;
    if (!TextLines::firstWord(line, b, e))
        b = e = line.size();
    if (end)
        *end = e;
    return line.substr(b, e - b);
}
}  // namespace

BlockLine LevelFileReader::parseBlockLine(const std::string& line) {
    BlockLine b;
    NumberCursor c(line);
    const long long low = -MaxWholeValue, high = MaxWholeValue;
    if (!c.readInt(b.kind, low, high) || !c.readInt(b.column, 0, MaxCell) || !c.readInt(b.row, 0, MaxCell) ||
        !c.readInt(b.objectClass, low, high))
        return b;
    switch (b.kind) {
        case 1:  // creature: direction, value E
        case 3:  // sign: text id, value E
            if (c.readInt(b.first, low, high))
                c.readInt(b.second, low, high);
            break;
        case 4:  // trigger: target, music name
            if (c.readInt(b.first, low, high))
                c.readWord(b.word);
            break;
        default: break;
    }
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

bool LevelFileReader::skipDescription(std::istream& in, const std::string& line) {
    size_t end = 0;
    if (firstWord(line, &end) != "levelDescription:")
        return false;
    std::string skipped;
    for (long long n = descriptionLines(line.substr(end)); n > 0 && TextLines::next(in, skipped); --n) {
    }
    return true;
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

std::vector<BlockLine> LevelFileReader::readBlocks(std::istream& in, bool* foundBlocks) {
    std::vector<BlockLine> blocks;
    std::string line;
    bool found = false;
    TextLines::skipBom(in);
    while (!found && TextLines::next(in, line))
        if (!skipDescription(in, line))
            found = isBlockListStart(line);
    if (foundBlocks)
        *foundBlocks = found;
    if (!found)
        return blocks;
    while (TextLines::next(in, line))
        if (!line.empty())
            blocks.push_back(parseBlockLine(line));
    return blocks;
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
