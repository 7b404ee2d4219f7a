// The level document alone, with no world, sprites or editing entity: commands change it and tell
// its listeners, undo and redo restore its bytes, a selection's moves join one step, New and
// reading files replace it, and errors come back as text with no message box.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/BlockChange.h"
#include "editor/document/HeaderChange.h"
#include "editor/document/LevelDocument.h"
#include "editor/document/LevelFile.h"
#include "editor/framework/CVariableTable.h"
#include "platform/win32/win32.h"

namespace {

// Writes down every notice as one line.
class Notices : public DocumentListener {
public:
    void blocksTakenOut(const std::vector<std::uint64_t>& orders) override {
        log.push_back("out " + joined(orders));
    }
    void blocksPutBack(const std::vector<PlacedBlock>& blocks) override {
        std::vector<std::uint64_t> orders;
        for (const PlacedBlock& b : blocks)
            orders.push_back(b.order);
        log.push_back("in " + joined(orders));
    }
    void blockMoved(const PlacedBlock& block) override {
        log.push_back("moved " + std::to_string(block.order) + " to " + std::to_string(block.record->gx));
    }
    void blocksRevalued(const std::vector<std::uint64_t>& orders) override {
        log.push_back("revalued " + joined(orders));
    }
    void levelReplaced() override { log.push_back("replaced"); }

    std::vector<std::string> log;

private:
    static std::string joined(const std::vector<std::uint64_t>& orders) {
        std::string s;
        for (std::uint64_t o : orders)
            s += (s.empty() ? "" : ",") + std::to_string(o);
        return s;
    }
};

BlockRecord tile(std::int32_t gx, std::int32_t gy, std::int32_t kind) {
    BlockRecord r;
    r.gx = gx;
    r.gy = gy;
    AttrValue v;
    v.choice = kind;
    r.addValue(v);
    return r;
}

BrushSetList oneType() {
    BrushSetList sets;
    BrushSet set;
    BrushAttribute kind;
    for (int c = 0; c < 3; ++c)
        kind.addChoice("c" + std::to_string(c), "", "", false);
    set.addAttribute(kind);
    sets.add(set);
    return sets;
}

class LevelDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any message box fails the test: the document only reports.
        dialogs.onUnexpected = [](const win32::DialogCall& call) { ADD_FAILURE() << "a box: " << call.text; };
        document.defineHeader({LevelInfoItem{"levelName", "Untitled", 0, "Cave"}});
        document.open(document.header(), {BlockAt{25, 25, tile(0, 0, 0)}, BlockAt{75, 25, tile(1, 0, 1)}});
        document.addListener(&notices);
    }

    std::string bytes() const { return levelFileText(document.header(), document.records()); }
    int saved() { return variables.get("saved")->value; }

    // Places a block at the cell's centre, taking out the one given (0 for none): as one command.
    void place(std::int32_t gx, std::uint64_t replacing = 0) {
        auto change = std::make_unique<BlockChange>(document);
        if (replacing)
            change->remove(*document.find(replacing));
        change->add(static_cast<float>(gx * 50 + 25), 25, document.takeOrder(), tile(gx, 0, 2));
        document.run(std::move(change));
    }

    std::unique_ptr<BlockChange> moveBy(std::uint64_t order, std::int32_t columns) {
        auto change = std::make_unique<BlockChange>(document);
        const PlacedBlock& at = *document.find(order);
        const float x = at.x + static_cast<float>(columns * 50);
        change->move(order, BlockPlace{at.x, at.y, at.record->gx, at.record->gy},
                     BlockPlace{x, at.y, at.record->gx + columns, at.record->gy});
        return change;
    }

    win32::ScriptedDialogs dialogs;
    CVariableTable variables;
    LevelDocument document{variables};
    Notices notices;
};

TEST_F(LevelDocumentTest, CommandsTellListenersAndUndoRestoresTheBytes) {
    const std::string before = bytes();
    place(1, 2);  // over the block at column 1
    place(4);
    document.run(moveBy(1, 2));
    document.run(std::make_unique<HeaderChange>(document, std::vector<std::string>{"Falls"}));
    EXPECT_EQ(notices.log, (std::vector<std::string>{"out 2", "in 3", "in 4", "moved 1 to 2"}));
    const std::string after = bytes();
    EXPECT_EQ(after, "levelName: Falls\n\nblocks:\n0 2 0 0 \n0 1 0 2 \n0 4 0 2 \n");

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(document.history().undo());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(saved(), 1);
    ASSERT_EQ(document.blocks().size(), 2u);
    EXPECT_EQ(document.blocks()[1].order, 2u);  // the block taken out is back in its place
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(document.history().redo());
    EXPECT_EQ(bytes(), after);
}

