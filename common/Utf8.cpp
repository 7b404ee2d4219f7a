/*
 * Turns UTF-8 text into code points and back. Any byte that starts no valid sequence is taken as
 * the Latin-1 character of its value, so decode never fails. encode writes each code point in the
 * shortest UTF-8 form. repaired first scans the text with the same sequence check, and only when a
 * bad byte appears does it rebuild the whole text through decode and encode.
 */
#include "common/Utf8.h"

namespace Utf8 {

namespace {
// The length of the valid sequence at i (1 to 4) and its code point, or 0 when none starts there.
int sequenceAt(const std::string& text, std::size_t i, char32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // The lead byte fixes the length. A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up
    // starts nothing and returns 0.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is no sequence, so its lead byte falls to the
    // Latin-1 reading.
    if (i + static_cast<std::size_t>(length) > text.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    // Example: 0xC0 0x80 builds 0, below the smallest two-byte value 0x80; it is refused as
    // overlong, and decode then yields U+00C0 and U+0080.
    codePoint = value;
    return length;
}
}  // namespace

std::u32string decode(const std::string& text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const int length = sequenceAt(text, i, codePoint);
        if (length == 0) {
            // Example: a lone 0xE9 from a Latin-1 file becomes U+00E9.
            codePoints += static_cast<char32_t>(static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            codePoints += codePoint;
            i += static_cast<std::size_t>(length);
        }
    }
    return codePoints;
}

// Example: U+00E9 becomes 0xC3 0xA9. Every code point decode yields gets the shortest form, so
// encode(decode(text)) is always valid UTF-8.
std::string encode(const std::u32string& codePoints) {
    std::string text;
    text.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string repaired(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const int length = sequenceAt(text, i, codePoint);
        // A valid prefix decodes and re-encodes to its own bytes, so redoing the whole text
        // changes only the stray bytes.
        if (length == 0)
            return encode(decode(text));
        i += static_cast<std::size_t>(length);
    }
    return text;
}

}  // namespace Utf8
