// A designer's second day: a moved selection lands as the button goes up and one undo takes it
// back whole; a paste floats outside the level until a click drops it, and Escape takes it away;
// the status bar's cell follows every scroll and zoom; a built section of every block type is
// selected, moved, copied, pasted and deleted whole; Select similar; undo keeps the brush; zoom
// about the pointer at the level's edge; Recent Levels by file name; a level saved without a name
// is listed by the game under its file's name. Judged by the saved bytes and the status bar.
#include "BlockLines.h"
#include "EditorFixture.h"

#include "editor/document/HeaderChange.h"
#include "editor/document/MapBlock.h"
#include "game/core/profile/MapList.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace editortest {
namespace {

class SecondDayTest : public EditorTest {
protected:
    void keys(int vk, bool ctrl, bool shift = false) {
        SetFocus(mainHandle);
        if (ctrl)
            win32::key(VK_CONTROL, true);
        if (shift)
            win32::key(VK_SHIFT, true);
        pressKey(vk);
        if (shift)
            win32::key(VK_SHIFT, false);
        if (ctrl)
            win32::key(VK_CONTROL, false);
        pump();
    }
    void ctrlKey(int vk, bool shift = false) { keys(vk, true, shift); }
    std::string status() { return mainWindow->status(); }
    std::string saveAs(const std::string& name) {
        dialogs.expectPath(path(name));
        menu(MainWinClass::kSaveAs);
        return readFile(path(name + ".klf"));
    }
    // Ctrl+S; the file's bytes.
    std::string save() {
        ctrlKey('S');
        return readFile(var("filePath")->text);
    }
    void tool(int mode) {
        PostMessageA(mainWindow->toolPanel()->tools()->handle(), win32::UM_TOOLBAR_CLICK,
                     static_cast<WPARAM>(mode), 0);
        pump();
    }
    // A drag of the left button, each event handled before the next, as a hand makes it.
    void drag(int fromX, int fromY, int toX, int toY, bool ctrl = false, bool shift = false) {
        hover(fromX, fromY);
        if (ctrl)
            win32::key(VK_CONTROL, true);
        if (shift)
            win32::key(VK_SHIFT, true);
        pump();
        win32::advanceClock(1000);
        win32::mouseButton(view->handle(), fromX, fromY, VK_LBUTTON, true);
        pump();
        win32::mouseMove(view->handle(), (fromX + toX) / 2, (fromY + toY) / 2);
        pump();
        win32::mouseMove(view->handle(), toX, toY);
        pump();
        win32::mouseButton(view->handle(), toX, toY, VK_LBUTTON, false);
        pump();
        if (shift)
            win32::key(VK_SHIFT, false);
        if (ctrl)
            win32::key(VK_CONTROL, false);
        pump();
    }
    void wheel(int notches, bool ctrl = false, bool shift = false, int x = 125, int y = 75) {
        if (ctrl)
            win32::key(VK_CONTROL, true);
        if (shift)
            win32::key(VK_SHIFT, true);
        pump();
        win32::mouseWheel(view->handle(), x, y, notches * WHEEL_DELTA);
        pump();
        if (shift)
            win32::key(VK_SHIFT, false);
        if (ctrl)
            win32::key(VK_CONTROL, false);
        pump();
    }
    void pickInPanel(std::size_t row, int choice) {
        SmartWin::WidgetComboBox* list = brushPanel()->attributeRows().at(row).comboBox;
        ASSERT_NE(list, nullptr);
        PostMessageA(list->handle(), win32::UM_COMBO_PICK, static_cast<WPARAM>(choice), 0);
        pump();
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

// Three tiles Ctrl+dragged so that one lands on a tile: the covered tile is out in the saved file
// at once; one Ctrl+Z saves the bytes of before, Shift+Ctrl+Z those of after. A drag that ends
// where it began marks the level unsaved, as other edits that change nothing do.
TEST_F(SecondDayTest, AMoveLandsAsTheButtonGoesUpAndOneUndoTakesItBack) {
    click(25, 25);
    click(75, 25);
    click(125, 25);
    click(175, 75);  // the tile the move lands on, cell (3, 1)
    const std::string before = saveAs("moved");
    tool(2);
    drag(25, 25, 125, 25);
    ASSERT_EQ(selection()->selected.size(), 3u);

    drag(75, 25, 125, 75, true);  // one column right, one row down: (2, 0) lands on (3, 1)
    const std::string after = save();
    EXPECT_EQ(count(after, "\n0 3 1 "), 1u) << after;
    EXPECT_EQ(blockLines(after).size(), 3u) << after;
    EXPECT_EQ(count(after, "\n0 0 0 "), 0u) << after;
    ctrlKey('Z');
    EXPECT_EQ(save(), before);
    ctrlKey('Z', true);
    EXPECT_EQ(save(), after);

    // Out and back to where it began: nothing moved, so nothing is unsaved and no step is kept.
    EXPECT_EQ(title().front(), 'm');
    drag(175, 75, 275, 75, true);
    EXPECT_EQ(title().front(), '*');
    const std::string there = save();
    const std::size_t steps = state->document.history().stepCount();
    dragThrough({{275, 75}, {375, 75}, {275, 75}}, true);
    EXPECT_EQ(title().front(), 'm');
    EXPECT_EQ(state->document.history().stepCount(), steps);
    EXPECT_EQ(save(), there);
}

// A band and a Ctrl+drag whose press, moves and release are all read before the first is handled,
// as a busy machine reads them: each still ends where its button went up.
TEST_F(SecondDayTest, ABandAndAMoveReadAllAtOnceEndWhereTheButtonWentUp) {
    click(25, 25);
    click(75, 25);
    click(125, 25);
    tool(2);
    const auto queuedDrag = [&](int fromX, int fromY, int toX, int toY, bool ctrl) {
        win32::advanceClock(1000);
        if (ctrl)
            win32::key(VK_CONTROL, true);
        win32::mouseMove(view->handle(), fromX, fromY);
        win32::mouseButton(view->handle(), fromX, fromY, VK_LBUTTON, true);
        win32::mouseMove(view->handle(), (fromX + toX) / 2, (fromY + toY) / 2);
        win32::mouseMove(view->handle(), toX, toY);
        win32::mouseButton(view->handle(), toX, toY, VK_LBUTTON, false);
        if (ctrl)
            win32::key(VK_CONTROL, false);
        pump();
    };
    queuedDrag(25, 25, 125, 25, false);
    EXPECT_EQ(selection()->selected.size(), 3u) << "the band ended where it began";
    queuedDrag(75, 25, 125, 75, true);  // one column right, one row down
    const std::vector<std::string> lines = blockLines(saveAs("band"));
    for (const char* cell : {"0 1 1 ", "0 2 1 ", "0 3 1 "})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(cell, 0) == 0; }),
                  1)
            << "nothing at " << cell << "of the moved tiles";
}

