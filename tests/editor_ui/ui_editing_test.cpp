// Editing in the level view as a designer does it: presses act where they happen, a drag paints
// every crossed cell as one step, the wheel scrolls, and Undo, Redo and Select All from the menu
// and the keyboard.
#include "EditorFixture.h"

#include "editor/document/MapBlock.h"

#include <set>

namespace editortest {
namespace {

class EditingTest : public EditorTest {
protected:
    std::set<std::pair<int, int>> cells() const {
        std::set<std::pair<int, int>> out;
        for (const BlockRecord& r : state->document.records())
            out.emplace(r.gx, r.gy);
        return out;
    }

    void ctrlKey(int vk, bool shift = false) {
        SetFocus(mainHandle);
        win32::key(VK_CONTROL, true);
        if (shift)
            win32::key(VK_SHIFT, true);
        pressKey(vk);
        if (shift)
            win32::key(VK_SHIFT, false);
        win32::key(VK_CONTROL, false);
        pump();
    }
};

// The pointer rests on one cell, jumps to another and clicks there with no move between: the press
// acts at its own position. The same for erasing, and for a rectangle's anchor.
TEST_F(EditingTest, APressActsWhereItHappensNotWhereTheLastMoveWas) {
    hover(425, 425);
    win32::advanceClock(1000);
    win32::mouseButton(view->handle(), 125, 125, VK_LBUTTON, true);
    win32::mouseButton(view->handle(), 125, 125, VK_LBUTTON, false);
    pump();
    EXPECT_EQ(cells(), (std::set<std::pair<int, int>>{{2, 2}}));

    hover(425, 425);
    win32::advanceClock(1000);
    win32::mouseButton(view->handle(), 125, 125, VK_RBUTTON, true);  // Draw: the right button erases
    win32::mouseButton(view->handle(), 125, 125, VK_RBUTTON, false);
    pump();
    EXPECT_TRUE(state->document.records().empty());

    // One pixel either side of the border between columns 1 and 2, reached from the far side.
    for (const auto& [from, at, column] : {std::tuple{160, 100, 2}, std::tuple{60, 99, 1}}) {
        hover(from, 25);
        win32::advanceClock(1000);
        win32::mouseButton(view->handle(), at, 25, VK_LBUTTON, true);
        win32::mouseButton(view->handle(), at, 25, VK_LBUTTON, false);
        pump();
        EXPECT_EQ(state->document.records().back().gx, column) << at;
    }
}

// A fast drag: two motion events far apart. Every cell between gets a block, and the press with
// all it painted is one step of Undo.
TEST_F(EditingTest, AFastDragPaintsEveryCrossedCellAsOneStep) {
    win32::advanceClock(1000);
    win32::mouseButton(view->handle(), 25, 25, VK_LBUTTON, true);
    win32::mouseMove(view->handle(), 230, 30);
    win32::mouseMove(view->handle(), 240, 130);
    win32::mouseButton(view->handle(), 240, 130, VK_LBUTTON, false);
    pump();
    EXPECT_EQ(cells(),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}}));
    click(325, 325);
    ctrlKey('Z');
    EXPECT_EQ(cells().size(), 7u);
    ctrlKey('Z');
    EXPECT_TRUE(state->document.records().empty());
    ctrlKey('Y');
    EXPECT_EQ(cells().size(), 7u);
    ctrlKey('Z', true);  // Ctrl+Shift+Z redoes too
    EXPECT_EQ(cells().size(), 8u);
    EXPECT_EQ(var("saved")->value, 0);
}

