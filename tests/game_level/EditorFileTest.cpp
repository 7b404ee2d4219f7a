// A level written by the editor's own level-file writer reads back as the blocks placed.

#include "editor/document/LevelFile.h"
#include "game/core/level/LevelFileReader.h"

#include <gtest/gtest.h>

#include <fstream>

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
    const int want[6][7] = {{0, 3, 4, 5, 0, 0},       {1, 7, 2, 4, 1, 10}, {2, 45, 45, 1, 0, 0},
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
