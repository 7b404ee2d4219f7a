// The tool panel, the brush panel's two forms and its filters, and the Level Properties window.
#include "EditorFixture.h"

#include "editor/ui/InputFilters.h"

#include <limits>

namespace editortest {
namespace {

// The first block type in image mode; "display" "full" or turbo mode in list mode.
TEST_F(EditorTest, ImageModeShowsOneButtonPerChoiceAndAClickPicksIt) {
    const BrushSet& tiles = state->brushSets.at(0);
    ASSERT_FALSE(tiles.fullDisplay);
    BrushInfo* panel = brushPanel();
    ASSERT_NE(panel->imageButtons(), nullptr);
    EXPECT_TRUE(panel->attributeRows().empty());
    const HWND toolbar = panel->imageButtons()->handle();
    EXPECT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0),
              static_cast<LRESULT>(tiles.attributeAt(0).choiceCount()));
    EXPECT_EQ(state->brush.type, 0);
    ASSERT_EQ(state->brush.values().size(), tiles.attributeCount());
    // The tab opens on attrs.xml's default kind, shown pressed.
    int defaultKind = 0;
    for (unsigned k = 0; k < tiles.attributeAt(0).choiceCount(); ++k)
        if (tiles.attributeAt(0).choices[k].isDefault)
            defaultKind = static_cast<int>(k);
    ASSERT_NE(defaultKind, 0) << "attrs.xml marks no tile kind as the default";
    EXPECT_EQ(state->brush.values()[0].choice, defaultKind);
    EXPECT_EQ(tiles.attributeAt(0).currentIndex(), static_cast<unsigned>(defaultKind));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(k), 0) != 0, k == defaultKind)
            << k;
    EXPECT_NE(SendMessageA(toolbar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(defaultKind), 0), 0);
    // The Draw tool, in use from the start, shows pressed; Select and Erase do not.
    const HWND tools = mainWindow->toolPanel()->tools()->handle();
    EXPECT_NE(SendMessageA(tools, TB_ISBUTTONCHECKED, 0, 0), 0);
    EXPECT_EQ(SendMessageA(tools, TB_ISBUTTONCHECKED, 1, 0), 0);
    EXPECT_EQ(SendMessageA(tools, TB_ISBUTTONCHECKED, 2, 0), 0);

    PostMessageA(toolbar, win32::UM_TOOLBAR_CLICK, 2, 0);
    pump();
    EXPECT_EQ(state->brush.values()[0].choice, 2);
    EXPECT_EQ(state->brushSets.at(0).attributeAt(0).currentIndex(), 2u);
}

TEST_F(EditorTest, ATabChangeMakesItsTypeCurrentAndRebuildsThePanel) {
    ASSERT_GE(state->brushSets.count(), 2u);
    const BrushSet& second = state->brushSets.at(1);
    selectTab(1);
    EXPECT_EQ(state->brushSets.currentIndex(), 1u);
    EXPECT_EQ(var("snapX")->value, second.snapX);
    EXPECT_EQ(var("snapY")->value, second.snapY);
    EXPECT_EQ(state->brush.type, 1);
    EXPECT_EQ(GetFocus(), mainHandle);

    // The panel spans the tool panel's width from y 70 down to its bottom.
    const SIZE tools = clientOf(mainWindow->toolPanel()->handle());
    const RECT bounds = boundsOf(brushPanel()->handle());
    EXPECT_EQ(bounds.top, 70);
    EXPECT_EQ(widthOf(bounds), tools.cx);
    EXPECT_EQ(heightOf(bounds), tools.cy - 70);

    // Erase tool button.
    PostMessageA(mainWindow->toolPanel()->tools()->handle(), win32::UM_TOOLBAR_CLICK, 1, 0);
    pump();
    EXPECT_EQ(var("mode")->value, 1);
}

// Clicks a control at a point of its client area, as the mouse would.
void clickControl(HWND control, int x, int y) {
    win32::advanceClock(1000);  // never the second half of a double click
    win32::mouseButton(control, x, y, VK_LBUTTON, true);
    win32::mouseButton(control, x, y, VK_LBUTTON, false);
}