// A paste floats under the pointer outside the level: Escape or a right click takes it away and
// leaves no step; Ctrl+S while it floats saves the level without it; a click drops it as one step,
// which one Ctrl+Z takes back. Duplicate likewise.
TEST_F(SecondDayTest, APasteFloatsOutsideTheLevelUntilAClickDropsIt) {
    click(25, 25);
    click(75, 25);
    const std::string before = saveAs("paste");
    const std::size_t steps = state->document.history().stepCount();
    tool(2);
    ctrlKey('A');
    ctrlKey('C');

    hover(225, 225);
    ctrlKey('V');
    ASSERT_TRUE(selection()->isFloating());
    EXPECT_EQ(selection()->selected.size(), 2u);
    EXPECT_EQ(title(), "paste.klf - Ostrelle Level Editor");
    pressKey(VK_ESCAPE);
    EXPECT_FALSE(selection()->isFloating());
    EXPECT_FALSE(selection()->hasSelection());
    EXPECT_EQ(state->document.history().stepCount(), steps);
    EXPECT_EQ(title(), "paste.klf - Ostrelle Level Editor");
    EXPECT_EQ(save(), before);

    ctrlKey('V');
    click(225, 225, VK_RBUTTON);
    EXPECT_FALSE(selection()->isFloating());
    EXPECT_EQ(save(), before);

    ctrlKey('V');
    hover(325, 325);
    EXPECT_EQ(save(), before);  // saved while it floats
    ASSERT_TRUE(selection()->isFloating());
    click(325, 325);
    EXPECT_FALSE(selection()->isFloating());
    EXPECT_EQ(selection()->selected.size(), 2u);
    EXPECT_EQ(state->document.history().stepCount(), steps + 1);
    const std::string dropped = save();
    EXPECT_EQ(count(dropped, "\n0 6 6 4 "), 1u) << dropped;
    EXPECT_EQ(count(dropped, "\n0 7 6 4 "), 1u) << dropped;
    ctrlKey('Z');
    EXPECT_EQ(save(), before);

    ctrlKey('A');
    ctrlKey('D');
    ASSERT_TRUE(selection()->isFloating());
    pressKey(VK_ESCAPE);
    EXPECT_EQ(save(), before);
    ctrlKey('A');
    ctrlKey('D');
    hover(125, 125);
    click(125, 125);
    EXPECT_EQ(blockLines(save()).size(), 4u);
}

