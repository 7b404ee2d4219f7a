// Saving and loading through the editing entity: round trips, what a load keeps, failures that
// leave everything as it was, and a level the game's own reader accepts.
#include "DocumentFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/LevelFile.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "common/level/LevelFileReader.h"

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class SaveLoadTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        state->document.defineHeader({LevelInfoItem{"levelName", "Untitled", 0, "Cave"},
                                      LevelInfoItem{"levelDescription", "", 2, "First line\nSecond line\n"},
                                      LevelInfoItem{"medalTime", "120", 1, "95"}});
    }

    // A few blocks of every type, with values off their defaults.
    void buildLevel() {
        click(25, 25);
        state->brush.values()[0].choice = 2;
        click(175, 75);
        selectType(1);
        state->brush.values()[1].number = -25;
        click(33, 47);
        selectType(4);
        state->brush.values()[1].number = 999999;
        state->brush.values()[2].text = "Waterfall";
        click(250, 125);
        state->brush.values()[2].text = "";
        click(50, 300);
    }
};

TEST_F(SaveLoadTest, SaveLoadSaveGivesIdenticalBytes) {
    buildLevel();
    const std::string first = scratch("a.klf");
    const std::string second = scratch("b.klf");
    ASSERT_TRUE(save(first));
    const std::size_t blockCount = state->document.records().size();

    selectType(1);
    state->brushSets.at(0).attributes[0].current = 1;
    const BlockRecord brushBefore = state->brush;
    state->variables.get("saved")->value = 1;
    ASSERT_TRUE(load(first));
    EXPECT_EQ(state->document.records().size(), blockCount);
    EXPECT_EQ(sel->blocks.size(), blockCount);
    ASSERT_TRUE(save(second));
    EXPECT_EQ(readBytes(first), readBytes(second));

    // The current type, the brush and the snap sizes survive the load.
    EXPECT_EQ(state->brushSets.currentIndex(), 1u);
    EXPECT_EQ(state->brush.type, brushBefore.type);
    EXPECT_EQ(state->brush.values().size(), brushBefore.values().size());
    EXPECT_FLOAT_EQ(state->brush.values()[1].number, 7.0f);
    EXPECT_EQ(variable("snapX"), 10);
    EXPECT_EQ(variable("snapY"), 10);
    // Each type's current choices are those of before the load, which the brush panel shows:
    // the loaded blocks do not change what the next placed block is.
    EXPECT_EQ(state->brushSets.at(0).attributes[0].current, 1u);
    EXPECT_EQ(state->document.header()[1].value, "First line\nSecond line\n");
    EXPECT_EQ(variable("saved"), 1);  // setting "saved" belongs to the file commands
    EXPECT_TRUE(messages().empty());
}

TEST_F(SaveLoadTest, HeaderItemsMissingFromTheFileKeepTheirValues) {
    const std::string path = scratch("partial.klf");
    writeBytes(path, "medalTime: 30\r\nunknown: 4\r\n\r\nblocks:\r\n0 2 1 1 \r\n");
    click(25, 25);
    ASSERT_TRUE(load(path));
    EXPECT_EQ(state->document.header()[0].value, "Cave");
    EXPECT_EQ(state->document.header()[2].value, "30");
    ASSERT_EQ(sel->blocks.size(), 1u);
    EXPECT_FLOAT_EQ(sel->blocks[0]->position.x, 125.0f);
    EXPECT_FLOAT_EQ(sel->blocks[0]->position.y, 75.0f);
    EXPECT_EQ(state->document.records().front().values()[0].choice, 1);
}