RECT scrollerOf(HWND control) {
    RECT arrows{};
    EXPECT_TRUE(SendMessageA(control, win32::UM_GET_SCROLLER, 0, reinterpret_cast<LPARAM>(&arrows)));
    return arrows;
}

// The block types do not fit the panel's width: the tab row's arrows bring each one into reach,
// down to the music triggers (block type 4), which are placed and saved.
TEST_F(EditorTest, EveryTabIsReachedWithTheArrowsAndATriggerIsPlacedAndSaved) {
    const HWND tabs = mainWindow->toolPanel()->tabs()->handle();
    const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(count, static_cast<int>(state->brushSets.count()));
    ASSERT_EQ(state->brushSets.at(4).name, "Triggers");
    const RECT arrows = scrollerOf(tabs);
    EXPECT_LE(arrows.right, clientOf(tabs).cx);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        RECT tab{};
        for (int guard = 0; guard < count; ++guard) {
            SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
            if (tab.right <= arrows.left)
                break;
            clickControl(tabs, arrows.right - 4, (arrows.top + arrows.bottom) / 2);  // the forward arrow
            pump();
        }
        ASSERT_LE(tab.right, arrows.left);
        ASSERT_GE(tab.left, 0);
        clickControl(tabs, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
        pump();
        EXPECT_EQ(state->brushSets.currentIndex(), static_cast<std::uint32_t>(i));
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), i);
    }
    // Back at the first tab with the other arrow.
    for (int guard = 0; guard < count; ++guard)
        clickControl(tabs, arrows.left + 4, (arrows.top + arrows.bottom) / 2);
    pump();
    RECT first{};
    SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.left, 2);

    click(12, 12);
    ASSERT_EQ(selection()->blocks.size(), 1u);
    dialogs.expectPath(path("music"));
    menu(4);
    const std::string saved = readFile(path("music.klf"));
    EXPECT_NE(saved.find("\n4 "), std::string::npos) << saved;
}

// Image mode at the start-up size: the picture buttons stay inside the brush panel, above the
// status bar, and every tile kind can be scrolled into view and picked.
TEST_F(EditorTest, EveryImageButtonIsReachedInsideThePanel) {
    BrushInfo* panel = brushPanel();
    ASSERT_NE(panel->imageButtons(), nullptr);
    const HWND toolbar = panel->imageButtons()->handle();
    const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    ASSERT_EQ(count, 25);

    RECT bar{}, area{}, status{};
    GetWindowRect(toolbar, &bar);
    GetWindowRect(panel->handle(), &area);
    for (SmartWin::Widget* w : SmartWin::Application::instance().widgets())
        if (dynamic_cast<SmartWin::WidgetStatusBar*>(w))
            GetWindowRect(w->handle(), &status);
    ASSERT_GT(status.bottom, status.top);
    EXPECT_GE(bar.top, area.top);
    EXPECT_LE(bar.bottom, area.bottom);
    EXPECT_LE(area.bottom, status.top);

    const SIZE client = clientOf(toolbar);
    const RECT arrows = scrollerOf(toolbar);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        RECT button{};
        for (int guard = 0; guard < 2 * count; ++guard) {
            SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
            if (button.top >= 0 && button.bottom <= client.cy)
                break;
            PostMessageA(toolbar, win32::UM_SCROLL_ITEMS, button.top < 0 ? static_cast<WPARAM>(-1) : 1, 0);
            pump();
        }
        ASSERT_GE(button.top, 0);
        ASSERT_LE(button.bottom, client.cy);
        EXPECT_LE(button.right, arrows.left);
        clickControl(toolbar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
        pump();
        EXPECT_EQ(state->brush.values()[0].choice, i);
    }
}

TEST_F(EditorTest, ListModeLaysOutOneRowPerAttributeWithTheDefaults) {
    menu(9);  // turbo mode: every block type in list mode from the next tab change
    selectTab(1);
    const BrushSet& set = state->brushSets.currentSet();
    BrushInfo* panel = brushPanel();
    EXPECT_EQ(panel->imageButtons(), nullptr);
    const auto& rows = panel->attributeRows();
    ASSERT_EQ(rows.size(), set.attributeCount());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const BrushAttribute& attribute = set.attributes[j];
        const HWND control = rows[j].comboBox ? rows[j].comboBox->handle() : rows[j].textBox->handle();
        const RECT r = boundsOf(control);
        EXPECT_EQ(r.left, 90);
        EXPECT_EQ(r.top, static_cast<LONG>(14 + 24 * j - 4));
        const AttrValue& value = state->brush.values()[j];
        if (attribute.kind == BrushAttribute::Choice) {
            EXPECT_EQ(value.choice, rows[j].comboBox->selectedIndex());
        } else if (attribute.kind == BrushAttribute::FreeText) {
            EXPECT_TRUE(value.isText);
            EXPECT_EQ(value.text, attribute.defaultText);
        }
    }
}