// The status bar shows the cell under the pointer after every scroll and zoom, however it came:
// Shift+wheel, Home, the arrows, a drag of a scroll bar and a click in its trough, Ctrl+wheel; no
// cell while the pointer is left of or above the level.
TEST_F(SecondDayTest, TheStatusCellFollowsEveryScrollAndZoom) {
    state->camera.x = 1000;
    click(25, 25);  // a tile 1000 units right: the bars reach that far
    pressKey(VK_HOME);
    hover(125, 75);
    EXPECT_EQ(status(), "Cell 2, 1\t100%");
    wheel(-1, false, true);  // Shift+wheel: three cells right
    EXPECT_EQ(status(), "Cell 5, 1\t100%");
    pressKey(VK_HOME);
    EXPECT_EQ(status(), "Cell 2, 1\t100%");
    pressKey(VK_DOWN);
    EXPECT_EQ(status(), "Cell 2, 2\t100%");
    PostMessageA(mainWindow->acrossBar()->handle(), win32::UM_SCROLLBAR_SET, 500, 0);
    pump();
    EXPECT_EQ(status(), "Cell 12, 2\t100%");
    const int page = clientOf(view->handle()).cx;
    ASSERT_LT(page, 500 + 125);
    const std::string column = std::to_string((500 - (page - 50) + 125) / 50);  // a view less a cell back
    PostMessageA(mainWindow->acrossBar()->handle(), win32::UM_SCROLLBAR_PAGE, static_cast<WPARAM>(-1), 0);
    pump();
    EXPECT_EQ(status(), "Cell " + column + ", 2\t100%");
    wheel(2, true);  // Ctrl+wheel: 200% about the pointer, the same cell under it
    EXPECT_EQ(status(), "Cell " + column + ", 2\t200%");
    pressKey(VK_HOME);
    EXPECT_EQ(status(), "Cell 1, 0\t200%");
    pressKey(VK_LEFT);
    pressKey(VK_LEFT);
    pressKey(VK_LEFT);  // the pointer over no cell of the level
    EXPECT_EQ(status(), "200%");
    EXPECT_FALSE(selection()->cursor->visible);
}

// A room of tiles, a creature, a pickup, a sign and a trigger: Ctrl+Shift with the rubber band
// selects it whole; copied, pasted and dropped it is saved shifted by the drop's offset on each
// type's grid, and one Ctrl+Z brings back the bytes; Select All Kinds takes every block; a move
// and Delete take the section whole, each one step. The brush panel shows and changes the values
// of the selected blocks of its type only, and the brush keeps its own.
TEST_F(SecondDayTest, ASectionOfEveryTypeIsSelectedCopiedPastedMovedAndDeletedWhole) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row)
            click(25 + 50 * column, 25 + 50 * row);
    click(425, 425);  // outside the room
    selectTab(1);
    click(75, 25);  // a creature
    selectTab(2);
    click(32, 62);  // a pickup, cell (6, 12) of its 5-unit grid
    selectTab(3);
    click(80, 30);  // a sign, cell (80, 30) of its 1-unit grid
    selectTab(4);
    click(122, 72);  // a trigger, cell (24, 14)
    selectTab(0);
    const std::string before = saveAs("room");
    const std::vector<std::string> lines = blockLines(before);
    ASSERT_EQ(lines.size(), 11u) << before;

    tool(2);
    drag(25, 25, 125, 75, true, true);
    EXPECT_EQ(selection()->selected.size(), 10u);
    EXPECT_EQ(selection()->selectionExtent().columns, 3);
    EXPECT_EQ(selection()->selectionExtent().rows, 2);
    ctrlKey('C');
    hover(325, 225);  // six columns right, four rows down of the room's top-left tile
    ctrlKey('V');
    EXPECT_EQ(save(), before);
    click(325, 225);
    const std::string pasted = save();
    // The copies come after every block, in the level's order, each shifted by 300 x 200 units.
    std::vector<std::string> expected = lines;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int type, x, y;
        in >> type >> x >> y;
        if (type == 0 && x == 8)
            continue;  // the tile outside the room
        const int grid = type == 0 || type == 1 ? 50 : type == 3 ? 1 : 5;
        std::string rest;
        std::getline(in, rest);
        expected.push_back(std::to_string(type) + " " + std::to_string(x + 300 / grid) + " " +
                           std::to_string(y + 200 / grid) + rest);
    }
    EXPECT_EQ(blockLines(pasted), expected) << pasted;
    ctrlKey('Z');
    EXPECT_EQ(save(), before);

    // Select All Kinds, a move of them all, Delete.
    ctrlKey('A', true);
    EXPECT_EQ(selection()->selected.size(), 11u);
    drag(25, 25, 75, 75, true);
    std::string moved = save();
    EXPECT_EQ(blockLines(moved).size(), 11u);
    EXPECT_EQ(count(moved, "\n1 2 1 "), 1u) << moved;
    EXPECT_EQ(count(moved, "\n2 16 22 "), 1u) << moved;
    EXPECT_EQ(count(moved, "\n3 130 80 "), 1u) << moved;
    ctrlKey('Z');
    EXPECT_EQ(save(), before);
    click(375, 375, VK_RBUTTON);  // the selection emptied, then the room alone
    drag(25, 25, 125, 75, true, true);
    pressKey(VK_DELETE);
    EXPECT_EQ(blockLines(save()).size(), 1u);
    ctrlKey('Z');
    EXPECT_EQ(save(), before);

    // The creatures' panel shows the selected creature; a new direction turns it alone. The brush
    // keeps its values.
    click(375, 375, VK_RBUTTON);
    drag(25, 25, 125, 75, true, true);
    selectTab(1);
    const std::vector<AttrValue> brush = state->brush.values();
    ASSERT_EQ(brushPanel()->attributeRows().at(1).comboBox->selectedIndex(), 0);
    pickInPanel(1, 3);
    const std::string turned = save();
    EXPECT_EQ(count(turned, "\n1 1 0 4 3 "), 1u) << turned;
    std::vector<std::string> others = blockLines(turned);
    others.erase(std::remove_if(others.begin(), others.end(),
                                [](const std::string& l) { return l.rfind("1 ", 0) == 0; }),
                 others.end());
    std::vector<std::string> othersBefore = lines;
    othersBefore.erase(std::remove_if(othersBefore.begin(), othersBefore.end(),
                                      [](const std::string& l) { return l.rfind("1 ", 0) == 0; }),
                       othersBefore.end());
    EXPECT_EQ(others, othersBefore);
    EXPECT_EQ(state->brush.values()[1].choice, brush[1].choice);
    EXPECT_EQ(selection()->selected.size(), 10u);
}

