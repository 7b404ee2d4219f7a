// A level written by the editor's own level-file writer reads back as the blocks placed.

#include "editor/document/LevelFile.h"
#include "game/core/level/LevelFileReader.h"
#include "game/core/profile/MapList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
AttrValue choice(int index) {
    AttrValue v;
    v.choice = index;
    return v;
}
AttrValue number(float value) {
    AttrValue v;
    v.number = value;
    return v;
}
AttrValue text(const std::string& value) {
    AttrValue v;
    v.text = value;
    v.isText = true;
    return v;
}
BlockRecord block(int type, int gx, int gy, std::vector<AttrValue> values) {
    BlockRecord r;
    r.type = type;
    r.gx = gx;
    r.gy = gy;
    for (const AttrValue& v : values)
        r.addValue(v);
    return r;
}
}  // namespace

TEST(EditorFile, SavedLevelParsesToThePlacedBlocks) {
    std::vector<LevelInfoItem> header(3);
    header[0].name = "levelName";
    header[0].value = "Saved";
    header[1].name = "levelDescription";
    header[1].kind = LevelInfoItem::Multiline;
    header[1].value = "Mind the blocks: 0 9 9 9\nblocks:\n";
    header[2].name = "medalTime";
    header[2].kind = LevelInfoItem::Numeric;
    header[2].value = "120";
    BlockList blocks;
    appendBlock(blocks, block(0, 3, 4, {choice(5)}));
    appendBlock(blocks, block(1, 7, 2, {choice(4), choice(1), number(10)}));
    appendBlock(blocks, block(2, 45, 45, {choice(1)}));
    appendBlock(blocks, block(3, 160, 220, {choice(0), number(12), number(3)}));
    appendBlock(blocks, block(4, 10, 2, {choice(0), number(2), text("level_night.ogg")}));
    appendBlock(blocks, block(0, 5, 5, {choice(2), number(2.5f)}));

    const std::string path = std::string(KORV_BINARY_DIR) + "/tests/editor_saved_level.klf";
    std::string error;
    ASSERT_TRUE(writeDocumentFile(path, levelFileText(header, blocks), error)) << error;

    std::ifstream in(path, std::ios::binary);
    bool found = false;
    const std::vector<BlockLine> read = LevelFileReader::readBlocks(in, &found);
    ASSERT_TRUE(found);
    ASSERT_EQ(read.size(), 6u);
    const int want[6][7] = {{0, 3, 4, 5, 0, 0},      {1, 7, 2, 4, 1, 10}, {2, 45, 45, 1, 0, 0},
                            {3, 160, 220, 0, 12, 3}, {4, 10, 2, 0, 2, 0}, {0, 5, 5, 2, 0, 0}};
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        EXPECT_EQ(read[i].kind, want[i][0]);
        EXPECT_EQ(read[i].column, want[i][1]);
        EXPECT_EQ(read[i].row, want[i][2]);
        EXPECT_EQ(read[i].objectClass, want[i][3]);
        EXPECT_EQ(read[i].first, want[i][4]);
        EXPECT_EQ(read[i].second, want[i][5]);
    }
    EXPECT_EQ(read[4].word, "level_night.ogg");
}

namespace {
// Five block types of one choice each: enough for the editor to read every kind the game knows.
BrushSetList fiveTypes() {
    BrushSetList list;
    for (int type = 0; type < 5; ++type) {
        BrushSet set;
        BrushAttribute kind;
        for (int i = 0; i < 10; ++i)
            kind.addChoice("k" + std::to_string(i), "", "", i == 0);
        set.addAttribute(kind);
        list.add(set);
    }
    return list;
}
}  // namespace

// The game's loader, the menu's header scan and the editor's reader split a file into header,
// description and block list alike, whatever the level name or the description count holds.
TEST(EditorFile, GameMenuAndEditorAgreeOnHeaderAndBlocks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<int>> blocks;  // kind, column, row
        std::string description;               // the menu's form: non-empty lines, each ended by LF
    };
    const Case cases[] = {
        {"a level name holding blocks:",
         "levelName: Building blocks: part 2\nlevelDescription: 1\n1 snake and 2 power-ups\nblocks:\n"
         "medalTime: 30\n\nblocks:\n0 3 4 5 \n2 6 7 1 \n",
         {{0, 3, 4}, {2, 6, 7}},
         "1 snake and 2 power-ups\nblocks:\n"},
        {"a count beyond the int range takes the lines that exist",
         "levelName: Huge\nlevelDescription: 99999999999\nfirst\n\nblocks:\n0 1 1 1 \n",
         {},
         "first\nblocks:\n0 1 1 1 \n"},
        {"a negative count takes no line",
         "levelDescription: -5\nmedalTime: 3\n\nblocks:\n1 2 3 4 \n",
         {{1, 2, 3}},
         ""},
        {"no empty line before the block list", "levelName: Tight\nblocks:\n0 9 9 1 \n", {{0, 9, 9}}, ""},
        {"blocks: with more on its line is header", "levelName: x\nblocks: 0 1 1 1\n", {}, ""},
        {"a byte-order mark before the first line",
         "\xEF\xBB\xBF"
         "blocks:\n3 100001 2 0 \n",
         {{3, 100000, 2}},
         ""},
    };
    for (const Case& c : cases) {
        for (const std::string& text : {c.text, crlfBytes(c.text)}) {
            SCOPED_TRACE(std::string(c.name) + (text == c.text ? " (LF)" : " (CR LF)"));
            std::istringstream game(text);
            const std::vector<BlockLine> gameBlocks = LevelFileReader::readBlocks(game);
            ASSERT_EQ(gameBlocks.size(), c.blocks.size());
            for (size_t i = 0; i < gameBlocks.size(); ++i)
                EXPECT_EQ((std::vector<int>{gameBlocks[i].kind, gameBlocks[i].column, gameBlocks[i].row}),
                          c.blocks[i]);

            std::istringstream menu(text);
            MapInfo info;
            MapList::scanHeader(menu, info, "stem", 0);
            EXPECT_EQ(info.description, c.description);

            std::vector<LevelInfoItem> header(1);
            header[0].name = "levelDescription";
            header[0].kind = LevelInfoItem::Multiline;
            std::vector<LevelBlockLine> editorBlocks;
            parseLevelText(text, fiveTypes(), header, editorBlocks);
            ASSERT_EQ(editorBlocks.size(), c.blocks.size());
            for (size_t i = 0; i < editorBlocks.size(); ++i)
                EXPECT_EQ((std::vector<int>{static_cast<int>(editorBlocks[i].type), editorBlocks[i].gx,
                                            editorBlocks[i].gy}),
                          c.blocks[i]);
            std::string editorDescription;
            std::istringstream lines(header[0].value);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty())
                    editorDescription += line + "\n";
            EXPECT_EQ(editorDescription, c.description);
        }
    }
}
