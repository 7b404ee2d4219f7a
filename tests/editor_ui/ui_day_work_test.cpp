// A designer's day in the editor: the keys reach the level after clicks in the panels, Delete and
// the greyed commands, the "*" of unsaved changes, zoom about the pointer, the status bar, the
// recent levels across a restart, the cursor in Select mode and outside the view, Check Level.
#include "EditorFixture.h"

#include "editor/document/MapBlock.h"
#include "editor/ui/RecentLevels.h"
#include "tests/game_menus/AsPlayer.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace editortest {
namespace {

class DayWorkTest : public EditorTest {
protected:
    bool enabled(UINT id) { return !(GetMenuState(GetMenu(mainHandle), id, MF_BYCOMMAND) & MF_GRAYED); }
    std::string status() { return mainWindow->status(); }
    // The Creatures tab in its list form; its first row's list is the class.
    SmartWin::WidgetComboBox* creatureClassBox() {
        selectTab(1);
        return brushPanel()->attributeRows().at(0).comboBox;
    }
};

// A click on the current tab or a choice in a drop-down list leaves the keys with the level: Ctrl+Z
// undoes, Down pans the view, and the closed list keeps its choice.
TEST_F(DayWorkTest, TheKeysReachTheLevelAfterClicksInThePanel) {
    click(25, 25);
    selectTab(0);  // the tab that is already current
    EXPECT_EQ(GetFocus(), mainHandle);
    ctrlKey('Z');
    EXPECT_TRUE(state->document.records().empty());

    SmartWin::WidgetComboBox* classes = creatureClassBox();
    ASSERT_NE(classes, nullptr);
    PostMessageA(classes->handle(), win32::UM_COMBO_PICK, 2, 0);  // "Rabbit"
    pump();
    ASSERT_EQ(classes->selectedIndex(), 2);
    EXPECT_EQ(GetFocus(), mainHandle);
    pressKey(VK_DOWN);
    EXPECT_EQ(state->camera.y, OpenGLWin::kCell);
    EXPECT_EQ(classes->selectedIndex(), 2);
    EXPECT_EQ(state->brush.values()[0].choice, 2);
    // A list opened and dismissed gives the keys back too.
    PostMessageA(classes->handle(), win32::UM_COMBO_PICK, static_cast<WPARAM>(-1), 0);
    pump();
    EXPECT_EQ(GetFocus(), mainHandle);

    // The tool buttons as well.
    PostMessageA(mainWindow->toolPanel()->tools()->handle(), win32::UM_TOOLBAR_CLICK, 2, 0);
    pump();
    EXPECT_EQ(var("mode")->value, 2);
    EXPECT_EQ(GetFocus(), mainHandle);
}

// Delete and BackSpace delete the selection; Undo, Redo and Delete are greyed out while they can
// do nothing.
TEST_F(DayWorkTest, DeleteKeysAndGreyedCommands) {
    EXPECT_FALSE(enabled(MainWinClass::kUndo));
    EXPECT_FALSE(enabled(MainWinClass::kRedo));
    EXPECT_FALSE(enabled(MainWinClass::kDelete));
    for (int key : {VK_DELETE, VK_BACK}) {
        SCOPED_TRACE(key);
        click(25, 25);
        click(75, 25);
        EXPECT_TRUE(enabled(MainWinClass::kUndo));
        ctrlKey('A');
        EXPECT_TRUE(enabled(MainWinClass::kDelete));
        pressKey(key);
        EXPECT_TRUE(state->document.records().empty());
        EXPECT_FALSE(enabled(MainWinClass::kDelete));
        ctrlKey('Z');
        EXPECT_EQ(state->document.records().size(), 2u);
        EXPECT_TRUE(enabled(MainWinClass::kRedo));
        ctrlKey('A');
        pressKey(key);
    }
}

// "*" before the title while the level differs from its file; undoing back to what was saved
// takes it away.
TEST_F(DayWorkTest, TheTitleMarksUnsavedChanges) {
    const std::string name = " - Ostrelle Level Editor";
    EXPECT_EQ(title(), "Untitled" + name);
    click(25, 25);
    EXPECT_EQ(title(), "*Untitled" + name);
    dialogs.expectPath(path("marked"));
    menu(MainWinClass::kSaveAs);
    EXPECT_EQ(title(), "marked.klf" + name);
    click(75, 25);
    EXPECT_EQ(title(), "*marked.klf" + name);
    ctrlKey('Z');
    EXPECT_EQ(title(), "marked.klf" + name);
    ctrlKey('Z');
    EXPECT_EQ(title(), "*marked.klf" + name);
}

// Zooming in and out, with Ctrl and the wheel or the keys, keeps the cell under the pointer in
// place; the status bar shows that cell and the scale. (With the pointer elsewhere the keys zoom
// about the middle of the view.)
TEST_F(DayWorkTest, ZoomKeepsTheCellUnderThePointer) {
    state->camera.x = 1000;
    state->camera.y = 1000;
    hover(310, 220);
    const float cellX = selection()->position.x, cellY = selection()->position.y;
    EXPECT_EQ(status(), "Cell " + std::to_string(static_cast<int>(cellX) / 50) + ", " +
                            std::to_string(static_cast<int>(cellY) / 50) + "\t100%");
    struct Step {
        std::function<void()> action;
        int percent;
    };
    const auto wheel = [&](int notches) {
        win32::key(VK_CONTROL, true);
        win32::mouseWheel(view->handle(), 310, 220, notches * WHEEL_DELTA);
        win32::key(VK_CONTROL, false);
        pump();
    };
    const Step steps[] = {
        {[&] { wheel(1); }, 150},     {[&] { wheel(2); }, 300},     {[&] { wheel(5); }, 400},
        {[&] { wheel(-4); }, 100},    {[&] { wheel(-1); }, 75},     {[&] { ctrlKey(0xBD); }, 50},
        {[&] { ctrlKey(0xBD); }, 25}, {[&] { ctrlKey(0xBD); }, 25}, {[&] { ctrlKey(VK_ADD); }, 50},
    };
    for (const Step& step : steps) {
        step.action();
        SCOPED_TRACE(step.percent);
        EXPECT_EQ(var("zoom")->value, step.percent);
        hover(310, 220);
        EXPECT_EQ(selection()->position.x, cellX);
        EXPECT_EQ(selection()->position.y, cellY);
        EXPECT_NE(status().find("\t" + std::to_string(step.percent) + "%"), std::string::npos) << status();
    }
    // Ctrl+0: the actual size again.
    ctrlKey('0');
    EXPECT_EQ(var("zoom")->value, 100);

    // A click lands in the cell drawn under the pointer at any scale.
    ctrlKey(VK_ADD);
    click(310, 220);
    EXPECT_EQ(selection()->blocks.back()->position.x, selection()->position.x);
}

// The scroll bars show where the view is: their range spans the level (to the far edge of its
// farthest block) and the same margin of four cells beyond it on every side, and wherever the view
// is; their page is the view's size at the scale; dragging one moves the view, and a click in a
// trough moves it by the view less one cell, no further than the range's ends.
TEST_F(DayWorkTest, ScrollBarsSpanTheLevelWithOneMarginAroundAndPageByAViewLessACell) {
    const HWND bars[2] = {mainWindow->acrossBar()->handle(), mainWindow->downBar()->handle()};
    EXPECT_TRUE(GetWindowLongA(bars[1], GWL_STYLE) & SBS_VERT);
    const auto info = [](HWND bar) {
        SCROLLINFO i{};
        i.cbSize = sizeof i;
        i.fMask = SIF_ALL;
        SendMessageA(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&i));
        return i;
    };
    click(25, 25);
    state->camera.x = 2000;
    state->camera.y = 3000;
    hover(25, 25);
    click(25, 25);  // a tile at (2025, 3025): the level ends at (2050, 3050)
    const SIZE size = clientOf(view->handle());
    EXPECT_EQ(info(bars[0]).nPos, 2000);
    EXPECT_EQ(info(bars[1]).nPos, 3000);
    EXPECT_EQ(info(bars[0]).nPage, static_cast<UINT>(size.cx));
    EXPECT_EQ(info(bars[0]).nMax, 2000 + size.cx - 1);  // the view, past the margin
    pressKey(VK_HOME);
    EXPECT_EQ(info(bars[0]).nMin, -200);
    EXPECT_EQ(info(bars[0]).nMax, 2050 + 200 - 1);
    EXPECT_EQ(info(bars[1]).nMin, -200);
    EXPECT_EQ(info(bars[1]).nMax, 3050 + 200 - 1);
    menu(MainWinClass::kOverview);
    EXPECT_EQ(info(bars[1]).nPage, static_cast<UINT>(size.cy * 4));
    menu(MainWinClass::kOverview);

