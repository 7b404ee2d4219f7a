#include "game/core/level/LevelFileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace {
struct LineCase {
    std::string text;
    BlockLine expected;
};

void expectLine(const BlockLine& got, const BlockLine& want, const std::string& what) {
    EXPECT_EQ(got.kind, want.kind) << what;
    EXPECT_EQ(got.column, want.column) << what;
    EXPECT_EQ(got.row, want.row) << what;
    EXPECT_EQ(got.objectClass, want.objectClass) << what;
    EXPECT_EQ(got.first, want.first) << what;
    EXPECT_EQ(got.second, want.second) << what;
    EXPECT_EQ(got.word, want.word) << what;
}

BlockLine make(int kind, int c, int r, int cls, int first = 0, int second = 0, std::string word = "") {
    BlockLine b;
    b.kind = kind;
    b.column = c;
    b.row = r;
    b.objectClass = cls;
    b.first = first;
    b.second = second;
    b.word = word;
    return b;
}
}  // namespace

TEST(LevelFileReader, BlockLinesAreReadAsWholeNumbers) {
    const std::string nul(1, '\0');
    const LineCase cases[] = {
        {"0 3 4 5 ", make(0, 3, 4, 5)},
        {"0\t3\t4\t5", make(0, 3, 4, 5)},
        // a fraction stops the reading: the rest of the line keeps its defaults
        {"0 3 4.5 9", make(0, 3, 4, 0)},
        {"0 3.5 4 9", make(0, 3, 0, 0)},
        // not a number at all
        {"x 1 2 3", make(-1, 0, 0, 0)},
        {"   ", make(-1, 0, 0, 0)},
        // cut short
        {"2 7", make(2, 7, 0, 0)},
        // signs
        {"0 2 +3 4", make(0, 2, 3, 4)},
        {"0 - 3 4", make(0, 0, 0, 0)},
        // the editor writes large numbers in exponent form: the exponent stops the line
        {"1 2 3 4 1e+06 5", make(1, 2, 3, 4, 1, 0)},
        // creature and sign take two more numbers
        {"1 5 6 4 0 10 ", make(1, 5, 6, 4, 0, 10)},
        {"3 50 60 0 12 3 ", make(3, 50, 60, 0, 12, 3)},
        // pickups and tiles take nothing more
        {"2 10 5 1 99 98", make(2, 10, 5, 1)},
        // trigger: target then one word ended by NUL (editor text value), blank or tab
        {"4 10 2 0 2 Waterfall" + nul + " ", make(4, 10, 2, 0, 2, 0, "Waterfall")},
        {"4 10 2 0 1 theme.ogg extra", make(4, 10, 2, 0, 1, 0, "theme.ogg")},
        {"4 10 2 0 1", make(4, 10, 2, 0, 1, 0, "")},
        {"4 10 2 0 x song", make(4, 10, 2, 0, 0, 0, "")},
        // other kinds are read too; the level builds nothing for them
        {"7 1 2 3 4 5", make(7, 1, 2, 3)},
    };
    for (const LineCase& c : cases)
        expectLine(LevelFileReader::parseBlockLine(c.text), c.expected, "line \"" + c.text + "\"");
}

namespace {
std::vector<BlockLine> readAll(const std::string& text, bool* found = nullptr) {
    std::istringstream in(text);
    return LevelFileReader::readBlocks(in, found);
}
}  // namespace

TEST(LevelFileReader, HeaderAndBlockSection) {
    struct Case {
        const char* name;
        std::string text;
        bool found;
        size_t count;
    };
    const Case cases[] = {
        {"header only, blocks: last", "music: a\nenvironment: Stars\nblocks:", true, 0},
        {"no blocks line", "music: a\n0 1 2 3\n", false, 0},
        // the list starts only at a line that is exactly "blocks:"
        {"numbers after blocks:", "music: a\nblocks: 0 1 2 3\n0 4 5 6\n", false, 0},
        {"blocks: in the middle of a line", "medalTime: 3 blocks: 0 1 2 3\n", false, 0},
        {"a level name holding blocks:", "levelName: Building blocks: part 2\nblocks:\n0 1 2 3\n", true, 1},
        {"indented blocks:", "  blocks:\n0 1 2 3\n", false, 0},
        {"CR dropped", "music: a\r\nblocks:\r\n0 1 2 3\r\n", true, 1},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "blocks:\n0 1 2 3\n",
         true, 1},
        {"empty lines skipped", "blocks:\n\n0 1 2 3\n\n\n7 1 1 1\n\n", true, 2},
        {"blank lines count as lines", "blocks:\n0 1 2 3\n  \n", true, 2},
        {"blocks:x is not the line", "blocks:x\n0 1 2 3\n", false, 0},
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        auto blocks = readAll(c.text, &found);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(blocks.size(), c.count) << c.name;
    }
    auto blocks = readAll("blocks:\n0 1 2 3\n\n7 1 1 1\n");
    ASSERT_EQ(blocks.size(), 2u);
    expectLine(blocks[0], make(0, 1, 2, 3), "first block line");
    expectLine(blocks[1], make(7, 1, 1, 1), "kind 7");
}

