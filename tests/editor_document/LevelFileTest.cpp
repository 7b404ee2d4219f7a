// Bytes of the level file and the export text, and reading level files back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "editor/document/LevelFile.h"
#include "common/level/LevelFileReader.h"
#include "tests/support/BlockRecords.h"

namespace {

// Builds a header item from a name, a value and a kind. The value is passed twice, as the second
// and fourth fields of LevelInfoItem, and the kind as the third.
LevelInfoItem item(const std::string& name, const std::string& value, std::int32_t kind) {
    return LevelInfoItem{name, value, kind, value};
}

using korvtest::block;
using korvtest::choice;
using korvtest::number;
using korvtest::text;

// The example level: three header items and two blocks.
struct Cave {
    // The description holds one line break, so the golden text writes it as "levelDescription: 1"
    // followed by its two lines. The count is the number of breaks, not the number of lines.
    std::vector<LevelInfoItem> header{item("levelName", "Cave", 0),
                                      item("levelDescription", "First line\nSecond line", 2),
                                      item("medalTime", "120", 1)};
    // The blocks are appended in the constructor, so each test gets its own list in this order.
    BlockList blocks;
    Cave() {
        // The arguments are type, column, row and values, as the golden line "0 3 4 5 " shows: the
        // type 0, then 3 and 4, then the one choice 5.
        appendBlock(blocks, block(0, 3, 4, {choice(5)}));
        // Type 4 holds a choice, a number and a text. In both outputs the text is followed by a
        // NUL byte and a space.
        appendBlock(blocks, block(4, 10, 2, {choice(0), number(7), text("Waterfall")}));
    }
};

// A catalogue shaped like the example: type 0 with one choice list of six choices, types 1 to 3
// empty, type 4 with a choice list, a number and a text.
BrushSetList caveCatalogue() {
    // The list index is the block type, so a catalogue of five sets makes types 0 to 4 readable.
    // Lines naming 5, 9 or -1 are skipped and counted below.
    BrushSetList list;
    BrushSet tiles;
    // DefaultValues expects 2 as this list's default choice.
    tiles.addAttribute(korvtest::choiceList(6, 2));
    list.add(tiles);
    for (int i = 0; i < 3; ++i)
        list.add(BrushSet());
    BrushSet trigger;
    BrushAttribute cls;
    // The one added choice becomes the default choice 0 of type 4's first value.
    cls.addChoice("c", "", "", false);
    trigger.addAttribute(cls);
    BrushAttribute n;
    // A number attribute: its default value reads 2.5, and its choice field holds -2.
    n.kind = BrushAttribute::Number;
    n.defaultText = "2.5";
    trigger.addAttribute(n);
    BrushAttribute t;
    // A free text attribute whose default value is the text "song".
    t.kind = BrushAttribute::FreeText;
    t.defaultText = "song";
    trigger.addAttribute(t);
    list.add(trigger);
    return list;
}

// Appends a real NUL byte. Adding the literal "\0" would append nothing, because it is read as an
// empty C string.
std::string nul(const std::string& s) {
    return s + std::string(1, '\0');
}

// Reads in binary mode so the CR LF pairs written by writeDocumentFile reach the comparisons
// unchanged. The extra parentheses keep the first iterator from being parsed as a function
// declaration. A missing file gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Traced from the expected text, a level file holds "name: value" lines, an empty line, "blocks:",
// then one line per block: type, column, row, values, each followed by a space.
TEST(LevelFile, CaveGoldenText) {
    Cave cave;
    EXPECT_EQ(levelFileText(cave.header, cave.blocks),
              "levelName: Cave\nlevelDescription: 1\nFirst line\nSecond line\nmedalTime: 120\n\nblocks:\n0 3 "
              "4 5 \n" +
                  nul("4 10 2 0 7 Waterfall") + " \n");
    // The export has the values without names. Each block line starts with column and row, then
    // the type, then a 0, then the values. One more line break ends the text.
    EXPECT_EQ(exportText(cave.header, cave.blocks), "Cave\n1\nFirst line\nSecond line\n120\n\n3 4 0 0 5 \n" +
                                                        nul("10 2 4 0 0 7 Waterfall") + " \n\n");
}

TEST(LevelFile, EmptyDocument) {
    // Even with nothing to write, the level file keeps the empty line and the "blocks:" line, and
    // the export keeps two line breaks.
    EXPECT_EQ(levelFileText({}, {}), "\nblocks:\n");
    EXPECT_EQ(exportText({}, {}), "\n\n");
}

TEST(LevelFile, NumberFormat) {
    struct Case {
        float value;
        const char* text;
    };
    // The cases follow the %g rule of six significant digits. For example, 123456 stays whole,
    // 1234567 becomes 1.23457e+06, and 0.00001 switches to an exponent while 0.0001 does not.
    for (const Case& c : {Case{3, "3"}, Case{2.5f, "2.5"}, Case{1000000, "1e+06"}, Case{0.00001f, "1e-05"},
                          Case{12, "12"}, Case{0.5f, "0.5"}, Case{-7, "-7"}, Case{123456, "123456"},
                          Case{1234567, "1.23457e+06"}, Case{0.0001f, "0.0001"}, Case{0, "0"}}) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
    }
}