TEST_F(SaveLoadTest, PathRoutingOnSave) {
    buildLevel();
    struct Case {
        const char* name;
        bool saved;
        const char* starts;
    };
    for (const Case& c :
         {Case{"x.klf", true, "levelName: Cave\r\n"}, Case{"X.KLF", true, "levelName: Cave\r\n"},
          Case{"x.klf.oed", true, "Cave\r\n"}, Case{"x.oed", true, "Cave\r\n2\r\n"},
          Case{"x.OED", true, "Cave\r\n"}, Case{"notes.txt", false, ""}}) {
        const std::string path = scratch(c.name);
        EXPECT_EQ(save(path), c.saved) << c.name;
        EXPECT_EQ(std::filesystem::exists(path), c.saved) << c.name;
        if (c.saved) {
            EXPECT_EQ(readBytes(path).rfind(c.starts, 0), 0u) << c.name;
        }
    }
    EXPECT_EQ(messages().size(), 1u);  // the refused name was reported
    EXPECT_FALSE(save(""));

    // An existing notes.txt is never truncated.
    writeBytes(scratch("keep.txt"), "precious");
    EXPECT_FALSE(save(scratch("keep.txt")));
    EXPECT_EQ(readBytes(scratch("keep.txt")), "precious");
}

TEST_F(SaveLoadTest, FailuresChangeNothing) {
    buildLevel();
    const std::string good = scratch("good.klf");
    ASSERT_TRUE(save(good));
    const std::string before = readBytes(good);

    // A save that cannot be written keeps the old file whole.
    std::filesystem::create_directories(scratch("locked.klf/inside"));
    EXPECT_FALSE(save(scratch("locked.klf")));
    EXPECT_FALSE(save(scratch("missing/folder/x.klf")));
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(readBytes(good), before);

    // Loads that cannot read a level leave the document as it was.
    writeBytes(scratch("notes.txt"), "levelName: Other\n\nblocks:\n0 0 0 0 \n");
    const std::size_t blocks = state->document.records().size();
    for (const std::string& path : {scratch("absent.klf"), scratch("notes.txt"), scratch("a-folder.klf")}) {
        std::filesystem::create_directories(scratch("a-folder.klf"));
        EXPECT_FALSE(load(path)) << path;
        EXPECT_EQ(state->document.records().size(), blocks) << path;
        EXPECT_EQ(state->document.header()[0].value, "Cave") << path;
    }
    EXPECT_EQ(messages().size(), 5u);
    EXPECT_FALSE(load(""));
}

TEST_F(SaveLoadTest, HostileFileReadsWhatItCan) {
    std::string text = "levelDescription: 99999999999\r\nline\r\n";
    const std::string path = scratch("hostile.klf");
    writeBytes(path, text);
    ASSERT_TRUE(load(path));
    EXPECT_EQ(state->document.header()[1].value, "line");  // the file ends first
    EXPECT_TRUE(sel->blocks.empty());

    writeBytes(path, "\nblocks:\n77 1 1 1\n-3 1 1\n4 4294967296 -9 7 -1e40 abc\n1 2 2 9999999999 3\n4 1 1 1");
    ASSERT_TRUE(load(path));
    ASSERT_EQ(sel->blocks.size(), 3u);
    for (const BlockRecord& r : state->document.records()) {
        EXPECT_GE(r.gx, 0);
        EXPECT_GE(r.gy, 0);
        EXPECT_LT(r.type, 5);
    }
    // The last line lacks its text and its line end; the number before it reads 0.
    EXPECT_EQ(state->document.records().back().values()[2].text, "");
    ASSERT_TRUE(save(scratch("again.klf")));
}

