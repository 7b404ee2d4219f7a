#include "common/level/LevelFileReader.h"
#include "common/level/LevelFileWriter.h"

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
    EXPECT_EQ(got.family, want.family) << what;
    EXPECT_EQ(got.column, want.column) << what;
    EXPECT_EQ(got.row, want.row) << what;
    EXPECT_EQ(got.wholes, want.wholes) << what;
    EXPECT_EQ(got.word, want.word) << what;
}

BlockLine make(int family, int c, int r, int cls, int first = 0, int second = 0, std::string word = "") {
    BlockLine b;
    b.family = family;
    b.column = c;
    b.row = r;
    b.wholes = {cls, first, second};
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
    const LevelFile level = LevelFileReader::read(text);
    if (found)
        *found = level.blockListFound;
    return level.blocks;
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
    const LevelFile level = LevelFileReader::read(in);
    ASSERT_TRUE(level.blockListFound);
    const std::vector<BlockLine>& blocks = level.blocks;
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

// The header as every reader takes it: keys in file order, the first of a repeated key counts,
// the description's lines belong to it (none is read as a key), the header ends at "blocks:".
TEST(LevelFileReader, HeaderEntriesAndTheDescription) {
    const LevelFile level = LevelFileReader::read(
        "levelName:   Cave  \n"
        "levelDescription: 2\n"
        "music: wrong.ogg\n"
        "\n"
        "blocks:\n"
        "  music: song.ogg\n"
        "a note\n"
        "levelName: Second\n"
        "image:\n"
        "blocks:\n"
        "medalTime: 5\n");
    const std::vector<HeaderEntry>& e = level.header.entries;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].key, "levelName");
    EXPECT_EQ(e[0].value, "Cave  ") << "the blanks before a value are dropped, those after it kept";
    EXPECT_EQ(e[1].key, "levelDescription");
    EXPECT_EQ(e[1].value, "music: wrong.ogg\n\nblocks:");
    EXPECT_EQ(e[2].key, "music");
    EXPECT_EQ(e[2].value, "song.ogg");
    EXPECT_FALSE(e[3].namesKey);
    EXPECT_EQ(e[3].value, "a note");
    EXPECT_EQ(e[4].value, "Second");
    EXPECT_EQ(e[5].key, "image");
    EXPECT_EQ(e[5].value, "");

    EXPECT_EQ(level.header.text(LevelKey::Name), "Cave  ") << "the first of a repeated key counts";
    EXPECT_EQ(level.header.text(LevelKey::Music), "song.ogg");
    EXPECT_EQ(level.header.descriptionShown(), "music: wrong.ogg\nblocks:\n");
    EXPECT_EQ(level.header.find(LevelKey::MedalTime), nullptr) << "a key after the block list's start";
    EXPECT_EQ(level.header.find("a"), nullptr);
    EXPECT_EQ(level.header.medalTime(), 0);
    ASSERT_TRUE(level.blockListFound);
    ASSERT_EQ(level.blocks.size(), 1u);
    EXPECT_FALSE(level.blocks[0].familyRead);

    // The header alone stops at the block list.
    std::istringstream in("medalTime: 90.9\nblocks:\nmovie: x\n");
    const LevelHeader header = LevelFileReader::readHeader(in);
    EXPECT_EQ(header.entries.size(), 1u);
    EXPECT_EQ(header.medalTime(), 90);
}

// What a block line holds beyond what is read is marked, so that the editor can say what it cannot
// keep; a line cut short, or ended by blanks and the NUL after a word, holds nothing more.
TEST(LevelFileReader, WhatALineHoldsBeyondItsColumnsIsMarked) {
    const std::string nul(1, '\0');
    const struct {
        std::string text;
        bool familyRead;
        bool leftOver;
    } cases[] = {
        {"0 1 1 4 ", true, false},
        {"0 1 1 4 7", true, true},
        {"0 1 1 4.5", true, true},
        {"2 7", true, false},
        {"1 1 1 4 0 10 " + nul, true, false},
        {"4 1 1 0 0 song" + nul + " ", true, false},
        {"4 1 1 0 0 " + nul + " ", true, false},
        {"4 1 1 0 0 my song" + nul + " ", true, true},
        {"7 1 2 3", true, false},
        {"7 1 2 3 4", true, true},
        {"-1 1 1 1", true, false},
        {"wall 1 1", false, true},
        {" \t ", false, false},
    };
    for (const auto& c : cases) {
        const BlockLine line = LevelFileReader::parseBlockLine(c.text);
        EXPECT_EQ(line.familyRead, c.familyRead) << testing::PrintToString(c.text);
        EXPECT_EQ(line.leftOver, c.leftOver) << testing::PrintToString(c.text);
    }
}

// The writer's bytes are those the editor has always saved; what it writes reads back to the same
// value, and writes again to the same bytes.
TEST(LevelFileWriter, WritesTheFormatAndReadsBack) {
    const std::string nul(1, '\0');
    LevelFile level;
    level.header.entries = {{"levelName", "Cave"},
                            {"levelDescription", "First line\r\nSecond line"},
                            {"medalTime", "  120"},
                            {"music", "two\nlines"},
                            {"note", "", false}};
    level.blocks = {make(0, 3, 4, 5),        make(4, 10, 2, 0, 7, 0, "Waterfall"),
                    make(1, 5, 5, 4, 0, 10), make(3, 160, 220, 0, 1, 20),
                    make(2, 45, 45, 1),      make(9, 1, 1, 2)};
    for (BlockLine& b : level.blocks)
        b.familyRead = true;
    BlockLine unreadable;
    level.blocks.push_back(unreadable);
    const std::string text = LevelFileWriter::text(level);
    EXPECT_EQ(
        text,
        "levelName: Cave\nlevelDescription: 1\nFirst line\nSecond line\nmedalTime: 120\nmusic: two lines\n"
        "\nblocks:\n0 3 4 5 \n4 10 2 0 7 Waterfall" +
            nul + " \n1 5 5 4 0 10 \n3 160 220 0 1 20 \n2 45 45 1 \n9 1 1 2 \n");

    const LevelFile back = LevelFileReader::read(text);
    ASSERT_EQ(back.header.entries.size(), 4u);
    EXPECT_EQ(back.header.text(LevelKey::Description), "First line\nSecond line");
    EXPECT_EQ(back.header.text(LevelKey::MedalTime), "120");
    ASSERT_EQ(back.blocks.size(), 6u);
    for (size_t i = 0; i < back.blocks.size(); ++i) {
        expectLine(back.blocks[i], level.blocks[i], "block " + std::to_string(i));
        EXPECT_FALSE(back.blocks[i].leftOver) << i;
    }
    EXPECT_EQ(LevelFileWriter::text(back), text);

    // A description ending in a line break keeps its last, empty line; an empty one fills one line.
    for (const std::string& description : {std::string("a\n"), std::string(), std::string("\n\nb")}) {
        LevelFile d;
        d.header.entries = {{"levelDescription", description}};
        EXPECT_EQ(LevelFileReader::read(LevelFileWriter::text(d)).header.text(LevelKey::Description),
                  description)
            << testing::PrintToString(description);
    }
    EXPECT_EQ(LevelFileWriter::text(LevelFile()), "\nblocks:\n");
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
