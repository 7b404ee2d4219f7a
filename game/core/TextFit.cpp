#include "game/core/TextFit.h"

#include <algorithm>

namespace TextFit {

namespace {
// Calls the visitor on every line of the text (the part after a last "\n" included).
template <typename Visit>
void eachLine(const std::string& text, Visit visit) {
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find('\n', start);
        visit(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}
}  // namespace

Extent measure(const std::string& text, const UnitWidth& unitWidth) {
    Extent extent;
    eachLine(text, [&](const std::string& line) {
        ++extent.lines;
        extent.unitWidth = std::max(extent.unitWidth, unitWidth(line));
    });
    return extent;
}

std::string wrap(const std::string& text, float maxWidth, float charHeight, const UnitWidth& unitWidth) {
    const auto tooWide = [&](const std::string& line) { return unitWidth(line) * charHeight > maxWidth; };
    std::string result;
    bool firstLine = true;
    eachLine(text, [&](const std::string& line) {
        if (!firstLine)
            result += '\n';
        firstLine = false;
        std::string current;
        // Adds a piece of the line, the blanks before it given apart: a piece that does not fit
        // after what the line holds starts the next line, without its blanks.
        const auto add = [&](const std::string& blanks, const std::string& word) {
            if (!current.empty() && !word.empty() && tooWide(current + blanks + word)) {
                result += current + '\n';
                current = word;
            } else {
                current += blanks + word;
            }
        };
        std::string::size_type pos = 0;
        while (pos < line.size()) {
            // A word with the blanks before it.
            std::string::size_type wordStart = line.find_first_not_of(' ', pos);
            if (wordStart == std::string::npos)
                wordStart = line.size();
            std::string::size_type wordEnd = line.find(' ', wordStart);
            if (wordEnd == std::string::npos)
                wordEnd = line.size();
            const std::string blanks = line.substr(pos, wordStart - pos);
            const std::string word = line.substr(wordStart, wordEnd - wordStart);
            pos = wordEnd;
            if (!tooWide(word)) {
                add(blanks, word);
                continue;
            }
            // A word too wide for a line of its own (a folder's path) is broken after a "/" where
            // it can be.
            std::string::size_type from = 0;
            for (std::string::size_type slash = word.find('/'); from < word.size();
                 slash = word.find('/', from)) {
                const std::string::size_type end = slash == std::string::npos ? word.size() : slash + 1;
                add(from == 0 ? blanks : "", word.substr(from, end - from));
                from = end;
            }
        }
        result += current;
    });
    return result;
}

Fitted fit(const std::string& text, float maxWidth, float maxHeight, float charHeight, float minCharHeight,
           const UnitWidth& unitWidth) {
    Fitted fitted;
    for (float height = charHeight;; height -= 1) {
        if (height < minCharHeight)
            height = minCharHeight;
        fitted.text = wrap(text, maxWidth, height, unitWidth);
        fitted.charHeight = height;
        const Extent extent = measure(fitted.text, unitWidth);
        fitted.lines = extent.lines;
        fitted.width = extent.unitWidth * height;
        if ((fitted.width <= maxWidth && fitted.lines * height <= maxHeight) || height <= minCharHeight)
            return fitted;
    }
}

}  // namespace TextFit