TEST(LevelFileReader, DescriptionLinesNeverBecomeBlocks) {
    // A description that mentions the word "blocks:" must not start the block list.
    const std::string text =
        "levelName: Cave\n"
        "levelDescription: 2\n"
        "Watch the blocks: 0 9 9 9\n"
        "blocks:\n"
        "third line\n"
        "medalTime: 120\n"
        "\n"
        "blocks:\n"
        "0 3 4 5 \n";
    bool found = false;
    auto blocks = readAll(text, &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(blocks.size(), 1u);
    expectLine(blocks[0], make(0, 3, 4, 5), "after the description");

    // N = 0 fills one line; a missing count reads as 0; a negative count fills none; a count beyond
    // every range takes the lines that exist.
    const struct {
        const char* text;
        size_t blocks;
    } counts[] = {
        {"levelDescription: 0\nblocks:\nblocks:\n0 1 1 1\n", 1},
        {"levelDescription:\nblocks:\nblocks:\n0 1 1 1\n", 1},
        {"levelDescription: -3\nblocks:\n0 1 1 1\n", 1},
        {"levelDescription: 99999999999\nblocks:\n0 1 1 1\n", 0},
        {"levelDescription: 99999999999999999999999\nblocks:\n0 1 1 1\n", 0},
        {"levelDescription: -99999999999999999999999\nblocks:\n0 1 1 1\n", 1},
    };
    for (const auto& c : counts)
        EXPECT_EQ(readAll(c.text).size(), c.blocks) << c.text;
}

// Every number of a block line stays within what the game can place: cells 0..100000 as the editor
// bounds them, other values within a million; a number beyond every range reads as its bound and
// ends the line, as the editor reads it.
TEST(LevelFileReader, NumbersAreBounded) {
    const LineCase cases[] = {
        {"0 2147483647 4 5", make(0, 100000, 4, 5)},
        {"0 99999999999 4 5", make(0, 100000, 4, 5)},
        {"0 -2 +3 4", make(0, 0, 3, 4)},
        {"0 99999999999999999999 4 5", make(0, 100000, 0, 0)},
        {"0 1 2 -99999999999999999999 5", make(0, 1, 2, -1000000)},
        {"1 1 2 3 2147483648 -2147483649", make(1, 1, 2, 3, 1000000, -1000000)},
        {"99999999999 1 2 3", make(1000000, 1, 2, 3)},
    };
    for (const LineCase& c : cases)
        expectLine(LevelFileReader::parseBlockLine(c.text), c.expected, "line \"" + c.text + "\"");

    const struct {
        float value;
        int whole;
    } values[] = {
        {1e10f, 1000000},
        {-1e10f, -1000000},
        {12.9f, 12},
        {-12.9f, -12},
        {999999.9f, 999999},
        {std::numeric_limits<float>::infinity(), 1000000},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& v : values)
        EXPECT_EQ(LevelFileReader::wholeValue(v.value), v.whole) << v.value;
    EXPECT_EQ(LevelFileReader::leadingWholeValue(" 99999999999"), 1000000);
    EXPECT_EQ(LevelFileReader::leadingWholeValue(" 1e10"), 1);
    EXPECT_EQ(LevelFileReader::leadingWholeValue(" x"), 0);
}

TEST(LevelFileReader, CrLfFilesReadLikeLfFiles) {
    const std::string nul(1, '\0');
    std::string lf =
        "music: a\nlevelDescription: 1\none\ntwo\n\nblocks:\n0 3 4 5 \n\n4 1 2 0 0 Song" + nul + " \n";
    std::string crlf;
    for (char ch : lf) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    auto a = readAll(lf);
    auto b = readAll(crlf);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        expectLine(b[i], a[i], "CR LF line " + std::to_string(i));
    EXPECT_EQ(b[1].word, "Song");

    // A trigger word at the very end of a CR LF line carries no CR.
    auto c = readAll("blocks:\r\n4 1 2 0 0 Song\r\n");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].word, "Song");
}

TEST(LevelFileReader, EditorFileParsesToThePlacedBlocks) {
    // A level in the exact bytes the editor writes: CR LF, a multi-line description, a trailing
    // blank on every block line, NUL-ended text values.
    std::ifstream in(std::string(KORV_SOURCE_DIR) + "/data/levels/fixtures/editor_format.klf",
                     std::ios::binary);
    ASSERT_TRUE(in.good());
    bool found = false;
    auto blocks = LevelFileReader::readBlocks(in, &found);
    ASSERT_TRUE(found);
    const BlockLine want[] = {
        make(0, 3, 4, 0),           make(0, 4, 4, 4),
        make(0, 5, 4, 2),           make(0, 6, 4, 1),
        make(1, 5, 5, 4, 0, 10),    make(2, 45, 45, 1),
        make(3, 160, 220, 0, 1, 0), make(4, 50, 40, 0, 0, 0, "cave.ogg"),
    };
    ASSERT_EQ(blocks.size(), sizeof(want) / sizeof(want[0]));
    for (size_t i = 0; i < blocks.size(); ++i)
        expectLine(blocks[i], want[i], "editor block " + std::to_string(i));
}

TEST(LevelFileReader, MapListTakesTheFirstWordOfEachLine) {
    std::istringstream in(
        "\xEF\xBB\xBF"
        "level1.klf\r\n\r\n  level2.klf  old name\n\t\nlevel3.klf");
    auto list = LevelFileReader::readMapList(in);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "level1.klf");
    EXPECT_EQ(list[1], "level2.klf");
    EXPECT_EQ(list[2], "level3.klf");
}

TEST(LevelFileReader, UnsafeNamesAreRefused) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"cave.ogg", true},       {"sub/cave.ogg", true}, {"", false},
        {"/etc/passwd", false},   {"../../x.ogg", false}, {"a/../b.ogg", false},
        {"C:\\music.ogg", false}, {"\\share\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelFileReader::isSafeRelativeName(c.name), c.safe) << c.name;
}