    // The user drags the bars.
    PostMessageA(bars[0], win32::UM_SCROLLBAR_SET, 500, 0);
    PostMessageA(bars[1], win32::UM_SCROLLBAR_SET, static_cast<WPARAM>(-100), 0);
    pump();
    EXPECT_EQ(state->camera.x, 500.0f);
    EXPECT_EQ(state->camera.y, -100.0f);

    // Clicks in the troughs: the view less a cell on, up to where the view ends at the margin's
    // far edge, and back, down to the margin before the origin.
    const auto page = [&](HWND bar, int pages) {
        PostMessageA(bar, win32::UM_SCROLLBAR_PAGE, static_cast<WPARAM>(pages), 0);
        pump();
    };
    page(bars[0], 1);
    EXPECT_EQ(state->camera.x, 500.0f + size.cx - 50);
    for (int i = 0; i < 10; ++i)
        page(bars[0], 1);
    EXPECT_EQ(state->camera.x, 2250.0f - size.cx);
    page(bars[1], -1);
    EXPECT_EQ(state->camera.y, -200.0f);
    page(bars[1], 1);
    EXPECT_EQ(state->camera.y, -200.0f + size.cy - 50);
}

// The status bar: the cell under the pointer, the scale, and the selection's size.
TEST_F(DayWorkTest, TheStatusBarShowsCellScaleAndSelection) {
    hover(125, 75);
    EXPECT_EQ(status(), "Cell 2, 1\t100%");
    click(25, 25);
    click(75, 75);
    click(125, 125);
    ctrlKey('A');
    hover(125, 75);
    EXPECT_EQ(status(), "Cell 2, 1\t100%\t3 selected (3 x 3)");
    win32::mouseLeave(view->handle());
    pump();
    EXPECT_EQ(status(), "100%\t3 selected (3 x 3)");
}