// A level saved with the editor's own attrs.xml is read by the game's level reader: every
// header key it needs is there and every block line gives the family, class and values placed.
TEST_F(SaveLoadTest, GameReadsOurLevel) {
    state->document.reset();
    std::vector<LevelInfoItem> items;
    std::vector<std::string> images;
    readAttributeDefinitions(std::string(KORV_SOURCE_DIR) + "/editor/data/attrs.xml", state->brushSets, items,
                             images);
    ASSERT_EQ(state->brushSets.count(), 5u);
    for (LevelInfoItem& item : items) {
        if (item.name == "levelDescription")
            item.value = "Mind the gap.\nmusic: decoy\nblocks:";
    }
    state->document.defineHeader(items);

    struct Placed {
        std::uint32_t type;
        int x, y;
        std::vector<AttrValue> values;
        BlockLine expected;
    };
    auto choice = [](int c) {
        AttrValue v;
        v.choice = c;
        return v;
    };
    auto number = [](float n) {
        AttrValue v;
        v.number = n;
        return v;
    };
    auto text = [](const std::string& t) {
        AttrValue v;
        v.text = t;
        v.isText = true;
        return v;
    };
    const Placed placed[] = {
        {0, 125, 75, {choice(24)}, {0, true, 2, 1, 24, 0, 0, ""}},
        {1, 25, 175, {choice(4), choice(3), number(5)}, {1, true, 0, 3, 4, 3, 5, ""}},
        {2, 12, 7, {choice(1)}, {2, true, 2, 1, 1, 0, 0, ""}},
        {3, 40, 90, {choice(0), number(12), number(30)}, {3, true, 40, 90, 0, 12, 30, ""}},
        {4, 52, 3, {choice(0), choice(2), text("boss.ogg")}, {4, true, 10, 0, 0, 2, 0, "boss.ogg"}},
    };
    for (const Placed& p : placed) {
        state->brushSets.setCurrent(p.type);
        const BrushSet& set = state->brushSets.at(p.type);
        state->variables.get("snapX")->value = set.snapX;
        state->variables.get("snapY")->value = set.snapY;
        state->brush.type = static_cast<std::int32_t>(p.type);
        state->brush.values() = p.values;
        click(p.x, p.y);
    }
    const std::string path = scratch("game.klf");
    ASSERT_TRUE(save(path));

    const LevelFile level = LevelFileReader::readFile(path);
    const LevelHeader& header = level.header;
    EXPECT_EQ(header.medalTime(), 120);
    EXPECT_EQ(header.text(LevelKey::Music), "level_meadow.ogg");
    EXPECT_EQ(header.text(LevelKey::Environment), "Stars");
    EXPECT_EQ(header.text(LevelKey::Rain), "0");
    EXPECT_EQ(header.text(LevelKey::Description), "Mind the gap.\nmusic: decoy\nblocks:");
    float read = 0;
    for (const char* key : {"startingAmmoEasy", "startingAmmoMedium", "startingAmmoHard", "diffuseLightRed",
                            "diffuseLightGreen", "diffuseLightBlue"})
        EXPECT_TRUE(LevelHeader::readNumber(header.text(key), read)) << key;

    ASSERT_TRUE(level.blockListFound);
    const std::vector<BlockLine>& lines = level.blocks;
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const BlockLine& want = placed[i].expected;
        EXPECT_EQ(lines[i].family, want.family) << i;
        EXPECT_EQ(lines[i].column, want.column) << i;
        EXPECT_EQ(lines[i].row, want.row) << i;
        EXPECT_EQ(lines[i].wholes, want.wholes) << i;
        EXPECT_EQ(lines[i].word, want.word) << i;
    }
}