TEST(LevelFile, MultilineAndLineBreaksInValues) {
    struct Case {
        const char* name;
        std::string value;
        std::int32_t kind;
        std::string written;
        std::string readBack;
    };
    // Traced through the cases: CR LF counts as one break and a lone CR as another. One-line items
    // turn each break into a space, so "1\r\n2" becomes "1  2" with two spaces. An empty
    // description still writes count 0 and one empty line.
    for (const Case& c :
         {Case{"levelDescription", "", 2, "levelDescription: 0\n\n", ""},
          Case{"levelDescription", "a\n", 2, "levelDescription: 1\na\n\n", "a\n"},
          Case{"levelDescription", "a\r\nb", 2, "levelDescription: 1\na\nb\n", "a\nb"},
          Case{"d", "x\ny", 0, "d: x y\n", "x y"}, Case{"d", "1\r\n2", 1, "d: 1  2\n", "1  2"},
          // Only the description fills several lines: another item of several lines keeps one.
          Case{"d", "x\ny", 2, "d: x y\n", "x y"},
          // A CR alone ends a line for the readers: it is written as a line break.
          Case{"levelDescription", "a\rb\r\r\nc", 2, "levelDescription: 3\na\nb\n\nc\n", "a\nb\n\nc"}}) {
        // A header of one item, with no blocks, so the written text is the item followed by
        // "\nblocks:\n".
        std::vector<LevelInfoItem> header{item(c.name, c.value, c.kind)};
        const std::string written = levelFileText(header, {});
        EXPECT_EQ(written, c.written + "\nblocks:\n") << c.value;
        // Starting the read-back item at "old" shows that the parse overwrote the value rather
        // than leaving it.
        std::vector<LevelInfoItem> back{item(c.name, "old", c.kind)};
        std::vector<BlockAt> blocks;
        // An empty catalogue knows no block type, so only the header is read here.
        parseLevelText(written, BrushSetList(), back, blocks);
        EXPECT_EQ(back[0].value, c.readBack) << c.value;
    }
    BlockList blocks;
    // A block text value is written on one line: its break becomes a space, and the NUL follows
    // the text.
    appendBlock(blocks, block(4, 0, 0, {choice(0), choice(1), text("two\nlines")}));
    EXPECT_EQ(levelFileText({}, blocks), "\nblocks:\n4 0 0 0 1 " + nul("two lines") + " \n");
}

TEST(LevelFile, PathRouting) {
    struct Case {
        const char* path;
        LevelFormat format;
    };
    // Formats are chosen by the last suffix alone, whatever its case, so "level.klf.oed" is an
    // export. A bare ".klf" name, a folder ending in .klf and backup suffixes give None.
    for (const Case& c : {Case{"a.klf", LevelFormat::Level}, Case{"A.KLF", LevelFormat::Level},
                          Case{"a.klf.bak", LevelFormat::None}, Case{"level.klf.oed", LevelFormat::Export},
                          Case{"dir.klf/notes", LevelFormat::None}, Case{"x.klf~", LevelFormat::None},
                          Case{".klf", LevelFormat::None}, Case{"dir/.klf", LevelFormat::None},
                          Case{"x.oed", LevelFormat::Export}, Case{"x.Oed", LevelFormat::Export},
                          Case{"notes.txt", LevelFormat::None}, Case{"", LevelFormat::None},
                          Case{"klf", LevelFormat::None}}) {
        EXPECT_EQ(levelFormatOf(c.path), c.format) << c.path;
    }
}