TEST_F(LevelDocumentTest, MovesJoinTheirStepUntilAnotherStepOrASave) {
    const std::string before = bytes();
    EditHistory::StepId drag = document.runJoined(moveBy(1, 1), 0);
    drag = document.runJoined(moveBy(1, 1), drag);
    auto drop = std::make_unique<BlockChange>(document);
    drop->remove(*document.find(2));
    EXPECT_EQ(document.runJoined(std::move(drop), drag), drag);
    EXPECT_EQ(document.history().stepCount(), 1u);
    EXPECT_TRUE(document.history().undo());
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(document.history().redo());

    // Saved in between, or after another step: a move makes a step of its own.
    document.history().markSaved();
    EXPECT_NE(document.runJoined(moveBy(1, 1), drag), drag);
    EXPECT_EQ(document.history().stepCount(), 2u);
    const EditHistory::StepId next = document.runJoined(moveBy(1, 1), 0);
    place(6);
    EXPECT_NE(document.runJoined(moveBy(1, 1), next), next);
    EXPECT_EQ(document.history().stepCount(), 5u);
}

// Values changed in place: one notice for the blocks, in the level's order; the blocks keep their
// places and numbers, and undo brings back the values of before each step.
TEST_F(LevelDocumentTest, ValuesChangeInPlace) {
    const std::string before = bytes();
    AttrValue two, one;
    two.choice = 2;
    one.choice = 1;
    auto change = std::make_unique<BlockChange>(document);
    change->setValue(*document.find(2), 0, two);
    change->setValue(*document.find(1), 0, two);
    EXPECT_FALSE(change->changesNothing());
    document.run(std::move(change));
    const std::string edited = bytes();
    EXPECT_EQ(edited, "levelName: Cave\n\nblocks:\n0 0 0 2 \n0 1 0 2 \n");
    // Typed on in the panel: changes joined to one step.
    auto first = std::make_unique<BlockChange>(document);
    first->setValue(*document.find(1), 0, one);
    const EditHistory::StepId step = document.runJoined(std::move(first), 0);
    auto second = std::make_unique<BlockChange>(document);
    second->setValue(*document.find(1), 0, one);
    second->setValue(*document.find(2), 0, one);
    EXPECT_EQ(document.runJoined(std::move(second), step), step);
    EXPECT_EQ(notices.log, (std::vector<std::string>{"revalued 1,2", "revalued 1", "revalued 1,2"}));

    EXPECT_TRUE(document.history().undo());
    EXPECT_EQ(bytes(), edited);
    EXPECT_TRUE(document.history().undo());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(document.blocks()[0].order, 1u);
    EXPECT_TRUE(document.history().redo());
    EXPECT_EQ(bytes(), edited);
    EXPECT_EQ(notices.log.back(), "revalued 1,2");
}

TEST_F(LevelDocumentTest, NewAndOpenReplaceTheLevel) {
    place(3);
    document.reset();
    EXPECT_TRUE(document.blocks().empty());
    EXPECT_TRUE(document.records().empty());
    EXPECT_EQ(document.header()[0].value, "Untitled");
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(notices.log.back(), "replaced");

    const std::string dir = testing::TempDir() + "level_document";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/read.klf";
    {
        std::string error;
        ASSERT_TRUE(writeDocumentFile(path, "levelName: Read\nextra: 1\n\nblocks:\n0 2 3 1 \n", error))
            << error;
    }
    LevelReadReport report;
    const FileOutcome read = document.load(path, oneType(), &report);
    EXPECT_TRUE(read.done);
    EXPECT_NE(read.message.find("was not read whole"), std::string::npos) << read.message;
    EXPECT_EQ(report.unknownLines.size(), 1u);
    ASSERT_EQ(document.blocks().size(), 1u);
    EXPECT_FLOAT_EQ(document.blocks()[0].x, 125.0f);  // the middle of column 2 on the 50-unit grid
    EXPECT_EQ(bytes(), "levelName: Read\n\nblocks:\n0 2 3 1 \n");
}

// Errors name the file and what is wrong; a failed read or write leaves the level as it was.
TEST_F(LevelDocumentTest, FileErrorsAreReportedNotShown) {
    const std::string before = bytes();
    const std::string dir = testing::TempDir() + "level_document";
    std::filesystem::create_directories(dir);
    struct Case {
        bool load;
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {true, dir + "/missing.klf", "Couldn't read the level file"},
        {true, dir + "/level.txt", "only level files (.klf)"},
        {false, dir + "/level.txt", "must end in .klf"},
        {false, dir + "/no folder/level.klf", "no folder"},
    };
    for (const Case& c : cases) {
        const FileOutcome outcome =
            c.load ? document.load(c.path, oneType()) : document.save(c.path, oneType());
        EXPECT_FALSE(outcome.done) << c.path;
        EXPECT_NE(outcome.message.find(c.why), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(c.path), std::string::npos) << outcome.message;
        EXPECT_EQ(bytes(), before);
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
