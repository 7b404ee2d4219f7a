/*
 * Checks header items and block values against how the game's readers take them, giving an English
 * reason or an empty string. The header check picks its rule by key and kind, and the block-value
 * check by the value's form. The level check walks the header, then the blocks in list order, and
 * stops at the first problem. It names a block with the catalogue's type and attribute names when
 * the type index is in range.
 */
#include "editor/document/LevelValueCheck.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "editor/document/LevelFile.h"
#include "common/TextLines.h"
#include "common/level/LevelFileReader.h"

namespace {

using TextLines::isBlank;  // the blanks that end a word for the game's readers

// An all-blank text trims to an empty string, which both number checks then refuse because nothing
// can be read from it.
std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool hasBlank(const std::string& text) {
    for (char c : text)
        if (isBlank(c))
            return true;
    return false;
}

// True when a text stream reads the whole text as one value of type T.
template <typename T>
bool readsWhole(const std::string& text, T& value) {
    std::istringstream in(text);
    // The classic locale keeps a user locale's separators, such as a decimal comma, out of the
    // reading.
    in.imbue(std::locale::classic());
    if (!(in >> value))
        return false;
    in >> std::ws;
    // Trailing blanks are allowed, but anything else left over refuses the text: "1.5" read as a
    // long long stops at '.', so the stream is not at its end.
    return in.eof();
}

// Header keys whose value the game takes as one word, and those it reads as a whole number.
bool isWordKey(const std::string& name) {
    return name == LevelKey::Music || name == LevelKey::Environment || name == LevelKey::Movie;
}
bool isWholeKey(const std::string& name) {
    return name == LevelKey::Rain;
}

// Numbers on a block line are read as whole numbers within the game's bound; the writer gives
// plain digits only below it (1000000 is written 1e+06).
constexpr float kBlockNumberLimit = static_cast<float>(LevelFileReader::MaxWholeValue);

}  // namespace

std::string headerValueProblem(const LevelInfoItem& item) {
    if (item.kind == LevelInfoItem::Multiline)
        return "";
    const std::string value = trimmed(item.value);
    // The whole-number key is tested before the kind, so even an item of this key marked Numeric
    // refuses "2.5".
    if (isWholeKey(item.name)) {
        long long whole = 0;
        if (!readsWhole(value, whole) || whole < std::numeric_limits<int>::min() ||
            whole > std::numeric_limits<int>::max())
            return "must be a whole number";
        return "";
    }
    if (item.kind == LevelInfoItem::Numeric) {
        double number = 0;
        // A text such as "1e39" reads as a finite double but lies past the float range, so it is
        // refused.
        if (!readsWhole(value, number) || !std::isfinite(number) ||
            std::fabs(number) > std::numeric_limits<float>::max())
            return "must be a number";
        return "";
    }
    // Only the listed word keys must be one word; any other Plain item may hold blanks.
    if (isWordKey(item.name) && hasBlank(value))
        return "must be one word without blanks";
    return "";
}

std::string blockValueProblem(const AttrValue& value) {
    // Any chosen index of 0 or more passes without its number or text being looked at; -1 and -2
    // fall through to those checks.
    if (value.choice >= 0)
        return "";
    if (value.isText) {
        if (hasBlank(value.text) || value.text.find('\0') != std::string::npos)
            return "must be one word without blanks";
        return "";
    }
    const float n = value.number;
    // Fractions such as 1.5 fail the trunc test, and the bound is strict: a magnitude equal to the
    // limit is refused too.
    if (!std::isfinite(n) || n != std::trunc(n) || std::fabs(n) >= kBlockNumberLimit)
        return "must be a whole number between -999999 and 999999";
    return "";
}

std::string levelValueProblem(const std::vector<LevelInfoItem>& header, const BrushSetList& catalogue,
                              const BlockList& blocks) {
    for (const LevelInfoItem& item : header) {
        const std::string problem = headerValueProblem(item);
        if (!problem.empty())
            return "the level property \"" + item.name + "\" " + problem + ", not \"" + item.value + "\".";
    }
    for (const BlockRecord& record : blocks) {
        // The game would put such a block in its last column or row instead.
        constexpr std::int32_t last = LevelFileReader::MaxCell;
        // A block's cell is checked before its values, so a misplaced block is reported even when
        // all its values pass.
        if (record.gx < 0 || record.gy < 0 || record.gx > last || record.gy > last)
            return "a block at column " + std::to_string(record.gx) + ", row " + std::to_string(record.gy) +
                   " lies beyond column or row " + std::to_string(last) + ", the last the game reads.";
        for (std::size_t a = 0; a < record.values().size(); ++a) {
            const AttrValue& value = record.values()[a];
            const std::string problem = blockValueProblem(value);
            if (problem.empty())
                continue;
            // Outside the catalogue the message falls back to "type N" and a 1-based attribute
            // number, e.g. "3" for index 2.
            std::string type = "type " + std::to_string(record.type), attribute = std::to_string(a + 1);
            if (record.type >= 0 && static_cast<std::uint32_t>(record.type) < catalogue.count()) {
                const BrushSet& set = catalogue.at(static_cast<std::uint32_t>(record.type));
                type = set.name;
                // A set with fewer attributes than the record keeps the set's name but the
                // numbered attribute.
                if (a < set.attributes.size())
                    attribute = set.attributes[a].name;
            }
            // Chosen values never get here, since they pass the value check, so the shown text is
            // the free text or the formatted number.
            const std::string shown = value.isText ? value.text : formatNumber(value.number);
            return "\"" + attribute + "\" of the " + type + " block at column " + std::to_string(record.gx) +
                   ", row " + std::to_string(record.gy) + " " + problem + ", not \"" + shown + "\".";
        }
    }
    return "";
}
