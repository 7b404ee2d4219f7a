#include "game/core/TextFit.h"

#include <gtest/gtest.h>

namespace {

// Every character half as wide as it is high.
float halfWide(const std::string& line) {
    return 0.5f * static_cast<float>(line.size());
}

TEST(TextFit, WrapsBetweenWordsAndKeepsGivenLineBreaks) {
    struct Case {
        const char* text;
        float maxWidth;
        const char* wrapped;
    };
    const Case cases[] = {
        {"short", 100, "short"},
        {"one two three", 45, "one two\nthree"},  // 7 characters = 35 px
        {"one two\nthree four five", 45, "one two\nthree\nfour five"},
        {"unbreakable-word next", 20, "unbreakable-word\nnext"},  // a long word keeps its own line
        // A path too wide for a line breaks after a "/" where it can.
        {"in \"/home/ann/.local/share/x/\" a", 60, "in \"/home/\nann/.local/\nshare/x/\" a"},
        {"a  b", 100, "a  b"},  // blanks inside a line stay
        {"", 10, ""},
        {"end\n", 100, "end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextFit::wrap(c.text, c.maxWidth, 10, halfWide), c.wrapped);
    }
}

TEST(TextFit, ShrinksUntilTheLinesFitTheBox) {
    // Fits as it is.
    TextFit::Fitted f = TextFit::fit("Best Time: 59 seconds", 400, 40, 30, 10, halfWide);
    EXPECT_EQ(f.charHeight, 30);
    EXPECT_EQ(f.lines, 1);
    // A single word too wide for the box at 30: it shrinks to 20 (20 characters x 10 px = 200 px).
    f = TextFit::fit("abcdefghijklmnopqrst", 200, 40, 30, 10, halfWide);
    EXPECT_EQ(f.charHeight, 20);
    EXPECT_EQ(f.width, 200);
    // Four given lines into a box 60 high: 15 px each.
    f = TextFit::fit("a\nb\nc\nd", 100, 60, 24, 10, halfWide);
    EXPECT_EQ(f.charHeight, 15);
    EXPECT_EQ(f.lines, 4);
    EXPECT_LE(f.lines * f.charHeight, 60);
    // Nothing fits: the smallest height, wrapped.
    f = TextFit::fit("abcdefghij abcdefghij", 10, 10, 24, 12, halfWide);
    EXPECT_EQ(f.charHeight, 12);
    EXPECT_EQ(f.text, "abcdefghij\nabcdefghij");
}

}  // namespace
