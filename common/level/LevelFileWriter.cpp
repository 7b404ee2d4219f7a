#include "common/level/LevelFileWriter.h"

#include "common/BlockFamilies.h"

#include <algorithm>
#include <cstdint>

namespace {
// A header value as its line holds it. The reader drops the blanks before a value, so they are
// not written either: a value read back then writes to the same bytes again (a leading CR would
// otherwise turn into a blank on one save and vanish on the next).
std::string headerValue(const std::string& value) {
    std::string line = LevelFileWriter::singleLine(value);
    line.erase(0, line.find_first_not_of(' '));
    return line;
}

// Numbers before the values are written unsigned, as a cell never is negative.
std::string unsignedNumber(int n) {
    return std::to_string(static_cast<std::uint32_t>(n));
}
}  // namespace

std::string LevelFileWriter::blockLine(const BlockLine& block) {
    std::string out = unsignedNumber(block.family) + ' ' + unsignedNumber(block.column) + ' ' +
                      unsignedNumber(block.row) + ' ';
    const BlockFamily* family = BlockFamily::find(block.family);
    if (!family)
        return out + std::to_string(block.classNumber()) + " \n";
    std::size_t whole = 0;
    for (const BlockColumn& column : family->columns) {
        if (column.isWhole())
            out += std::to_string(block.whole(whole++));
        else
            out += singleLine(block.word) + '\0';
        out += ' ';
    }
    return out + '\n';
}

std::string LevelFileWriter::blockListText(const std::vector<BlockLine>& blocks) {
    std::string out = "blocks:\n";
    for (const BlockLine& block : blocks)
        if (block.familyRead && block.family >= 0)
            out += std::string(static_cast<std::size_t>(std::max(0, block.emptyLinesBefore)), '\n') +
                   blockLine(block);
    return out;
}

std::string LevelFileWriter::text(const LevelFile& level) {
    std::string out;
    for (const HeaderEntry& entry : level.header.entries) {
        if (!entry.namesKey)
            continue;
        if (LevelHeader::isMultiline(entry.key)) {
            const std::string value = lines(entry.value);
            out += entry.key + ": " + std::to_string(lineBreaks(value)) + '\n' + value + '\n';
        } else {
            out += entry.key + ": " + headerValue(entry.value) + '\n';
        }
    }
    out += '\n';
    return out + blockListText(level.blocks) +
           std::string(static_cast<std::size_t>(std::max(0, level.emptyLinesAtEnd)), '\n');
}

std::string LevelFileWriter::singleLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

std::string LevelFileWriter::lines(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r') {
            if (i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += '\n';
            continue;
        }
        out += value[i];
    }
    return out;
}

std::size_t LevelFileWriter::lineBreaks(const std::string& value) {
    std::size_t n = 0;
    for (char c : value)
        n += c == '\n';
    return n;
}
