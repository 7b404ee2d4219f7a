// Undo and redo through the edit history: every kind of change, undone, leaves a level that saves
// to the bytes saved before it, and redone, to the bytes saved after it; one change is one step;
// the saved state follows the history; at least 100 steps are kept; a new level forgets them.
#include "DocumentFixture.h"
#include "tests/editor_document/BenchLevel.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "editor/document/HeaderChange.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"

class UndoTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        state->document.defineHeader(
            {LevelInfoItem{"levelName", "Untitled", 0, "Cave"}, LevelInfoItem{"medalTime", "120", 1, "95"}});
    }

    // Blocks of every type, interleaved in placement order, with values off the defaults; made
    // outside the history, as a file is read.
    void buildLevel() {
        const auto put = [&](std::uint32_t type, float x, float y) {
            selectType(type);
            pointAt(static_cast<int>(x), static_cast<int>(y));
            appendBlocks(*state, static_cast<int>(type), {{sel->position.x, sel->position.y}});
        };
        put(0, 25, 25);
        put(1, 33, 47);
        state->brush.values()[0].choice = 2;
        put(0, 75, 25);
        put(2, 250, 125);
        put(0, 125, 25);
        put(0, 125, 75);
        selectType(0);
        ASSERT_FALSE(state->document.history().canUndo());
    }

    std::string saved(const std::string& name) {
        EXPECT_TRUE(save(scratch(name)));
        return readBytes(scratch(name));
    }

    // Selects the cells of the current type around the points, as clicks in Select mode do.
    void selectCells(std::initializer_list<std::pair<float, float>> points) {
        for (const auto& [x, y] : points)
            sel->selectAt(x, y);
    }

    // Ctrl+drags the selection with the button held; letGo ends it.
    void drag(int fromX, int fromY, int toX, int toY) {
        win32::setKeyDown(VK_LBUTTON, true);
        pointAt(fromX, fromY);
        sel->beginMove();
        pointAt(toX, toY);
        sel->moveSelection();
    }
    void letGo() {
        win32::setKeyDown(VK_LBUTTON, false);
        sel->release();
    }
};

