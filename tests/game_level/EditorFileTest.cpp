// The two programs on one file: what the game builds a level from (its load, the menu's header scan)
// and what the editor opens, saves and copies read alike, for the level files of the tree and the
// fuzz targets' seeds; the level writer gives the stored files back byte for byte.

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/LevelDocument.h"
#include "editor/document/LevelFile.h"
#include "editor/framework/CVariableTable.h"
#include "common/BlockFamilies.h"
#include "common/Utf8.h"
#include "common/level/LevelFileReader.h"
#include "common/level/LevelFileWriter.h"
#include "game/core/profile/MapList.h"
#include "tests/support/BlockRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {
namespace fs = std::filesystem;

using korvtest::block;
using korvtest::choice;
using korvtest::number;
using korvtest::text;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor's own block types and header items, as it runs.
struct EditorDefinitions {
    BrushSetList catalogue;
    std::vector<LevelInfoItem> header;
    EditorDefinitions() {
        std::vector<std::string> images;
        readAttributeDefinitions(std::string(KORV_SOURCE_DIR) + "/editor/data/attrs.xml", catalogue, header,
                                 images);
    }
};

// The files both programs are held to: the level files of the tree and the seeds of the fuzz
// targets that read levels.
std::vector<fs::path> corpus(bool storedLevelsOnly) {
    std::vector<fs::path> files;
    const fs::path source(KORV_SOURCE_DIR);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / "data/levels"))
        if (entry.is_regular_file() && entry.path().extension() == ".klf")
            files.push_back(entry.path());
    if (!storedLevelsOnly)
        for (const char* seeds : {"game_level_file", "editor_level_file", "level_picture"})
            for (const fs::directory_entry& entry :
                 fs::directory_iterator(source / "tests/fuzz/corpus" / seeds))
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The value the editor's record holds in a family's column, as the line would hold it.
std::string columnValue(const AttrValue& value) {
    if (value.choice >= 0)
        return std::to_string(value.choice);
    if (value.isText)
        return value.text;
    return std::to_string(static_cast<int>(value.number));
}
std::string columnValue(const BlockLine& line, const BlockFamily& family, std::size_t column) {
    std::size_t whole = 0;
    for (std::size_t c = 0; c < column; ++c)
        whole += family.columns[c].isWhole();
    return family.columns[column].isWhole() ? std::to_string(line.whole(whole)) : line.word;
}

// What the editor keeps of a block line, as "type column row value value ...", or "" for a line
// it leaves out (and must report).
std::string keptOf(const BlockLine& line, const BrushSetList& catalogue) {
    const BlockFamily* family = BlockFamily::find(line.family);
    if (!line.familyRead || !family || static_cast<std::uint32_t>(line.family) >= catalogue.count())
        return "";
    const BrushSet& set = catalogue.at(static_cast<std::uint32_t>(line.family));
    std::string kept =
        std::to_string(line.family) + " " + std::to_string(line.column) + " " + std::to_string(line.row);
    std::size_t whole = 0;
    for (std::size_t c = 0; c < family->columns.size() && c < set.attributes.size(); ++c) {
        const bool isWhole = family->columns[c].isWhole();
        const int value = isWhole ? line.whole(whole++) : 0;
        if (set.attributes[c].kind == BrushAttribute::Choice && value < 0)
            return "";
        kept += " " + columnValue(line, *family, c);
    }
    return kept;
}
std::string keptOf(const BlockRecord& record) {
    std::string kept =
        std::to_string(record.type) + " " + std::to_string(record.gx) + " " + std::to_string(record.gy);
    for (const AttrValue& value : record.values())
        kept += " " + columnValue(value);
    return kept;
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
    appendBlock(blocks, block(4, 10, 2, {choice(0), choice(2), text("level_night.ogg")}));
    appendBlock(blocks, block(0, 5, 5, {choice(2)}));

    const std::string path = std::string(KORV_BINARY_DIR) + "/tests/editor_saved_level.klf";
    std::string error;
    ASSERT_TRUE(writeDocumentFile(path, levelFileText(header, blocks), error)) << error;

    const LevelFile read = LevelFileReader::readFile(path);
    ASSERT_TRUE(read.blockListFound);
    EXPECT_EQ(read.header.text(LevelKey::Description), "Mind the blocks: 0 9 9 9\nblocks:\n");
    EXPECT_EQ(read.header.medalTime(), 120);
    ASSERT_EQ(read.blocks.size(), 6u);
    const int want[6][6] = {{0, 3, 4, 5, 0, 0},      {1, 7, 2, 4, 1, 10}, {2, 45, 45, 1, 0, 0},
                            {3, 160, 220, 0, 12, 3}, {4, 10, 2, 0, 2, 0}, {0, 5, 5, 2, 0, 0}};
    for (size_t i = 0; i < read.blocks.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        const BlockLine& b = read.blocks[i];
        EXPECT_EQ((std::vector<int>{b.family, b.column, b.row, b.whole(0), b.whole(1), b.whole(2)}),
                  std::vector<int>(want[i], want[i] + 6));
        EXPECT_FALSE(b.leftOver);
    }
    EXPECT_EQ(read.blocks[4].word, "level_night.ogg");
}