TEST_F(EditingTest, UndoAndRedoFromTheMenuAndTheHistoryGoesWithNewAndOpen) {
    click(25, 25);
    click(75, 25);
    menu(14);
    EXPECT_EQ(cells(), (std::set<std::pair<int, int>>{{0, 0}}));
    menu(15);
    EXPECT_EQ(cells().size(), 2u);
    dialogs.expectPath(path("two"));
    menu(4);
    menu(14);
    EXPECT_EQ(var("saved")->value, 0);
    menu(15);
    EXPECT_EQ(var("saved")->value, 1);  // back at what the file holds

    // Level Properties' OK is a step too.
    ASSERT_FALSE(state->document.header().empty());
    const std::string name = state->document.header()[0].value;
    menu(7);
    levelPropertiesWindow->valueBoxes()[0]->setText("Renamed");
    levelPropertiesWindow->onOk(nullptr);
    pump();
    EXPECT_EQ(state->document.header()[0].value, "Renamed");
    EXPECT_EQ(var("saved")->value, 0);
    menu(14);
    EXPECT_EQ(state->document.header()[0].value, name);
    EXPECT_EQ(var("saved")->value, 1);

    // A new or opened level has nothing to undo: Undo is greyed out.
    click(125, 25);
    dialogs.expectButton(IDNO);
    menu(1);  // New
    EXPECT_FALSE(win32::chooseMenuItem(mainHandle, MainWinClass::kUndo));
    EXPECT_TRUE(state->document.records().empty());
    EXPECT_EQ(var("saved")->value, 1);

    click(125, 25);
    dialogs.expectButton(IDNO);
    dialogs.expectPath(path("two.klf"));
    menu(2);  // Open
    EXPECT_FALSE(win32::chooseMenuItem(mainHandle, MainWinClass::kUndo));
    EXPECT_EQ(cells().size(), 2u);
    EXPECT_EQ(var("saved")->value, 1);
}

// Select All takes every block of the current type and no other; Ctrl+A does it from the view.
TEST_F(EditingTest, SelectAllTakesEveryBlockOfTheCurrentType) {
    click(25, 25);
    click(275, 125);
    click(475, 375);
    selectTab(2);
    click(7, 9);
    selectTab(0);
    menu(16);
    EXPECT_EQ(selection()->selected.size(), 3u);
    for (const MapBlock* block : selection()->selected)
        EXPECT_EQ(block->type, 0);
    selection()->clearSelection();
    ctrlKey('A');
    EXPECT_EQ(selection()->selected.size(), 3u);
    menu(6);
    EXPECT_EQ(state->document.records().size(), 1u);
    ctrlKey('Z');
    EXPECT_EQ(state->document.records().size(), 4u);
}

// The wheel scrolls the view 150 pixels of the screen a notch (three cells at the actual size): down
// shows the rows below, Shift or a sideways wheel the columns to the right; the same on the screen
// at every scale; a view beyond the level's edge at most.
TEST_F(EditingTest, TheWheelScrollsTheViewTheSameWayOnTheScreenAtEveryScale) {
    const auto wheel = [&](int notches, bool sideways = false) {
        win32::mouseWheel(view->handle(), 100, 100, notches * WHEEL_DELTA, sideways);
        pump();
    };
    wheel(-2);
    EXPECT_EQ(state->camera.y, 300.0f);
    wheel(1);
    EXPECT_EQ(state->camera.y, 150.0f);
    win32::key(VK_SHIFT, true);
    wheel(-1);
    win32::key(VK_SHIFT, false);
    pump();
    EXPECT_EQ(state->camera.x, 150.0f);
    wheel(1, true);
    EXPECT_EQ(state->camera.x, 300.0f);
    wheel(10);
    EXPECT_EQ(state->camera.y, -static_cast<float>(clientOf(view->handle()).cy));
    struct Case {
        int percent;
        float way;
    };
    for (const Case c : {Case{25, 600}, Case{50, 300}, Case{200, 75}, Case{300, 50}}) {
        var("zoom")->value = c.percent;
        state->camera.y = 1000;
        wheel(-1);
        EXPECT_EQ(state->camera.y, 1000 + c.way) << c.percent;
    }
    // The view's wheel leaves the brush panel's buttons where they were.
    RECT first{};
    SendMessageA(brushPanel()->imageButtons()->handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_GE(first.top, 0);
}

}  // namespace
}  // namespace editortest