TEST(LevelFile, WriteIsWholeWithCrLf) {
    // The folder is not emptied first, so this test's names must work when the folder is left from
    // an earlier run.
    const std::string dir = testing::TempDir() + "ed_levelfile";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/cave.klf";
    Cave cave;
    std::string error;
    // The text passed in uses LF. Every line end in the file on disk comes out as CR LF, including
    // the end after the NUL of the last block line.
    ASSERT_TRUE(writeDocumentFile(path, levelFileText(cave.header, cave.blocks), error)) << error;
    EXPECT_EQ(readBytes(path),
              "levelName: Cave\r\nlevelDescription: 1\r\nFirst line\r\nSecond line\r\n"
              "medalTime: 120\r\n\r\nblocks:\r\n0 3 4 5 \r\n" +
                  nul("4 10 2 0 7 Waterfall") + " \r\n");
    // The temporary name beside the target must be gone after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".saving~"));

    // A target that cannot be replaced keeps its old bytes and reports why.
    const std::string blocked = dir + "/blocked.klf";
    // A folder with an entry inside stands at the target name, so it cannot be replaced.
    std::filesystem::create_directories(blocked + "/inner");
    EXPECT_FALSE(writeDocumentFile(blocked, "x\n", error));
    EXPECT_FALSE(error.empty());
    // The failed write left the folder and its contents in place.
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inner"));
    // A parent folder that does not exist also makes the write fail.
    EXPECT_FALSE(writeDocumentFile(dir + "/no/such/folder/a.klf", "x\n", error));
}

// A save replaces the user's file with the old permissions, never a file the user has protected
// against writing, and never anything but a regular file: a link (whatever it leads to), a FIFO or
// a folder at the name stays as it is, and the message says what is there.
TEST(LevelFile, SaveRespectsWhatItReplaces) {
    namespace fs = std::filesystem;
    const std::string dir = testing::TempDir() + "ed_respect";
    // The folder is cleared first, because mkfifo and create_symlink below fail when their names
    // already exist from an earlier run.
    fs::remove_all(dir);
    fs::create_directories(dir + "/real");
    std::string error;

    const std::string kept = dir + "/kept.klf";
    std::ofstream(kept) << "old";
    // Each rewrite must keep the mode set just before it, so the mode is copied from the replaced
    // file.
    for (fs::perms mode : {fs::perms(0660), fs::perms(0640), fs::perms(0604)}) {
        fs::permissions(kept, mode);
        ASSERT_TRUE(writeDocumentFile(kept, "new\n", error)) << error;
        EXPECT_EQ(fs::status(kept).permissions(), mode);
        EXPECT_EQ(readBytes(kept), "new\r\n");
    }

    // Protected against writing (for everyone, so even an administrator's save refuses it).
    const std::string locked = dir + "/locked.klf";
    std::ofstream(locked) << "precious";
    // Mode 0444 removes write permission from owner, group and others alike.
    fs::permissions(locked, fs::perms(0444));
    EXPECT_FALSE(writeDocumentFile(locked, "new\n", error));
    EXPECT_NE(error.find(locked), std::string::npos) << error;
    EXPECT_NE(error.find("write-protected"), std::string::npos) << error;
    EXPECT_EQ(readBytes(locked), "precious");
    EXPECT_EQ(fs::status(locked).permissions(), fs::perms(0444));

    const std::string target = dir + "/real/level.klf";
    std::ofstream(target) << "old";
    // This link target is relative, the chain's target is absolute, and the dangling link points
    // at a file that does not exist. The expected messages quote each target exactly as stored.
    fs::create_symlink("real/level.klf", dir + "/link.klf");
    fs::create_symlink(dir + "/link.klf", dir + "/chain.klf");
    fs::create_symlink("real/gone.klf", dir + "/dangling.klf");
    // mkfifo returns 0 on success. The assertion stops the test if the FIFO cannot be made.
    ASSERT_EQ(mkfifo((dir + "/fifo.klf").c_str(), 0600), 0);
    fs::create_directories(dir + "/folder.klf");
    const struct {
        const char* name;
        std::string there;
    } others[] = {{"link.klf", "a symbolic link to \"real/level.klf\""},
                  {"chain.klf", "a symbolic link to \"" + dir + "/link.klf\""},
                  {"dangling.klf", "a symbolic link to \"real/gone.klf\""},
                  {"fifo.klf", "a FIFO"},
                  {"folder.klf", "a folder"}};
    for (const auto& other : others) {
        const std::string path = dir + "/" + other.name;
        const fs::file_type type = fs::symlink_status(path).type();
        EXPECT_FALSE(writeDocumentFile(path, "linked\n", error)) << path;
        // The message names the path, says what is there, and is followed by a comma.
        EXPECT_NE(error.find("Couldn't save \"" + path + "\": it is " + other.there + ", "),
                  std::string::npos)
            << error;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << path;
    }
    EXPECT_EQ(readBytes(target), "old");
    // Saving through the dangling link must not create the file the link points at.
    EXPECT_FALSE(fs::exists(dir + "/real/gone.klf"));

    // No temporary file is left beside any of them, whatever the outcome.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("saving"), std::string::npos) << entry.path();
}

