// Captions are UTF-8; stray bytes read as Latin-1 so that no caption is refused.
#include "common/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Each string ends in a four-byte sequence for a code point outside the Basic Multilingual Plane,
// and the two- and three-byte sequences before it cover the other lengths, so each case exercises
// decoding, encoding and repairing across all sequence lengths.
TEST(Utf8, ValidTextDecodesToItsCodePointsAndStaysAsItIs) {
    const std::string name =
        "For\xC3\xAAt d'\xC3\xA9t\xC3\xA9 \xC3\xA0 No\xC3\xABl \xC5\x93 \xE2\x80\x94 \xE2\x82\xAC "
        "\xF0\x9F\x90\xA6";
    const std::u32string expected = U"Forêt d'été à Noël œ — € \U0001F426";
    EXPECT_EQ(Utf8::decode(name), expected);
    EXPECT_EQ(Utf8::encode(expected), name);
    // Valid UTF-8 comes back from repaired byte for byte, and an empty string stays empty.
    EXPECT_EQ(Utf8::repaired(name), name);
    EXPECT_EQ(Utf8::repaired(""), "");
}

TEST(Utf8, BytesThatStartNoSequenceReadAsLatin1) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string codePoints;
    };
    // A byte that opens no well-formed sequence becomes the code point of equal value: the
    // overlong "\xC0\xAF" decodes to U+00C0 U+00AF rather than a slash.
    const Case cases[] = {
        {"Latin-1 letters", "F\xEAte \xE9t\xE9", U"Fête été"},
        {"cut-off sequence at the end", "ab\xC3", U"ab\u00C3"},
        {"cut-off sequence before a letter", "\xE2\x82x", U"\u00E2\u0082x"},
        {"overlong slash", "\xC0\xAF", U"\u00C0\u00AF"},
        {"surrogate", "\xED\xA0\x80", U"\u00ED\u00A0\u0080"},
        {"past Unicode", "\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},
        {"lone continuation", "\x80z", U"\u0080z"},
        {"invalid lead bytes", "\xF8\xFF", U"\u00F8\u00FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::decode(c.bytes), c.codePoints) << c.name;
        const std::string repaired = Utf8::repaired(c.bytes);
        EXPECT_EQ(Utf8::decode(repaired), c.codePoints) << c.name;
        // Repaired text decodes to the same code points as the raw bytes, and repairing it again
        // changes nothing.
        EXPECT_EQ(Utf8::repaired(repaired), repaired) << c.name;
    }
}

}  // namespace