TEST_F(UndoTest, EachKindOfChangeUndoesAndRedoesToTheSameBytes) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"placing over a block",
         [&] {
             state->brush.values()[0].choice = 3;
             click(75, 25);
         }},
        {"placing in an empty cell", [&] { click(325, 225); }},
        {"placing a block of another type",
         [&] {
             selectType(2);
             click(150, 25);
         }},
        {"erasing the middle block",
         [&] {
             pointAt(75, 25);
             sel->eraseBlock();
         }},
        {"a painted stroke over six cells, one of them holding a block",
         [&] {
             sel->beginStroke();
             click(25, 175);
             pointAt(175, 25);  // from (0,3) to (3,0), over the block at (2,1)
             sel->strokeFrom(25, 175, false);
             sel->endStroke();
         }},
        {"an erasing stroke",
         [&] {
             sel->beginStroke();
             pointAt(25, 25);
             sel->eraseBlock();
             pointAt(140, 25);
             sel->strokeFrom(25, 25, true);
             sel->endStroke();
         }},
        {"a move with its drop onto a block",
         [&] {
             selectCells({{25, 25}, {75, 25}});
             drag(25, 25, 75, 75);
             drag(75, 75, 125, 75);  // on in the same drag
             letGo();
         }},
        {"a move of blocks of two types",
         [&] {
             selectCells({{25, 25}});
             selectType(1);
             selectCells({{35, 45}});
             selectType(0);
             drag(25, 25, 225, 175);
             letGo();
         }},
        {"deleting the selection",
         [&] {
             selectCells({{75, 25}, {125, 75}, {25, 25}});
             sel->deleteSelected();
         }},
        {"deleting a selection while it is moved",
         [&] {
             selectCells({{75, 25}});
             drag(75, 25, 125, 25);
             sel->deleteSelected();
             letGo();
         }},
        {"select all and delete",
         [&] {
             sel->selectAll();
             sel->deleteSelected();
         }},
        {"new header values",
         [&] {
             state->document.run(std::make_unique<HeaderChange>(state->document,
                                                                std::vector<std::string>{"Waterfall", "80"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->document.reset();
        setHeaderValue(0, "Cave");
        setHeaderValue(1, "95");
        buildLevel();
        const std::string before = saved("before.klf");
        c.change();
        const std::string after = saved("after.klf");
        ASSERT_NE(before, after);
        EXPECT_EQ(state->document.history().stepCount(), 1u);
        EXPECT_TRUE(sel->undo());
        EXPECT_EQ(saved("undone.klf"), before);
        EXPECT_FALSE(sel->undo());
        EXPECT_TRUE(sel->redo());
        EXPECT_EQ(saved("redone.klf"), after);
        EXPECT_FALSE(sel->redo());
        // Undone and done again, the blocks are the ones the next change finds.
        EXPECT_TRUE(sel->undo());
        EXPECT_TRUE(sel->redo());
        EXPECT_EQ(saved("again.klf"), after);
        EXPECT_EQ(state->document.records().size(), sel->blocks.size());
    }
}

// A move lands when the button goes up, taking out what it covers in the same step: one undo puts
// back the moved and the covered blocks exactly, and selects them; a drag back to where it began
// changes nothing and leaves no step. An undo while the button is still held lands the drag first.
TEST_F(UndoTest, AMoveLandsWhenTheButtonGoesUp) {
    buildLevel();
    const std::string before = saved("before.klf");
    selectCells({{25, 25}});
    drag(25, 25, 75, 25);
    EXPECT_TRUE(sel->isMoving());
    letGo();
    EXPECT_FALSE(sel->isMoving());
    EXPECT_EQ(sel->blocks.size(), 5u);  // the block at (75, 25) was covered
    const std::string after = saved("after.klf");
    EXPECT_TRUE(sel->undo());
    EXPECT_EQ(saved("undone.klf"), before);
    EXPECT_EQ(sel->selected.size(), 2u);  // the moved block and the one it had covered
    EXPECT_TRUE(sel->redo());
    EXPECT_EQ(saved("redone.klf"), after);
    EXPECT_EQ(sel->selected.size(), 1u);

    state->document.history().markSaved();
    const std::size_t stepsBefore = state->document.history().stepCount();
    drag(75, 25, 125, 25);
    drag(125, 25, 75, 25);
    letGo();
    EXPECT_EQ(variable("saved"), 1);
    EXPECT_EQ(state->document.history().stepCount(), stepsBefore);
    EXPECT_EQ(saved("back.klf"), after);

    drag(75, 25, 175, 75);
    EXPECT_TRUE(sel->undo());
    EXPECT_FALSE(sel->isMoving());
    EXPECT_EQ(saved("undone again.klf"), after);
    win32::setKeyDown(VK_LBUTTON, false);

    // A press with Ctrl that moves nothing is no edit either.
    state->document.history().markSaved();
    const std::size_t steps = state->document.history().stepCount();
    drag(75, 25, 75, 25);
    letGo();
    EXPECT_EQ(variable("saved"), 1);
    EXPECT_EQ(state->document.history().stepCount(), steps);
}

TEST_F(UndoTest, UndoingBackToTheSavedStateCountsAsSaved) {
    click(25, 25);
    state->document.history().markSaved();
    EXPECT_EQ(variable("saved"), 1);
    click(75, 25);
    EXPECT_EQ(variable("saved"), 0);
    sel->undo();
    EXPECT_EQ(variable("saved"), 1);
    sel->redo();
    EXPECT_EQ(variable("saved"), 0);
    sel->undo();
    // Another change from the saved state replaces what could have been redone; undoing it
    // comes back to the saved state.
    click(125, 25);
    EXPECT_EQ(variable("saved"), 0);
    EXPECT_FALSE(sel->redo());
    sel->undo();
    EXPECT_EQ(variable("saved"), 1);
    // An edit action that changes nothing is no edit: no step, and the level stays saved.
    pointAt(400, 400);
    sel->eraseBlock();
    EXPECT_EQ(variable("saved"), 1);
    EXPECT_TRUE(sel->redo());
    sel->undo();
    EXPECT_EQ(variable("saved"), 1);

    // Saved after a step, then undone past it and changed: the saved state can never come back.
    click(75, 25);
    state->document.history().markSaved();
    sel->undo();
    sel->undo();
    click(175, 25);
    sel->undo();
    EXPECT_EQ(variable("saved"), 0);
}

TEST_F(UndoTest, AHundredStepsAreKeptAndTheOldestGoFirst) {
    const std::string empty = saved("empty.klf");
    const auto cell = [](int i) { return std::pair<int, int>{25 + 50 * (i % 20), 25 + 50 * (i / 20)}; };
    for (int i = 0; i < 100; ++i)
        click(cell(i).first, cell(i).second);
    const std::string full = saved("full.klf");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(sel->undo()) << i;
    EXPECT_FALSE(sel->undo());
    EXPECT_EQ(saved("undone.klf"), empty);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(sel->redo()) << i;
    EXPECT_EQ(saved("redone.klf"), full);

    click(cell(100).first, cell(100).second);  // the 101st: the first step is forgotten
    int undone = 0;
    while (sel->undo())
        ++undone;
    EXPECT_EQ(undone, 100);
    ASSERT_EQ(sel->blocks.size(), 1u);
    EXPECT_FLOAT_EQ(sel->blocks[0]->position.x, 25.0f);
}

TEST_F(UndoTest, ANewOrOpenedLevelForgetsTheSteps) {
    click(25, 25);
    const std::string path = scratch("one.klf");
    ASSERT_TRUE(save(path));
    click(75, 25);
    ASSERT_TRUE(load(path));
    EXPECT_FALSE(sel->undo());
    EXPECT_EQ(sel->blocks.size(), 1u);

    click(75, 25);
    state->document.reset();
    EXPECT_FALSE(sel->undo());
    EXPECT_TRUE(sel->blocks.empty());
    EXPECT_TRUE(state->document.records().empty());
}

// Every cell the pointer crossed between two motion events gets a block, in the order crossed.
TEST_F(UndoTest, AStrokePaintsEveryCrossedCellInOrder) {
    struct Case {
        int fromX, fromY, toX, toY;
        std::vector<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        {25, 25, 225, 25, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {225, 25, 25, 25, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {10, 10, 140, 60, {{1, 0}, {2, 0}, {2, 1}}},  // a slope: the cells the segment passes through
        {40, 40, 10, 10, {}},                         // within the cell it came from
    };
    for (const Case& c : cases) {
        state->document.reset();
        pointAt(c.toX, c.toY);
        sel->strokeFrom(static_cast<float>(c.fromX), static_cast<float>(c.fromY), false);
        std::vector<std::pair<int, int>> cells;
        for (const BlockRecord& r : state->document.records())
            cells.emplace_back(r.gx, r.gy);
        EXPECT_EQ(cells, c.cells) << c.fromX << "," << c.fromY << " to " << c.toX << "," << c.toY;
        EXPECT_FLOAT_EQ(sel->position.x, static_cast<float>(c.toX / 50 * 50 + 25));
    }
}
