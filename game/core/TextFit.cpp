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
    std::string result;
    bool firstLine = true;
    eachLine(text, [&](const std::string& line) {
        if (!firstLine)
            result += '\n';
        firstLine = false;
        std::string current;
        std::string::size_type pos = 0;
        while (pos < line.size()) {
            // A word with the blanks before it.
            std::string::size_type wordStart = line.find_first_not_of(' ', pos);
            if (wordStart == std::string::npos)
                wordStart = line.size();
            std::string::size_type wordEnd = line.find(' ', wordStart);
            if (wordEnd == std::string::npos)
                wordEnd = line.size();
            const std::string piece = line.substr(pos, wordEnd - pos);
            if (!current.empty() && wordStart < wordEnd &&
                unitWidth(current + piece) * charHeight > maxWidth) {
                result += current + '\n';
                current = line.substr(wordStart, wordEnd - wordStart);
            } else {
                current += piece;
            }
            pos = wordEnd;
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