TEST_F(EditorTest, NumberBoxesTakeOnlyNumberCharactersAndFeedTheBrush) {
    menu(9);
    for (unsigned t = 0; t < state->brushSets.count(); ++t) {
        selectTab(static_cast<int>(t));
        for (const BrushRow& row : brushPanel()->attributeRows()) {
            if (!row.textBox || state->brush.values()[row.attributeIndex].isText)
                continue;
            row.textBox->setText("");
            row.textBox->setFocus();
            win32::typeText("a-1.5x\r");
            pump();
            EXPECT_EQ(row.textBox->getText(), "-1.5");
            EXPECT_FLOAT_EQ(state->brush.values()[row.attributeIndex].number, -1.5f);
            EXPECT_EQ(GetFocus(), mainHandle);  // Return ends the typing: the keys go to the level
            // Too many digits for a float: the largest one, never an infinity in the level file.
            row.textBox->setText("");
            row.textBox->setFocus();
            win32::typeText(std::string(45, '9'));
            pump();
            EXPECT_EQ(state->brush.values()[row.attributeIndex].number, std::numeric_limits<float>::max());
            return;
        }
    }
    GTEST_SKIP() << "attrs.xml declares no number attribute";
}

TEST_F(EditorTest, TextBoxesTakeNoLineBreaksTypedOrPasted) {
    menu(9);
    for (unsigned t = 0; t < state->brushSets.count(); ++t) {
        selectTab(static_cast<int>(t));
        for (const BrushRow& row : brushPanel()->attributeRows()) {
            if (!row.textBox || !state->brush.values()[row.attributeIndex].isText)
                continue;
            row.textBox->setText("");
            row.textBox->setFocus();
            win32::typeText("ab\rc");  // Return ends the typing: the box takes no line break, nor the c
            pump();
            EXPECT_EQ(state->brush.values()[row.attributeIndex].text, "ab");
            EXPECT_EQ(GetFocus(), mainHandle);
            SendMessageA(row.textBox->handle(), win32::UM_EDIT_USER_TEXT, 3,
                         reinterpret_cast<LPARAM>("one\r\ntwo"));
            pump();
            EXPECT_EQ(state->brush.values()[row.attributeIndex].text, "one two");
            return;
        }
    }
    GTEST_SKIP() << "attrs.xml declares no text attribute";
}

TEST(InputFilters, NumberCharactersAndLineBreaks) {
    for (char c : std::string("0123456789%'-.\b"))
        EXPECT_FALSE(numberCharRejected(static_cast<unsigned char>(c))) << c;
    for (char c : std::string("aZ +,\r\n"))
        EXPECT_TRUE(numberCharRejected(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(withoutLineBreaks("a\r\nb\rc\nd"), "a b c d");
}

class LevelPropertiesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Three items: a text, a multiline and a numeric one.
        state->document.defineHeader({{"name", "Untitled", LevelInfoItem::Plain, "First"},
                                      {"story", "", LevelInfoItem::Multiline, "line one"},
                                      {"medalTime", "120", LevelInfoItem::Numeric, "90"}});
        menu(7);
        window = levelPropertiesWindow;
    }
    MapProperties* window = nullptr;
};