// The levels saved and opened last are listed newest first under File > Recent Levels, kept in the
// configuration folder, still there after a restart, and open from there.
TEST_F(DayWorkTest, TheRecentListSurvivesARestart) {
    HMENU recentMenu = GetSubMenu(GetSubMenu(GetMenu(mainHandle), 0), 5);
    ASSERT_NE(recentMenu, nullptr);
    EXPECT_EQ(GetMenuItemCount(recentMenu), 1);  // "(none)", greyed
    int column = 0;
    for (const char* name : {"first", "second", "first"}) {
        click(25 + 50 * column++, 25);
        dialogs.expectPath(path(name));
        if (boost::filesystem::exists(path(name) + ".klf"))
            dialogs.expectButton(IDYES);  // replace it
        menu(MainWinClass::kSaveAs);
    }
    EXPECT_TRUE(boost::filesystem::exists(folder / "config" / "korvanth" / "recent-levels"));
    restart();
    recentMenu = GetSubMenu(GetSubMenu(GetMenu(mainHandle), 0), 5);
    ASSERT_EQ(GetMenuItemCount(recentMenu), 2);
    char text[512];
    GetMenuStringA(recentMenu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "1 first.klf");
    GetMenuStringA(recentMenu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "2 second.klf");
    menu(MainWinClass::kRecentFirst + 1);
    EXPECT_EQ(var("filePath")->text, path("second.klf"));
    EXPECT_EQ(title(), "second.klf - Ostrelle Level Editor");
    EXPECT_EQ(state->document.records().size(), 2u);

    // No more than eight are kept.
    for (int i = 0; i < 10; ++i)
        RecentLevels().add(path("level" + std::to_string(i)));
    EXPECT_EQ(RecentLevels().paths().size(), RecentLevels::kKept);
    EXPECT_EQ(RecentLevels().paths().front(), path("level9"));
}

// A configuration folder that cannot be written keeps no list, and the save goes on: the status
// bar says why, no box stops the designer.
TEST_F(DayWorkTest, AnUnwritableRecentListStopsNothing) {
    std::ofstream(path("config")) << "a file where the folder would be";
    click(25, 25);
    dialogs.expectPath(path("kept"));
    menu(MainWinClass::kSaveAs);
    EXPECT_TRUE(boost::filesystem::exists(path("kept.klf")));
    EXPECT_EQ(var("saved")->value, 1);
    EXPECT_NE(status().find("Recent levels not kept: "), std::string::npos) << status();
    EXPECT_NE(status().find(path("config")), std::string::npos) << status();
}

// The cell cursor shows under the pointer, not once the pointer left the view, and not in Select
// mode, where the pointer is the plain arrow.
TEST_F(DayWorkTest, TheCursorHidesOutsideTheViewAndInSelectMode) {
    hover(100, 100);
    ASSERT_NE(selection()->cursor, nullptr);
    EXPECT_TRUE(selection()->cursor->visible);
    win32::mouseLeave(view->handle());
    pump();
    EXPECT_FALSE(selection()->cursor->visible);
    hover(100, 100);
    EXPECT_TRUE(selection()->cursor->visible);
    PostMessageA(mainWindow->toolPanel()->tools()->handle(), win32::UM_TOOLBAR_CLICK, 2, 0);
    pump();
    EXPECT_FALSE(selection()->cursor->visible);
}

