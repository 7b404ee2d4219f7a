/*
 * Character tests for the typed-input boxes, and a cleanup that flattens text onto one line.
 */
#include "editor/ui/InputFilters.h"

bool numberCharRejected(unsigned character) {
    if (character >= '0' && character <= '9')
        return false;
    switch (character) {
        case 8:
        case '%':
        case '\'':
        case '-':
        case '.': return false;
        default: return true;
    }
}

bool isLineBreak(unsigned character) {
    return character == '\r' || character == '\n';
}

std::string withoutLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skipping the CR of a CR LF pair makes the pair a single blank: "a\r\nb" becomes "a b",
        // while "a\n\nb" keeps two blanks.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;  // the LF that follows ends this break
        out += isLineBreak(static_cast<unsigned char>(c)) ? ' ' : c;
    }
    return out;
}