TEST_F(LevelPropertiesTest, RowsStepDownWithTheMultilineBoxTallerAndTheWindowFitsThem) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getText(), "Level Properties");
    const auto& boxes = window->valueBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    const int tops[] = {20, 45, 150};
    const int widths[] = {240, 240, 100};
    const int heights[] = {20, 100, 20};
    for (int i = 0; i < 3; ++i) {
        const RECT r = boundsOf(boxes[i]->handle());
        EXPECT_EQ(r.left, 140);
        EXPECT_EQ(r.top, tops[i]);
        EXPECT_EQ(widthOf(r), widths[i]);
        EXPECT_EQ(heightOf(r), heights[i]);
    }
    EXPECT_EQ(boxes[0]->getText(), "First");
    const RECT outer = boundsOf(window->handle());
    EXPECT_EQ(outer.left, 200);
    EXPECT_EQ(widthOf(outer), 400);
    EXPECT_EQ(heightOf(outer), 223);

    menu(7);  // already open: nothing new
    EXPECT_EQ(levelPropertiesWindow, window);
}

// Tab moves the focus only: a tab character in a value would be written into the level file.
TEST_F(LevelPropertiesTest, TabStepsThroughTheBoxesWrapsAndTypesNothing) {
    const auto& boxes = window->valueBoxes();
    boxes[2]->setFocus();
    pressKey(VK_TAB);
    EXPECT_TRUE(boxes[0]->hasFocus());
    pressKey(VK_TAB);
    EXPECT_TRUE(boxes[1]->hasFocus());
    pressKey(VK_TAB);
    EXPECT_TRUE(boxes[2]->hasFocus());
    win32::key(VK_SHIFT, true);
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    win32::key(VK_SHIFT, false);
    pump();
    EXPECT_TRUE(boxes[2]->hasFocus());
    const std::string before[] = {"First", "line one", "90"};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->getText(), before[i]) << "box " << i;
}

TEST_F(LevelPropertiesTest, OkCopiesTheBoxesBackAndAChangeLeavesTheLevelUnsaved) {
    const auto boxes = window->valueBoxes();
    boxes[2]->setText("");
    boxes[2]->setFocus();
    win32::typeText("1x2\r0");
    pump();
    EXPECT_EQ(boxes[2]->getText(), "120");
    boxes[0]->setFocus();
    win32::typeText("\rmore");
    pump();
    boxes[1]->setFocus();
    win32::typeText("\rline two");
    pump();

    HWND ok = nullptr;
    for (SmartWin::Widget* w : SmartWin::Application::instance().widgets())
        if (w->getParent() == window && dynamic_cast<SmartWin::WidgetButton*>(w) && w->getText() == "OK")
            ok = w->handle();
    ASSERT_NE(ok, nullptr);
    SendMessageA(ok, BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(levelPropertiesWindow, nullptr);
    // The typed Enter went nowhere; where "more" landed depends on the caret.
    EXPECT_EQ(state->document.header()[0].value.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(state->document.header()[0].value.size(), std::string("Firstmore").size());
    EXPECT_NE(state->document.header()[1].value.find("line two"), std::string::npos);
    EXPECT_EQ(state->document.header()[2].value, "120");
    // A changed header is an unsaved edit: New asks before throwing it away.
    EXPECT_EQ(var("saved")->value, 0);
    dialogs.expectButton(IDNO);
    menu(1);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "New Level");
}

TEST_F(LevelPropertiesTest, OkWithNothingChangedLeavesTheLevelSaved) {
    window->onOk(nullptr);
    pump();
    EXPECT_EQ(levelPropertiesWindow, nullptr);
    EXPECT_EQ(var("saved")->value, 1);
    menu(1);  // nothing unsaved: New asks nothing
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(LevelPropertiesTest, CancelAndTheCloseBoxCopyNothing) {
    window->valueBoxes()[0]->setText("changed");
    win32::clickCloseBox(window->handle());
    pump();
    EXPECT_EQ(levelPropertiesWindow, nullptr);
    EXPECT_EQ(state->document.header()[0].value, "First");
    EXPECT_TRUE(IsWindow(mainHandle));
    EXPECT_FALSE(quitSeen);

    menu(7);
    ASSERT_NE(levelPropertiesWindow, nullptr);
    levelPropertiesWindow->valueBoxes()[0]->setText("changed");
    levelPropertiesWindow->onCancel(nullptr);
    pump();
    EXPECT_EQ(levelPropertiesWindow, nullptr);
    EXPECT_EQ(state->document.header()[0].value, "First");
    EXPECT_EQ(var("saved")->value, 1);
}

}  // namespace
}  // namespace editortest