// The reader drops the blanks before a header value; the writer must not write what the reader
// drops, or a value changes from one save to the next.
TEST(LevelFile, SaveOpenSaveGivesTheSameBytes) {
    // Each value starts, ends or is filled with CR, tab, space or LF. medalTime carries a leading
    // space as well.
    for (const std::string& value : {std::string("\rBA"), std::string(" \r BA"), std::string("BA\r"),
                                     std::string("\tBA"), std::string("\n"), std::string("A\r\rB")}) {
        std::vector<LevelInfoItem> header{item("levelName", value, 0), item("medalTime", " 12", 1)};
        // The later saves are compared with the first save, not with the original value. The first
        // write may change a value; every save after it must give the same bytes.
        std::string first = levelFileText(header, {});
        for (int save = 0; save < 2; ++save) {
            std::vector<BlockAt> blocks;
            // The parse writes back into the same header, so the next levelFileText writes what
            // was read.
            parseLevelText(first, BrushSetList(), header, blocks);
            const std::string next = levelFileText(header, {});
            EXPECT_EQ(next, first) << "save " << save << " of " << testing::PrintToString(value);
            first = next;
        }
    }
}

TEST(LevelFile, ReadsCaveWithCatalogue) {
    Cave cave;
    std::string text = levelFileText(cave.header, cave.blocks);
    // LF, CR LF and old Mac line ends (a CR alone) read whole, as the game reads them.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string input;
        for (char ch : text)
            input += ch == '\n' ? std::string(end) : std::string(1, ch);
        LevelReadReport report;
        // The file has no "music" line, so that item must keep its value "keep".
        std::vector<LevelInfoItem> header{item("levelName", "", 0), item("levelDescription", "", 2),
                                          item("medalTime", "", 1), item("music", "keep", 0)};
        std::vector<BlockAt> blocks;
        parseLevelText(input, caveCatalogue(), header, blocks, &report);
        // An empty report text means the read left nothing out.
        EXPECT_EQ(report.notUnderstood(), "");
        EXPECT_EQ(header[0].value, "Cave");
        EXPECT_EQ(header[1].value, "First line\nSecond line");
        EXPECT_EQ(header[2].value, "120");
        EXPECT_EQ(header[3].value, "keep");
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].record.type, 0);
        EXPECT_EQ(blocks[0].record.gx, 3);
        EXPECT_EQ(blocks[0].record.values()[0].choice, 5);
        EXPECT_EQ(blocks[1].record.type, 4);
        EXPECT_EQ(blocks[1].record.gy, 2);
        EXPECT_EQ(blocks[1].record.values()[1].number, 7.0f);
        EXPECT_EQ(blocks[1].record.values()[2].text, "Waterfall");
        EXPECT_TRUE(blocks[1].record.values()[2].isText);
    }
}