// Select similar selects every creature whose values are those the selected ones share, or the
// brush's when none is selected; it is no step of the history.
TEST_F(SecondDayTest, SelectSimilarTakesTheBlocksOfTheValuesShown) {
    selectTab(1);
    pickInPanel(0, 1);
    click(25, 25);
    click(75, 25);
    pickInPanel(0, 2);  // another class
    click(125, 25);
    pickInPanel(0, 1);
    click(175, 25);
    const std::size_t steps = state->document.history().stepCount();
    SmartWin::WidgetButton* similar = nullptr;
    for (SmartWin::Widget* w : SmartWin::Application::instance().widgets())
        if (auto* button = dynamic_cast<SmartWin::WidgetButton*>(w);
            button && button->getText() == "Select similar")
            similar = button;
    ASSERT_NE(similar, nullptr);
    const auto pressSimilar = [&] {
        win32::advanceClock(1000);
        win32::mouseButton(similar->handle(), 5, 5, VK_LBUTTON, true);
        win32::mouseButton(similar->handle(), 5, 5, VK_LBUTTON, false);
        pump();
    };
    const auto selectedColumns = [&] {
        std::vector<int> columns;
        for (const MapBlock* block : selection()->selected)
            columns.push_back(static_cast<int>(block->position.x) / 50);
        std::sort(columns.begin(), columns.end());
        return columns;
    };

    tool(2);
    click(75, 25);
    EXPECT_EQ(selectedColumns(), (std::vector<int>{1}));
    pressSimilar();
    EXPECT_EQ(selectedColumns(), (std::vector<int>{0, 1, 3}));
    click(125, 25);
    pressSimilar();
    EXPECT_EQ(selectedColumns(), (std::vector<int>{2}));
    // Nothing selected: the brush's values (the class picked last).
    click(25, 25, VK_RBUTTON);
    pressSimilar();
    EXPECT_EQ(selectedColumns(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(state->document.history().stepCount(), steps);
}

// A value set for a selected creature and undone: the creature is selected again with its old
// value shown, and the brush never took the value: the next creature placed has the brush's.
TEST_F(SecondDayTest, UndoKeepsTheBrushAndSelectsWhatItTouched) {
    selectTab(1);
    click(75, 75);
    click(175, 75);
    const std::string before = saveAs("brush");
    tool(2);
    click(75, 75);
    pickInPanel(1, 3);
    EXPECT_EQ(count(save(), "\n1 1 1 4 3 "), 1u);
    ctrlKey('Z');
    EXPECT_EQ(save(), before);
    ASSERT_EQ(selection()->selected.size(), 1u);
    EXPECT_EQ(static_cast<int>(selection()->selected[0]->position.x), 75);
    EXPECT_EQ(brushPanel()->attributeRows().at(1).comboBox->selectedIndex(), 0);
    ctrlKey('Z', true);
    EXPECT_EQ(brushPanel()->attributeRows().at(1).comboBox->selectedIndex(), 3);
    EXPECT_EQ(selection()->selected.size(), 1u);

    click(375, 375, VK_RBUTTON);  // nothing selected: the panel shows the brush
    EXPECT_EQ(brushPanel()->attributeRows().at(1).comboBox->selectedIndex(), 0);
    tool(0);
    click(275, 75);
    EXPECT_EQ(count(save(), "\n1 5 1 4 0 "), 1u);
}

// Ctrl+wheel keeps the level point under the pointer at the level's top-left corner too (the view
// goes beyond the edge); Ctrl+0 comes back to the actual size about the pointer, the cells' edges
// on the view's.
TEST_F(SecondDayTest, ZoomKeepsThePointAtTheLevelsEdgeAndActualSizeLiesOnTheGrid) {
    hover(20, 20);
    for (int notches : {2, -5, 1}) {
        wheel(notches, true, false, 20, 20);
        SCOPED_TRACE(var("zoom")->value);
        EXPECT_NEAR(view->pointerLevelX(), 20.0f, 1.0f);
        EXPECT_NEAR(view->pointerLevelY(), 20.0f, 1.0f);
        EXPECT_EQ(status().rfind("Cell 0, 0\t", 0), 0u) << status();
    }
    EXPECT_LT(state->camera.x, 0.0f);
    hover(310, 230);
    const std::string cell = status().substr(0, status().find('\t'));
    ctrlKey('0');
    EXPECT_EQ(var("zoom")->value, 100);
    EXPECT_EQ(std::fmod(state->camera.x, 50.0f), 0.0f) << state->camera.x;
    EXPECT_EQ(std::fmod(state->camera.y, 50.0f), 0.0f) << state->camera.y;
    EXPECT_EQ(status(), cell + "\t100%");
}

// File > Recent Levels names each level by its file name; two of one name show their folders.
TEST_F(SecondDayTest, RecentLevelsShowFileNames) {
    boost::filesystem::create_directories(folder / "a");
    boost::filesystem::create_directories(folder / "b");
    click(25, 25);
    saveAs("a/castle");
    saveAs("b/castle");
    saveAs("meadow");
    HMENU recentMenu = GetSubMenu(GetSubMenu(GetMenu(mainHandle), 0), 5);
    ASSERT_EQ(GetMenuItemCount(recentMenu), 3);
    const auto item = [&](int i) {
        char text[512];
        GetMenuStringA(recentMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        return std::string(text);
    };
    EXPECT_EQ(item(0), "1 meadow.klf");
    EXPECT_EQ(item(1), "2 castle.klf  (" + path("b") + ")");
    EXPECT_EQ(item(2), "3 castle.klf  (" + path("a") + ")");
    EXPECT_EQ(recentLevelText({"/x/a&b.klf"}, 0), "1 a&&b.klf");
}

// A level saved without a name takes its file's, which the game's level list reads; the name is
// the designer's to change, and a named level keeps its name.
TEST_F(SecondDayTest, ALevelSavedWithoutANameIsListedUnderItsFilesName) {
    ASSERT_EQ(state->document.header().at(0).name, "levelName");
    EXPECT_EQ(state->document.header()[0].value, "");
    click(25, 25);
    const std::string text = saveAs("Keep");
    EXPECT_NE(text.find("levelName: Keep\r\n"), std::string::npos) << text;
    EXPECT_EQ(state->document.header()[0].value, "Keep");
    EXPECT_EQ(title(), "Keep.klf - Ostrelle Level Editor");
    const std::vector<MapInfo> maps =
        MapList::loadCustom(Profile(path("p.profile")), {"Keep.klf"}, folder.string() + "/");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].levelName, "Keep");

    std::vector<std::string> values;
    for (const LevelInfoItem& item : state->document.header())
        values.push_back(item.value);
    values[0] = "The Keep";
    state->document.run(std::make_unique<HeaderChange>(state->document, values));
    EXPECT_NE(saveAs("other").find("levelName: The Keep\r\n"), std::string::npos);
}

}  // namespace
}  // namespace editortest
