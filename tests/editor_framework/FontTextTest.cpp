// Bitmap font metrics and layout, and the text entity with its typewriter reveal.
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CFont.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"

namespace {

class FontTextTest : public FrameworkTest {
protected:
    // A font with the given header and glyph lines.
    CFont& font(const std::string& header, const std::string& glyphLines) {
        // Every call rewrites font.txt, so each font() loads whatever header and glyphs it was
        // just given.
        const std::string path = writeText("font.txt", header + "\n" + glyphLines);
        return *CWorld::instance()->loadFont(path);
    }
    // Two glyphs on the generated sheet: A 13 wide, B 10 wide and drawn 2 pixels lower.
    CFont& standard() { return font("images/font3.png 6 32", "A 0 0 13 20 0 0\nB 13 0 10 20 0 2\n"); }
};

// Runs draw once per frame at the given time step; returns what is shown after each frame.
std::vector<std::string> reveal(CText& t, int frames, float step = 1.0f) {
    // draw advances the reveal by this global step, so the step sets the pace of each frame.
    CEngineState::instance()->timeStep = step;
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
        t.draw();
        shown.push_back(t.getLine(0));
    }
    return shown;
}

}  // namespace

// The header is "image space line", where 0 selects the defaults 6 and 32 and negative values are
// kept.
TEST_F(FontTextTest, FontFileHeaderAndGlyphLines) {
    struct Case {
        std::string header;
        int space, line;
    } cases[] = {{"sheet.png 0 0", 6, 32}, {"sheet.png -2 10", -2, 10}, {"sheet.png 5 20", 5, 20}};
    for (const Case& c : cases) {
        CFont& f = font(c.header, "");
        EXPECT_EQ(f.spaceWidth, c.space);
        EXPECT_EQ(f.lineHeight, c.line);
    }
    // Each glyph is named by the first character of its line, followed by x, y, width, height,
    // xOffset and yOffset. A repeated character replaces the earlier glyph.
    CFont& f = font("sheet.png 5 20", "A 0 0 12 18 0 2\nA 1 2 3 4 5 6\n\r\nC 7 8\nDx 1 zz 3\n");
    ASSERT_EQ(f.glyphs.size(), 4u);
    EXPECT_EQ(f.findGlyph('A')->x, 1u);  // the later line wins
    const CFontGlyph* c = f.findGlyph('C');
    EXPECT_EQ(c->x, 7u);
    EXPECT_EQ(c->y, 8u);
    EXPECT_EQ(c->width, 0u);
    EXPECT_EQ(c->yOffset, 0);
    const CFontGlyph* d = f.findGlyph('D');  // numbers after an unreadable one are 0
    EXPECT_EQ(d->x, 1u);
    EXPECT_EQ(d->height, 0u);

    // An unreadable header number refuses the file's glyphs, and the space width stays at its
    // default of 6.
    CFont& broken = font("sheet.png wide 20", "A 0 0 12 18 0 2\n");
    EXPECT_TRUE(broken.glyphs.empty());
    EXPECT_EQ(broken.spaceWidth, 6);
}

// Widths add the glyph widths (A 13 + B 10 = 23), and each blank adds 6. Height counts only
// newlines at 32 each, scaled and truncated, so one-line text measures 0.
TEST_F(FontTextTest, WidthAndHeight) {
    CFont& f = standard();
    struct Case {
        std::string text;
        float scale;
        int width, height;
    } cases[] = {
        {"", 1, 0, 0},          {"AB", 1, 23, 0},
        {"A B", 1, 29, 0},      {"AB  ", 1, 23, 0},  // trailing blanks count for nothing
        {"A?B", 1, 23, 0},                           // no glyph: no advance
        {"AB\nA\n", 1, 23, 64}, {"A", 0.5f, 6, 0},   // 13 * 0.5 truncated
        {"\n", 0.5f, 0, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.textWidth(c.text, c.scale), c.width) << c.text;
        EXPECT_EQ(f.textHeight(c.text, c.scale), c.height) << c.text;
    }
}

