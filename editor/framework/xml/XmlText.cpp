// Whitespace normalising, attribute text and entity decoding of the XML reader.
#include "editor/framework/xml/Xml.h"

#include <ostream>

namespace xml {

// The single entity table that Attribute::decode reads; its constructor fills it through init.
const CharReplace charReplace;

// Document::load subtracts entry i % 13 from byte i of a file whose path holds ".odx".
const std::uint8_t scrambleKey[13] = {0x5B, 0x17, 0xC3, 0x2E, 0x91, 0x04, 0x6D,
                                      0xE8, 0x39, 0xA2, 0x7F, 0x13, 0xD6};

// ---- whitespace ----

namespace {

// Removes the blanks that directly follow each occurrence of `mark`. The next search starts
// k + 1 characters past the end of the mark, k being the number of blanks removed.
void dropBlanksAfter(std::string& text, const std::string& mark) {
    std::size_t from = 0;
    for (;;) {
        std::size_t p = text.find(mark, from);
        if (p == std::string::npos)
            return;
        std::size_t start = p + mark.size();
        std::size_t k = 0;
        while (start + k < text.size() && text[start + k] == ' ')
            ++k;
        text.erase(start, k);
        from = p + k + mark.size() + 1;
        // Once the next search would start at or past the end, nothing is left to scan.
        if (from >= text.size())
            return;
    }
}

// Removes the blanks directly before each '>', e.g. "<a  >" becomes "<a>". It walks from the last
// '>' back to the first, so an erase never shifts a position still to be visited.
void dropBlanksBeforeClose(std::string& text) {
    if (text.empty())
        return;
    std::size_t p = text.rfind('>');
    while (p != std::string::npos) {
        std::size_t j = p;
        while (j > 0 && text[j - 1] == ' ')
            --j;
        text.erase(j, p - j);
        // With nothing before the '>', there is nothing left to search, and j - 1 would wrap
        // around.
        if (j == 0)
            return;
        // After the erase, this '>' sits at j, so the search resumes just before it.
        p = text.rfind('>', j - 1);
    }
}

}  // namespace

// Drops every LF, plus every blank that is first, last or followed by another blank, so a run of
// blanks shrinks to its last one: "a   b\n" becomes "a b". Tabs and CRs are kept.
void normalizeWhitespace(std::string& text, std::uint8_t mode) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\n')
            continue;
        if (c == ' ' && (i == 0 || i + 1 == n || text[i + 1] == ' '))
            continue;
        out += c;
    }
    text.swap(out);
    // Mode 1 also trims blanks inside tags. The "</" pass comes last because "</ a>" has no blank
    // directly after its '<'.
    if (mode != 1)
        return;
    dropBlanksAfter(text, "<");
    dropBlanksBeforeClose(text);
    dropBlanksAfter(text, "</");
}

std::string indentation(int depth) {
    return std::string(depth > 0 ? 2 * depth : 0, ' ');
}

// ---- attributes ----

Attribute::Attribute(const std::string& n, const std::string& v, const std::string& p)
    : name(n), prefix(p), value(v) {}

Attribute Attribute::make(const std::string& n, const std::string& v, const std::string& p) {
    return Attribute(n, v, p);
}

std::string Attribute::decode(const std::string& text) {
    return charReplace.decode(text);
}

std::ostream& operator<<(std::ostream& out, const Attribute& a) {
    if (!a.prefix.empty())
        out << a.prefix << ':';
    return out << a.name << "=\"" << a.value << '"';
}

// Leaves the attribute untouched when the text is empty, has no '=', or has fewer than two quotes
// after the '='. For a:b="x", value is x, prefix a and name b.
void parseAttribute(Attribute& attribute, const std::string& text) {
    if (text.empty())
        return;
    std::size_t eq = text.find('=');
    if (eq == std::string::npos)
        return;
    std::size_t first = text.find('"', eq);
    std::size_t last = text.rfind('"');
    if (first == std::string::npos || last == std::string::npos || first >= last)
        return;
    attribute.value = text.substr(first + 1, last - first - 1);
    // The "=" is expected right before the opening quote.
    attribute.name = text.substr(0, first - 1);
    std::size_t colon = attribute.name.find(':');
    if (colon != std::string::npos) {
        attribute.prefix = attribute.name.substr(0, colon);
        attribute.name = attribute.name.substr(colon + 1);
    }
    // Clears stray blanks, such as the one left before a name taken from " a=".
    normalizeWhitespace(attribute.name, 1);
    normalizeWhitespace(attribute.prefix, 1);
}

// ---- entities ----

CharReplace::CharReplace() {
    CharReplace::init();
}

void CharReplace::init() {
    entries = {
        {"&quot;", "\""}, {"&apos;", "'"},    {"&amp;", "&"},      {"&gt;", ">"},     {"&lt;", "<"},
        {"&nbsp;", " "},  {"&copy;", "\xA9"}, {"&trade;", "\x99"}, {"&reg;", "\xAE"},
    };
}

// Named entities are replaced first, then numeric ones.
std::string CharReplace::decode(std::string text) const {
    // Every replacement is shorter than its entity, so each loop ends.
    for (const auto& entry : entries) {
        std::size_t p;
        while ((p = text.find(entry.first)) != std::string::npos)
            text.replace(p, entry.first.size(), entry.second);
    }
    for (;;) {
        std::size_t amp = text.find("&#");
        if (amp == std::string::npos)
            break;
        std::size_t semi = text.find(';', amp);
        // A reference with no ';' within 7 characters of its "&#" ends the loop, and later
        // references stay as they are.
        if (semi == std::string::npos || semi - amp > 7)
            break;
        std::size_t i = amp + 2;
        unsigned base = 10;
        // "&#x41;" is read in base 16: the number is 0x41, i.e. 65, and the reference becomes the
        // single character 65.
        if (i < semi && text[i] == 'x') {
            base = 16;
            ++i;
        }
        unsigned number = 0;
        for (; i < semi; ++i) {
            char c = text[i];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                break;
            number = number * base + digit;
        }
        // The whole reference becomes one byte, the number modulo 256; digits after the first
        // non-digit are dropped with it.
        text.replace(amp, semi - amp + 1, 1, static_cast<char>(number % 256));
    }
    return text;
}

}  // namespace xml