TEST(LevelFile, HostileAndOddFiles) {
    struct Case {
        std::string text;
        std::size_t blocks;
        const char* description;
    };
    // Each case is a level text, the number of blocks it must give, and the reason shown when the
    // check fails.
    const Case cases[] = {
        {"\nblocks:\n9 1 1 1\n-1 1 1 1\n0 1 1 1 \n", 1, "types outside the catalogue are skipped"},
        {"\nblocks:\n0 99999999999999999999 -5 3 \n", 1, "huge and negative cells are bounded"},
        {"levelDescription: 2147483647\nx\n\nblocks:\n0 1 1 1\n", 0,
         "an absurd count stops at the end of the file"},
        {"levelDescription: -4\n\nblocks:\n0 1 1 1\n", 1, "a negative count reads no line"},
        {"\nblocks:\n4 1\n", 1, "a truncated line reads zeros"},
        {"\nblocks:\n0 1 1 1\n\n0 2 2 2\n", 2, "an empty line inside the block list is skipped"},
        {"levelName: x\nblocks:\n0 1 1 1\n", 1, "the blocks line needs no empty line before it"},
        {"levelDescription: 1\n\nblocks:\nx\n\nblocks:\n0 1 1 1\n0 2 2 2\n", 2,
         "a blocks line inside the description is text"},
        {"levelName: Building blocks: part 2\nblocks: 0 1 1 1\n", 0, "the blocks line holds nothing else"},
        {"\n\n\nblocks:\n0 1 1 1", 1, "empty lines before blocks and no final line end"},
        {"\nblocks:\n4 1 1 0 1e39 abc", 1, "an exponent ends the number"},
        {"\nblocks:\n0 1.5 2 3\n", 1, "a fraction stops the line"},
        {"\nBlocks:\n0 1 1 1\n", 0, "the blocks line is exact"},
        {"", 0, "empty file"},
    };
    for (const Case& c : cases) {
        std::vector<LevelInfoItem> header{item("levelDescription", "", 2)};
        std::vector<BlockAt> blocks;
        parseLevelText(c.text, caveCatalogue(), header, blocks);
        EXPECT_EQ(blocks.size(), c.blocks) << c.description;
        for (const BlockAt& b : blocks) {
            // Whatever the input, every block read must have a known type and cells clamped into
            // range.
            EXPECT_LT(b.record.type, 5);
            EXPECT_GE(b.record.gx, 0);
            EXPECT_LE(b.record.gx, LevelFileReader::MaxCell);
            EXPECT_GE(b.record.gy, 0);
            for (const AttrValue& v : b.record.values())
                EXPECT_TRUE(v.choice >= 0 || v.choice == -2);
        }
    }
    std::vector<LevelInfoItem> header;
    std::vector<BlockAt> blocks;
    // Lines of unknown types are counted, so the editor can say what it left out.
    EXPECT_EQ(
        parseLevelText("\nblocks:\n9 1 1 1\n-1 1 1 1\n0 1 1 1 \n5 0 0\n", caveCatalogue(), header, blocks),
        3u);
    blocks.clear();
    parseLevelText("\nblocks:\n0 99999999999999999999 -5 3 \n", caveCatalogue(), header, blocks);
    // The oversized column is clamped to MaxCell, and the negative row -5 to 0.
    EXPECT_EQ(blocks[0].record.gx, LevelFileReader::MaxCell);
    EXPECT_EQ(blocks[0].record.gy, 0);
    blocks.clear();
    parseLevelText("\nblocks:\n4 1\n", caveCatalogue(), header, blocks);
    // On the truncated line "4 1", the missing number reads 0 and the missing text reads empty.
    EXPECT_EQ(blocks[0].record.values()[1].number, 0.0f);
    EXPECT_EQ(blocks[0].record.values()[2].text, "");
    blocks.clear();
    parseLevelText("\nblocks:\n0 1.5 2 3\n", caveCatalogue(), header, blocks);
    // In "0 1.5 2 3" the column reads 1, and ".5" ends the line, so the row and the choice stay 0.
    EXPECT_EQ(blocks[0].record.gx, 1);
    EXPECT_EQ(blocks[0].record.gy, 0);
    EXPECT_EQ(blocks[0].record.values()[0].choice, 0);
    blocks.clear();
    // A negative choice cannot be held: the block is left out (and reported), never made another.
    LevelReadReport report;
    // Both lines carry a negative choice: -7 for type 0 and -1 for type 4.
    parseLevelText("\nblocks:\n0 1 1 -7\n4 1 1 -1 0 song\n", caveCatalogue(), header, blocks, &report);
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(report.negativeChoiceLines, 2u);
    blocks.clear();
    parseLevelText("\nblocks:\n4 1 1 0 1e39 abc", caveCatalogue(), header, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    // Reading "1e39" stops at "e", so the number is 1. The text word starts at "e39", and "abc" is
    // not read.
    EXPECT_EQ(blocks[0].record.values()[1].number, 1.0f);
    EXPECT_EQ(blocks[0].record.values()[2].text, "e39");  // the word starts where the number ended

    // Without a catalogue nothing is read, and nothing fails.
    blocks.clear();
    parseLevelText("\nblocks:\n0 1 1 1\n", BrushSetList(), header, blocks);
    EXPECT_TRUE(blocks.empty());
}

// Whatever a read leaves out is reported, so that the editor can say so and ask before a save
// loses it; a file read whole reports nothing.
TEST(LevelFile, ReportsWhatTheReadLeftOut) {
    struct Case {
        std::string text;
        std::size_t blocks;
        std::string report;
    };
    // The report lists at most five unknown header lines, then "and N more". Each line is cut to
    // 40 characters followed by "...". Repeats of a line differing only in surrounding blanks are
    // listed once.
    const Case cases[] = {
        {"levelName: x\n\nblocks:\n0 1 1 1\n", 1, ""},
        {"levelName: x\n\nblocks:\n0 1 1 1\n\n\n", 1, ""},
        {"levelName: x\n\nblocks:\n0 1 1 1\n   \n0 2 2 2\n", 2, ""},
        {"levelName: x\n0 1 1 1\n", 0,
         "- no \"blocks:\" line was found, so no blocks were read\n"
         "- header lines this editor has no property for were left out: \"0 1 1 1\"\n"},
        {"", 0, "- no \"blocks:\" line was found, so no blocks were read\n"},
        {"movie: intro\nlevelName: x\n  movie: intro \t\nrain: 1\n\nblocks:\n", 0,
         "- header lines this editor has no property for were left out: \"movie: intro\" and \"rain: 1\"\n"},
        {"a: 1\nb: 2\nc: 3\nd: 4\ne: 5\nf: 6\ng: 7\nblocks:\n", 0,
         "- header lines this editor has no property for were left out: \"a: 1\", \"b: 2\", \"c: 3\", \"d: "
         "4\", "
         "\"e: 5\" and 2 more\n"},
        {"note: " + std::string(60, 'x') + "\nblocks:\n", 0,
         "- header lines this editor has no property for were left out: \"note: " + std::string(34, 'x') +
             "...\"\n"},
        {"levelName: x\nlevelName: y\nlevelName: z\nblocks:\n", 0,
         "- header keys given more than once, of which only the first value was read: \"levelName:\"\n"},
        {"\nblocks:\n9 1 1 1\n0 1 1 1\nwall 1 1\n-1 0 0\n", 1,
         "- 2 block lines of a type this editor does not know were skipped\n"
         "- 1 block line not starting with a block type was skipped\n"},
        {"\nblocks:\n0 1 1 1\n\n0 2 2 2\n\n0 3 3 3\n", 3, ""},
        {"\nblocks:\n0 1 1 1 7\n0 2 2 2.5\n4 1 1 0 0 my song" + nul("") + " \n0 3 3 -1\n", 3,
         "- 1 block line with a negative kind, class, direction or target was skipped\n"
         "- 3 block lines held more than the game reads (a fraction, a second word, more values than the "
         "block takes): only what the game reads was kept\n"},
    };
    for (const Case& c : cases) {
        std::vector<LevelInfoItem> header{item("levelName", "", 0)};
        std::vector<BlockAt> blocks;
        LevelReadReport report;
        // The header holds only levelName, so any other header line counts as one without a
        // property.
        parseLevelText(c.text, caveCatalogue(), header, blocks, &report);
        EXPECT_EQ(blocks.size(), c.blocks) << c.text;
        EXPECT_EQ(report.notUnderstood(), c.report) << c.text;
    }
}

TEST(LevelFile, DefaultValues) {
    // There is one vector of default values per type, in catalogue order.
    std::vector<std::vector<AttrValue>> d = defaultBlockValues(caveCatalogue());
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0][0].choice, 2);
    EXPECT_EQ(d[4][0].choice, 0);
    EXPECT_EQ(d[4][1].choice, -2);
    EXPECT_EQ(d[4][1].number, 2.5f);
    EXPECT_TRUE(d[4][2].isText);
    EXPECT_EQ(d[4][2].text, "song");
    // Types 1 to 3 have no attributes, so their default vectors are empty.
    EXPECT_TRUE(d[1].empty());
}
