#include "game/core/level/LevelFileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
struct LineCase
{
  std::string text;
  BlockLine expected;
};

void expectLine(const BlockLine& got, const BlockLine& want, const std::string& what)
{
  EXPECT_EQ(got.kind, want.kind) << what;
  EXPECT_EQ(got.column, want.column) << what;
  EXPECT_EQ(got.row, want.row) << what;
  EXPECT_EQ(got.objectClass, want.objectClass) << what;
  EXPECT_EQ(got.first, want.first) << what;
  EXPECT_EQ(got.second, want.second) << what;
  EXPECT_EQ(got.word, want.word) << what;
}

BlockLine make(int kind, int c, int r, int cls, int first = 0, int second = 0, std::string word = "")
{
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
} // namespace

TEST(LevelFileReader, BlockLinesAreReadAsWholeNumbers)
{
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
    {"0 -2 +3 4", make(0, -2, 3, 4)},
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
    // a number too large for an int stops the line
    {"0 99999999999 4 5", make(0, 0, 0, 0)},
  };
  for (const LineCase& c : cases)
    expectLine(LevelFileReader::parseBlockLine(c.text), c.expected, "line \"" + c.text + "\"");
}

namespace
{
std::vector<BlockLine> readAll(const std::string& text, bool* found = nullptr)
{
  std::istringstream in(text);
  return LevelFileReader::readBlocks(in, found);
}
} // namespace

TEST(LevelFileReader, HeaderAndBlockSection)
{
  struct Case
  {
    const char* name;
    std::string text;
    bool found;
    size_t count;
  };
  const Case cases[] = {
    {"header only, blocks: last", "music: a\nenvironment: Stars\nblocks:", true, 0},
    {"no blocks word", "music: a\n0 1 2 3\n", false, 0},
    {"numbers after blocks:", "music: a\nblocks: 0 1 2 3\n0 4 5 6\n", true, 2},
    {"blocks: in the middle of a line", "medalTime: 3 blocks: 0 1 2 3\n", true, 1},
    {"empty lines skipped", "blocks:\n\n0 1 2 3\n\n\n7 1 1 1\n\n", true, 2},
    {"blank lines count as lines", "blocks:\n0 1 2 3\n  \n", true, 2},
    {"blocks:x is not the word", "blocks:x\n0 1 2 3\n", false, 0},
  };
  for (const Case& c : cases)
  {
    bool found = !c.found;
    auto blocks = readAll(c.text, &found);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(blocks.size(), c.count) << c.name;
  }
  auto blocks = readAll("blocks: 0 1 2 3\n\n7 1 1 1\n");
  ASSERT_EQ(blocks.size(), 2u);
  expectLine(blocks[0], make(0, 1, 2, 3), "rest of the blocks: line");
  expectLine(blocks[1], make(7, 1, 1, 1), "kind 7");
}

TEST(LevelFileReader, DescriptionLinesNeverBecomeBlocks)
{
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

  // N = 0 fills one line; a missing count reads as 0.
  blocks = readAll("levelDescription: 0\nblocks: 1 1 1 1\nblocks:\n0 1 1 1\n");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].kind, 0);
  blocks = readAll("levelDescription:\nblocks: 1 1 1 1\nblocks:\n0 1 1 1\n");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].kind, 0);
}

TEST(LevelFileReader, CrLfFilesReadLikeLfFiles)
{
  const std::string nul(1, '\0');
  std::string lf = "music: a\nlevelDescription: 1\none\ntwo\n\nblocks:\n0 3 4 5 \n\n4 1 2 0 0 Song" + nul + " \n";
  std::string crlf;
  for (char ch : lf)
  {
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

TEST(LevelFileReader, EditorFileParsesToThePlacedBlocks)
{
  // A level in the exact bytes the editor writes: CR LF, a multi-line description, a trailing
  // blank on every block line, NUL-ended text values.
  std::ifstream in(std::string(KORV_SOURCE_DIR) + "/data/levels/fixtures/editor_format.klf", std::ios::binary);
  ASSERT_TRUE(in.good());
  bool found = false;
  auto blocks = LevelFileReader::readBlocks(in, &found);
  ASSERT_TRUE(found);
  const BlockLine want[] = {
    make(0, 3, 4, 0), make(0, 4, 4, 4), make(0, 5, 4, 2), make(0, 6, 4, 1),
    make(1, 5, 5, 4, 0, 10), make(2, 45, 45, 1), make(3, 160, 220, 0, 1, 0),
    make(4, 50, 40, 0, 0, 0, "cave.ogg"),
  };
  ASSERT_EQ(blocks.size(), sizeof(want) / sizeof(want[0]));
  for (size_t i = 0; i < blocks.size(); ++i)
    expectLine(blocks[i], want[i], "editor block " + std::to_string(i));
}

TEST(LevelFileReader, MapListTakesTheFirstWordOfEachLine)
{
  std::istringstream in("level1.klf\r\n\r\n  level2.klf  old name\n\t\nlevel3.klf");
  auto list = LevelFileReader::readMapList(in);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], "level1.klf");
  EXPECT_EQ(list[1], "level2.klf");
  EXPECT_EQ(list[2], "level3.klf");
}

TEST(LevelFileReader, UnsafeNamesAreRefused)
{
  const struct
  {
    const char* name;
    bool safe;
  } cases[] = {
    {"cave.ogg", true}, {"sub/cave.ogg", true}, {"", false}, {"/etc/passwd", false},
    {"../../x.ogg", false}, {"a/../b.ogg", false}, {"C:\\music.ogg", false}, {"\\share\\x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LevelFileReader::isSafeRelativeName(c.name), c.safe) << c.name;
}
