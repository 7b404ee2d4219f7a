#include "game/core/TextTable.h"

#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

TextTable::TextTable(const std::string& path) {
    load(path);
}

namespace {
// The id is the first word read as a decimal integer: optional sign, digits up to the first other
// character; a word that does not begin with a number gives 0. Out-of-range ids are clamped.
int parseId(const std::string& word) {
    errno = 0;
    long value = std::strtol(word.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

void TextTable::load(const std::string& path) {
    std::string bytes;
    if (!RegularFile::readWhole(path, bytes))
        throw FileError(path, "File \"" + path + "\" couldn't be opened.");
    std::istringstream file(bytes);
    texts.clear();
    TextLines::skipBom(file);

    std::string line;
    while (TextLines::next(file, line)) {
        std::string::size_type begin = 0, end = 0;
        // Empty lines and lines of blanks only hold no entry.
        if (!TextLines::firstWord(line, begin, end))
            continue;
        const int id = parseId(line.substr(begin, end - begin));
        // The text starts one character (the separating blank) after the id; an id alone on its
        // line has an empty text.
        std::string text = end + 1 <= line.size() ? line.substr(end + 1) : std::string();
        std::replace(text.begin(), text.end(), '|', '\n');
        texts[id] = text;
    }
}

std::string TextTable::getText(int id) const {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
}