// Every value that reaches a saved level loads in the game as the designer sees it: the check
// refuses, with a message naming the item, exactly the values the game's own readers would
// refuse or read as something else.
TEST_F(SaveLoadTest, ValuesTheGameWouldRefuseOrMisreadAreNeverSaved) {
    state->document.defineHeader({LevelInfoItem{"levelName", "", 0, "Cave"},
                                  LevelInfoItem{"medalTime", "", 1, "120"}, LevelInfoItem{"rain", "", 1, "0"},
                                  LevelInfoItem{"music", "", 0, "a.ogg"},
                                  LevelInfoItem{"diffuseLightRed", "", 1, "1"}});
    const std::string path = scratch("values.klf");

    struct HeaderCase {
        std::size_t item;
        const char* value;
        bool saved;
    };
    const HeaderCase headerCases[] = {
        {1, "95", true},
        {1, "-", false},
        {1, "", false},
        {1, "12abc", false},
        {1, "1e3", true},
        {1, "2.5", true},
        {1, "- 3", false},
        {1, "1e99", false},
        {2, "1", true},
        {2, "0.5", false},
        {2, "yes", false},
        {3, "boss.ogg", true},
        {3, "my song", false},
        {3, "", true},
        {4, "0.75", true},
        {4, ".", false},
        {0, "Any words at all", true},
    };
    for (const HeaderCase& c : headerCases) {
        const LevelInfoItem item = state->document.header()[c.item];
        setHeaderValue(c.item, c.value);
        std::filesystem::remove(path);
        const std::size_t reports = messages().size();
        EXPECT_EQ(save(path), c.saved) << item.name << ": " << c.value;
        if (c.saved) {
            const std::string value = LevelFileReader::readFile(path).header.text(item.name);
            if (item.kind == LevelInfoItem::Numeric) {
                float number = 0;
                EXPECT_TRUE(LevelHeader::readNumber(value, number)) << c.value;
                EXPECT_FLOAT_EQ(number, std::strtof(c.value, nullptr)) << c.value;
            }
            if (item.name == "rain") {
                int whole = -1;
                EXPECT_TRUE(LevelHeader::readWhole(value, whole)) << c.value;
                EXPECT_EQ(whole, std::atoi(c.value));
            } else {
                EXPECT_EQ(LevelHeader::firstWord(value),
                          std::string(c.value).substr(0, std::string(c.value).find(' ')));
            }
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
            ASSERT_EQ(messages().size(), reports + 1) << c.value;
            EXPECT_NE(messages().back().find("\"" + item.name + "\""), std::string::npos)
                << messages().back();
        }
        setHeaderValue(c.item, item.value);
    }

    // Block values: numbers are read as whole numbers, text values as one word.
    struct BlockCase {
        float number;
        const char* text;
        bool saved;
    };
    const BlockCase blockCases[] = {
        {5, "boss.ogg", true}, {-999999, "x", true},    {999999, "", true},
        {1.5f, "x", false},    {1000000, "x", false},   {-1e7f, "x", false},
        {3, "my song", false}, {3, "tab\there", false}, {std::nanf(""), "x", false},
    };
    selectType(4);
    for (const BlockCase& c : blockCases) {
        state->document.open(state->document.header(), {});  // no blocks, the same header
        state->brush.values()[1].number = c.number;
        state->brush.values()[2].text = c.text;
        click(150, 75);
        std::filesystem::remove(path);
        const std::size_t reports = messages().size();
        EXPECT_EQ(save(path), c.saved) << c.number << " " << c.text;
        if (!c.saved) {
            ASSERT_EQ(messages().size(), reports + 1);
            EXPECT_NE(messages().back().find("column 1, row 1"), std::string::npos) << messages().back();
            continue;
        }
        // The saved line read as the game reads a trigger's: class, target number, then the word.
        const std::string bytes = readBytes(path);
        const std::size_t at = bytes.find("blocks:\r\n") + 9;
        std::string line = bytes.substr(at, bytes.find("\r\n", at) - at);
        ASSERT_EQ(line.rfind("4 1 1 ", 0), 0u) << line;
        const BlockLine read = LevelFileReader::parseBlockLine(line);
        EXPECT_EQ(read.whole(1), static_cast<int>(c.number)) << line;
        EXPECT_EQ(read.word, c.text) << line;
    }

    // Cells: the game reads columns and rows up to its last one; a block beyond would move there.
    selectType(1);  // 10 x 10 cells
    for (const int column : {LevelFileReader::MaxCell, LevelFileReader::MaxCell + 1}) {
        state->document.open(state->document.header(), {});
        click(column * 10 + 5, 5);
        std::filesystem::remove(path);
        const std::size_t reports = messages().size();
        const bool saved = column <= LevelFileReader::MaxCell;
        EXPECT_EQ(save(path), saved) << column;
        if (saved) {
            const std::vector<BlockLine> lines = LevelFileReader::readFile(path).blocks;
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].column, column);
        } else {
            ASSERT_EQ(messages().size(), reports + 1);
            EXPECT_NE(messages().back().find("column " + std::to_string(column)), std::string::npos)
                << messages().back();
        }
    }
}