// Check Level lists what keeps the game from playing the level well; saving such a level is not
// refused, the status bar says it has problems.
TEST_F(DayWorkTest, CheckLevelListsWhatTheGameNeeds) {
    // A level of ground with an exit portal, corn and a creature on no tile: no start.
    PostMessageA(brushPanel()->imageButtons()->handle(), win32::UM_TOOLBAR_CLICK, 1, 0);  // exit portal
    pump();
    click(25, 25);
    PostMessageA(brushPanel()->imageButtons()->handle(), win32::UM_TOOLBAR_CLICK, 4, 0);  // ground
    pump();
    click(75, 25);
    selectTab(2);  // pickups: corn is the default
    click(80, 30);
    SmartWin::WidgetComboBox* classes = creatureClassBox();
    ASSERT_NE(classes, nullptr);
    click(175, 125);

    dialogs.expectButton(IDOK);
    menu(MainWinClass::kCheckLevel);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "Check Level");
    EXPECT_EQ(dialogs.calls[0].text,
              "The game will not play this level well:\n\n"
              "No start save point: the player has nowhere to begin.\n"
              "A creature at column 3, row 2 stands on no tile.\n");

    dialogs.expectPath(path("unfinished"));
    menu(MainWinClass::kSaveAs);
    EXPECT_TRUE(boost::filesystem::exists(path("unfinished.klf")));
    // The warning stands in a field of its own, after the cell and the scale, until the next edit.
    EXPECT_EQ(status(), "Cell 3, 2\t100%\tSaved; 2 problems: File > Check Level");
    hover(30, 30);
    EXPECT_EQ(status(), "Cell 0, 0\t100%\tSaved; 2 problems: File > Check Level");
    click(125, 25, VK_RBUTTON);  // nothing there to erase: no edit
    EXPECT_EQ(status(), "Cell 2, 0\t100%\tSaved; 2 problems: File > Check Level");
    click(175, 125, VK_RBUTTON);  // the creature erased
    EXPECT_EQ(status(), "Cell 3, 2\t100%");
}

// The list's file is the editor's own: a link or a FIFO at its name is neither followed nor waited
// on and reads as no list, and the next write puts the list in its place, the other file untouched.
TEST_F(DayWorkTest, ALinkOrFifoAtTheRecentListReadsAsNoneAndIsReplaced) {
    const std::string file = path("recent-levels"), other = path("other.txt");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        std::remove(file.c_str());
        std::ofstream(other) << path("theirs.klf") << "\n";
        ASSERT_EQ(fifo ? mkfifo(file.c_str(), 0600) : symlink(other.c_str(), file.c_str()), 0);
        alarm(20);  // ends the test process if reading waits on the FIFO
        RecentLevels recent(file);
        alarm(0);
        EXPECT_TRUE(recent.paths().empty());
        EXPECT_TRUE(recent.add(path("mine.klf"))) << recent.problem();
        struct stat info;
        ASSERT_EQ(lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(RecentLevels(file).paths(), std::vector<std::string>{path("mine.klf")});
        std::ifstream in(other);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  path("theirs.klf") + "\n");
    }
}

// A list that cannot be read is no list to write over: it is kept as it is and each write says
// why, as the system gives it; so is a folder for it that cannot be made. Each is run by a player
// without privileges, for whom permissions hold.
TEST_F(DayWorkTest, AListThatCannotBeReadIsKeptAndSaid) {
    const std::string list = path("recent-levels"), closed = path("closed");
    const std::string theirs = "a list of someone's own\n";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string file;
        std::string problem;
    } cases[] = {
        {"unreadable",
         [&] {
             std::ofstream(list) << theirs;
             chmod(list.c_str(), 0);
         },
         list, "\"" + list + "\" cannot be read (Permission denied), and it is left as it is"},
        {"oversized", [&] { std::ofstream(list) << theirs << std::string(70000, 'x'); }, list,
         "\"" + list + "\" is larger than 65536 bytes, and it is left as it is"},
        {"folder", [&] { boost::filesystem::create_directories(list); }, list,
         "\"" + list + "\" is a folder, and it is left as it is"},
        {"folder that cannot be made",
         [&] {
             boost::filesystem::create_directories(closed);
             chmod(closed.c_str(), 0555);
         },
         closed + "/korvanth/recent-levels",
         "\"" + closed + "/korvanth/recent-levels\" cannot be written: cannot make the folder \"" + closed +
             "/korvanth\": Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boost::filesystem::remove_all(list);
        c.make();
        const std::string before = boost::filesystem::is_regular_file(c.file) ? readFile(c.file) : "";
        const std::string result = asPlayer([&] {
            RecentLevels recent(c.file);
            return recent.add(path("mine.klf")) ? std::string("written") : recent.problem();
        });
        EXPECT_EQ(result, c.problem);
        if (!before.empty())
            EXPECT_EQ(readFile(c.file), before);
    }
    chmod(closed.c_str(), 0755);
}

}  // namespace
}  // namespace editortest