// The first line sits at y 0 and runs up to -20, and each further line starts 32 higher. Texture v
// runs from 0 down to minus the glyph height over the sheet height.
TEST_F(FontTextTest, LayoutStacksLinesUpwardsAndHandlesTabs) {
    CFont& f = standard();
    ASSERT_NE(f.image, nullptr);
    const float W = static_cast<float>(f.image->getWidth());
    const float H = static_cast<float>(f.image->getHeight());

    auto quads = f.layout("A\nB", 1);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].left, 0.0f);
    EXPECT_EQ(quads[0].bottom, 0.0f);
    EXPECT_EQ(quads[0].top, -20.0f);
    EXPECT_EQ(quads[1].left, 0.0f);
    EXPECT_EQ(quads[1].bottom, -32.0f + 2.0f);  // one line higher, then its own offset
    EXPECT_FLOAT_EQ(quads[1].u0, 13.0f / W);
    EXPECT_FLOAT_EQ(quads[1].vTop, 0.0f);
    EXPECT_FLOAT_EQ(quads[1].vBottom, -20.0f / H);

    // Tabs go to multiples of 16 space widths. A tab at 0 stays at 0, while after "AAA" (39) the
    // next stop is 96.
    EXPECT_EQ(f.layout("\tA", 1)[0].left, 0.0f);
    EXPECT_EQ(f.layout("AAA\tA", 1)[3].left, 16.0f * 6);
    EXPECT_TRUE(f.layout("", 1).empty());
}

// The generated editor font must load without reports and carry the digits, point and minus.
TEST_F(FontTextTest, GeneratedEditorFontLoads) {
    CFont* f = CWorld::instance()->loadFont(std::string(KORV_BINARY_DIR) + "/bin/font3.txt");
    ASSERT_NE(f->image, nullptr);
    EXPECT_TRUE(f->image->isLoaded());
    EXPECT_EQ(f->glyphs.size(), 94u);
    for (char c : std::string("0123456789.-"))
        EXPECT_NE(f->findGlyph(c), nullptr) << c;
    EXPECT_GT(f->textWidth("42", 1), 0);
    EXPECT_TRUE(messages().empty());
}

// Without an image, widths are 0 while heights still count lines at the default 32. drawText must
// simply return.
TEST_F(FontTextTest, MissingFontIsReportedOnceAndDrawsNothing) {
    CFont* f = CWorld::instance()->loadFont(scratch("absent.txt"));
    EXPECT_EQ(messages(), std::vector<std::string>{"Couldn't open font file."});
    EXPECT_EQ(f->image, nullptr);
    EXPECT_EQ(f->textWidth("AB", 1), 0);
    EXPECT_EQ(f->textHeight("A\nB\n", 1), 64);
    f->drawText("AB", 0, 0, 1);
}

// Numbers no glyph sheet can hold refuse the file, reported with its name, as if it were missing;
// a font within the bounds measures without overflow even at extreme scales.
TEST_F(FontTextTest, OutOfRangeFontIsRefusedWhole) {
    // A negative width, a width past 32 bits or a y of 70000 each refuse the whole file, including
    // the valid B line. The image is dropped and the space width returns to 6.
    for (const char* glyph : {"A 0 0 -1 18 0 2", "A 0 0 4294967295 18 0 2", "A 0 70000 12 18 0 0"}) {
        CFont& f = font("sheet.png 5 20", std::string("B 0 0 12 18 0 0\n") + glyph + "\n");
        EXPECT_TRUE(f.glyphs.empty()) << glyph;
        EXPECT_EQ(f.image, nullptr) << glyph;
        EXPECT_EQ(f.spaceWidth, 6) << glyph;
    }
    // A line height of INT32_MIN in the header is refused the same way, making the fourth report.
    CFont& metrics = font("sheet.png 5 -2147483648", "A 0 0 12 18 0 0\n");
    EXPECT_TRUE(metrics.glyphs.empty());
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_NE(messages()[0].find("font.txt"), std::string::npos) << messages()[0];

    // At the largest accepted values the measurements saturate instead of wrapping. For example,
    // 40000 × 65535 exceeds INT32_MAX, and two lines at scale -1e9 clamp to INT32_MIN.
    CFont& wide = font("sheet.png 65535 65535", "W 0 0 65535 65535 0 0\n");
    ASSERT_EQ(wide.glyphs.size(), 1u);
    EXPECT_EQ(wide.textWidth("WWWW", 1e6f), INT32_MAX);
    EXPECT_EQ(wide.textHeight("\n\n", -1e9f), INT32_MIN);
    EXPECT_EQ(wide.textWidth(std::string(40000, 'W'), 1.0f), INT32_MAX);
}