namespace {
// Five block types of one choice each: enough for the editor to read every kind the game knows.
BrushSetList fiveTypes() {
    BrushSetList list;
    for (int type = 0; type < 5; ++type) {
        BrushSet set;
        set.addAttribute(korvtest::choiceList(10, 0));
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
        {"an empty line inside the block list is skipped",
         "\nblocks:\n0 1 1 1 \n\n\n0 2 2 2 \n",
         {{0, 1, 1}, {0, 2, 2}},
         ""},
        {"the first of two descriptions counts",
         "levelDescription: 0\none\nlevelDescription: 0\ntwo\nblocks:\n",
         {},
         "one\n"},
    };
    for (const Case& c : cases) {
        for (const std::string& text : {c.text, crlfBytes(c.text)}) {
            SCOPED_TRACE(std::string(c.name) + (text == c.text ? " (LF)" : " (CR LF)"));
            std::vector<std::vector<int>> game;
            for (const BlockLine& b : LevelFileReader::read(text).blocks)
                game.push_back({b.family, b.column, b.row});
            EXPECT_EQ(game, c.blocks);

            std::istringstream menu(text);
            MapInfo info;
            MapList::scanHeader(menu, info, "stem", 0);
            EXPECT_EQ(info.description, c.description);

            std::vector<LevelInfoItem> header(1);
            header[0].name = "levelDescription";
            header[0].kind = LevelInfoItem::Multiline;
            std::vector<BlockAt> editorBlocks;
            parseLevelText(text, fiveTypes(), header, editorBlocks);
            std::vector<std::vector<int>> editor;
            for (const BlockAt& b : editorBlocks)
                editor.push_back({b.record.type, b.record.gx, b.record.gy});
            EXPECT_EQ(editor, c.blocks);
            std::string editorDescription;
            std::istringstream lines(header[0].value);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty())
                    editorDescription += line + "\n";
            EXPECT_EQ(editorDescription, c.description);
        }
    }
}

// Every level file of the tree and every seed of the level readers' fuzz targets, through both
// programs: the header items the editor opens hold the values the game reads (and the menu shows),
// the blocks it opens are the game's block lines in their order with the values of their columns,
// and whatever it leaves out it reports. What the editor then saves reads back to the same blocks.
TEST(EditorFile, EveryCorpusFileReadsAlikeInBothPrograms) {
    const EditorDefinitions editor;
    ASSERT_EQ(editor.catalogue.count(), BlockFamily::all().size());
    const std::vector<fs::path> files = corpus(false);
    ASSERT_GT(files.size(), 30u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const LevelFile game = LevelFileReader::readFile(file.string());
        std::istringstream menuIn(readBytes(file));
        MapInfo menu;
        MapList::scanHeader(menuIn, menu, "stem", 0);

        CVariableTable variables;
        LevelDocument document(variables);
        document.defineHeader(editor.header);
        LevelReadReport report;
        const FileOutcome opened = document.load(file.string(), editor.catalogue, &report);
        ASSERT_TRUE(opened.done) << opened.message;

        // The header.
        for (const LevelInfoItem& item : document.header()) {
            const std::string* value = game.header.find(item.name);
            EXPECT_EQ(item.value, value ? *value : item.defaultValue) << item.name;
        }
        EXPECT_EQ(menu.levelName, Utf8::repaired(game.header.text(LevelKey::Name)));
        EXPECT_EQ(menu.description, Utf8::repaired(game.header.descriptionShown()));
        EXPECT_EQ(menu.medalTime, game.header.medalTime());

        // The blocks, in order; the lines left out are all reported.
        std::vector<std::string> gameKept, editorKept;
        std::size_t leftOut = 0, blank = 0;
        for (const BlockLine& line : game.blocks) {
            const std::string kept = keptOf(line, editor.catalogue);
            if (!kept.empty())
                gameKept.push_back(kept);
            else if (!line.familyRead && !line.leftOver)
                ++blank;
            else
                ++leftOut;
        }
        for (const BlockRecord& record : document.records())
            editorKept.push_back(keptOf(record));
        EXPECT_EQ(editorKept, gameKept);
        EXPECT_EQ(leftOut, report.unknownTypes + report.unreadableBlockLines + report.negativeChoiceLines);
        EXPECT_EQ(gameKept.size() + leftOut + blank, game.blocks.size());
        EXPECT_EQ(report.blockListFound, game.blockListFound);
        EXPECT_EQ(opened.message.empty(), report.notUnderstood().empty());

        // The editor's save, read by the game: the same blocks again.
        const LevelFile saved = LevelFileReader::read(levelFileText(document.header(), document.records()));
        std::vector<std::string> savedKept;
        for (const BlockLine& line : saved.blocks)
            savedKept.push_back(keptOf(line, editor.catalogue));
        EXPECT_EQ(savedKept, gameKept);
    }
}

// The level writer gives every stored level back byte for byte: the campaign, the fixtures of the
// tests and the menu tests' own campaign.
TEST(EditorFile, TheWriterReproducesEveryStoredLevel) {
    const std::vector<fs::path> files = corpus(true);
    ASSERT_GT(files.size(), 25u);
    for (const fs::path& file : files) {
        const std::string bytes = readBytes(file);
        EXPECT_EQ(crlfBytes(LevelFileWriter::text(LevelFileReader::read(bytes))), bytes) << file.string();
    }
}