TEST_F(SaveLoadTest, UnknownBlockTypesAreReportedOnceWhenOpening) {
    const std::string path = scratch("future.klf");
    writeBytes(path, "\r\nblocks:\r\n0 1 1 1 \r\n7 2 2 0 \r\n9 3 3 0 \r\n-1 0 0 0 \r\n");
    ASSERT_TRUE(load(path));
    EXPECT_EQ(sel->blocks.size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("3 block lines"), std::string::npos) << messages()[0];
    EXPECT_NE(messages()[0].find(path), std::string::npos) << messages()[0];

    writeBytes(path, "\r\nblocks:\r\n0 1 1 1 \r\n");
    ASSERT_TRUE(load(path));
    EXPECT_EQ(messages().size(), 1u);  // nothing skipped, nothing said
}

// A file the editor cannot read whole still opens, so the designer sees what was read, with one
// message saying what was left out; one with old Mac line ends (a CR alone) reads whole. Opening
// a level also clears away the temporary files killed saves of it left behind.
TEST_F(SaveLoadTest, WhatALoadLeavesOutIsSaidAndWhatItReadIsShown) {
    const std::string path = scratch("odd.klf");
    writeBytes(path, "levelName: Odd\r\nmovie: intro\r\n0 1 1 1 \r\n");
    LevelReadReport report;
    ASSERT_TRUE(load(path, &report));
    EXPECT_EQ(state->document.header()[0].value, "Odd");
    EXPECT_TRUE(sel->blocks.empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "\"" + path + "\" was not read whole:\n" + report.notUnderstood() +
                                 "What was not read is left out when this level is saved.");
    EXPECT_NE(report.notUnderstood().find("no \"blocks:\" line"), std::string::npos);
    EXPECT_NE(report.notUnderstood().find("movie:"), std::string::npos);

    const std::string stale = path + ".saving~Xy12zW";
    writeBytes(stale, "half a save");
    const timespec longAgo[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), longAgo, 0), 0);
    writeBytes(path, "levelName: Mac\rmedalTime: 80\r\rblocks:\r0 1 1 1 \r0 2 2 0 \r");
    ASSERT_TRUE(load(path, &report));
    EXPECT_EQ(report.notUnderstood(), "");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(state->document.header()[0].value, "Mac");
    EXPECT_EQ(state->document.header()[2].value, "80");
    EXPECT_EQ(sel->blocks.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// Only plain files are read, and only up to 64 MiB: a FIFO or a link to a device would otherwise
// be read for ever.
TEST_F(SaveLoadTest, OnlyPlainFilesOfBoundedSizeAreRead) {
    buildLevel();
    const std::size_t blocks = state->document.records().size();
    const std::string fifo = scratch("pipe.klf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", scratch("zero.klf"));
    const std::string big = scratch("big.klf");
    std::ofstream(big) << "levelName: big\n";
    std::filesystem::resize_file(big, (64u << 20) + 1);

    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c : {Case{fifo, "not a plain file"}, Case{scratch("zero.klf"), "not a plain file"},
                          Case{big, "larger than 64 MiB"}}) {
        const std::size_t reports = messages().size();
        EXPECT_FALSE(load(c.path)) << c.path;
        ASSERT_EQ(messages().size(), reports + 1) << c.path;
        EXPECT_NE(messages().back().find(c.why), std::string::npos) << messages().back();
        EXPECT_NE(messages().back().find(c.path), std::string::npos) << messages().back();
        EXPECT_EQ(state->document.records().size(), blocks);
    }
    std::filesystem::resize_file(big, 64u << 20);
    EXPECT_TRUE(load(big));
}