// Height is 32 per line (64 for two), and width is the widest line (23). Reading a line past the
// end gives "", setting one is ignored, and joined ends every line with a newline.
TEST_F(FontTextTest, TextLinesAndMeasures) {
    CText t(&standard(), 7);
    EXPECT_EQ(t.getTag(), 7);
    EXPECT_EQ(t.getHeight(), 0);
    t.addLine("AB");
    t.addLine("A");
    EXPECT_EQ(t.getHeight(), 64);
    EXPECT_EQ(t.getWidth(), 23);
    EXPECT_EQ(t.getLine(5), "");
    t.setLine(5, "x");
    EXPECT_EQ(t.lineCount(), 2u);
    t.setLine(1, "B");
    EXPECT_EQ(t.joined(), "AB\nB\n");
}

// At delay 0 each frame reveals one letter, and a space comes with the letter before it. A letter
// followed by punctuation brings that punctuation and the next space along, as in "e. " and "k!".
// The reveal ends on the frame that shows the last character, and it leaves a single line.
TEST_F(FontTextTest, RevealStepsJoinPunctuationAndEnd) {
    CText t(&standard(), 0);
    t.startReveal("Hi there. Ok!", 0);
    const auto shown = reveal(t, 9);
    const std::vector<std::string> expected = {
        "H", "Hi ", "Hi t", "Hi th", "Hi the", "Hi ther", "Hi there. ", "Hi there. O", "Hi there. Ok!"};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(t.isRevealing());
    EXPECT_EQ(t.lineCount(), 1u);
}

TEST_F(FontTextTest, RevealPausesAndDelays) {
    CText t(&standard(), 0);
    // A leading "%" with a digit holds the reveal for a while before the first letter, and the
    // closing "%" is never shown.
    t.startReveal("%9AB%", 0);
    auto shown = reveal(t, 45);
    // 42 units of pause at one unit per frame, then one letter per frame.
    EXPECT_EQ(shown[41], "");
    EXPECT_EQ(shown[43], "A");
    EXPECT_EQ(shown[44], "AB");
    reveal(t, 3);  // the trailing "%" ends the reveal
    EXPECT_FALSE(t.isRevealing());
    EXPECT_EQ(t.getLine(0), "AB");
    EXPECT_EQ(t.lineCount(), 1u);

    // A delay of 2 holds each letter for three frames.
    CText slow(&standard(), 0);
    slow.startReveal("ABC", 2);
    EXPECT_EQ(reveal(slow, 7), (std::vector<std::string>{"A", "A", "A", "AB", "AB", "AB", "ABC"}));
}

// An empty reveal text takes the first line as its text. Afterwards two lines remain, and the
// second holds "AB".
TEST_F(FontTextTest, RevealOfAnEmptyTextTakesTheFirstLineAndInvisibleTextsWait) {
    CText t(&standard(), 0);
    t.addLine("AB");
    t.addLine("second");
    t.addLine("third");
    t.startReveal("", 0);
    EXPECT_EQ(t.lineCount(), 2u);
    EXPECT_EQ(t.getLine(1), "AB");

    // While invisible, draw shows nothing and the reveal does not advance, so once visible it
    // still takes one frame per letter.
    t.setVisible(false);
    reveal(t, 5);
    EXPECT_EQ(t.getLine(0), "");
    t.setVisible(true);
    EXPECT_EQ(reveal(t, 2), (std::vector<std::string>{"A", "AB"}));
    EXPECT_EQ(t.lineCount(), 1u);
}
