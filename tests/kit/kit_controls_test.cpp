// Controls, menus and dialogs of the kit, driven through the core as a user would.
#include "tests/kit/KitFixture.h"

#include "editor/ui/kit/LibraryLoader.h"
#include "editor/ui/kit/xCeption.h"
#include "platform/win32/detail.h"

#include <algorithm>

using namespace kittest;
using namespace SmartWin;

namespace {

// Fixture that gives each test a 600 x 500 main window holding a 400 x 400 panel named "P";
// entries the tests count, such as "P clicked", come from handlers on that panel.
class ControlsTest : public KitTest {
protected:
    // The base setup runs first, then the main window is built before the panel that takes it as
    // parent.
    void SetUp() override {
        KitTest::SetUp();
        main = new MainWin;
        main->build();
        main->setBounds(0, 0, 600, 500);
        panel = new Panel(main, "P");
        panel->build();
        panel->setBounds(0, 0, 400, 400);
    }
    // Counts exact matches of an entry in the journal, so a handler that fires twice gives 2 and a
    // longer entry that only starts the same way gives 0.
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
    }
    // The fixture creates these windows with new and never deletes them itself.
    MainWin* main = nullptr;
    Panel* panel = nullptr;
};

TEST_F(ControlsTest, ButtonsAndLabelsCarryTheirDefaultsAndReportClicks) {
    WidgetButton* ok = panel->createButton();
    WidgetStatic* label = panel->createStatic();
    // Each style read back is the kit's creation default for that control; the label's value
    // differs from the button's only in the 0x100 bit.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(ok->handle(), GWL_STYLE)), 0x50000000u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(label->handle(), GWL_STYLE)), 0x50000100u);
    // Buttons get the stock GUI font at creation, which the test checks by comparing font handles.
    EXPECT_EQ(SendMessageA(ok->handle(), WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
    ok->setBounds(10, 20, 30, 18);
    ok->setText("OK");
    EXPECT_EQ(ok->getText(), "OK");
    // The subscription comes after placing, and the clicks below press at (5, 5), inside the 30 x
    // 18 bounds set just above.
    ok->setClickedHandler(&Panel::onButton);
    label->setStaticEdge(true);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(label->handle(), GWL_EXSTYLE)),
              static_cast<DWORD>(WS_EX_STATICEDGE));

    // A press and a release both inside the button make one click, so the count becomes 1; the
    // label's press and release add no entry.
    win32::mouseButton(ok->handle(), 5, 5, VK_LBUTTON, true);
    win32::mouseButton(ok->handle(), 5, 5, VK_LBUTTON, false);
    win32::mouseButton(label->handle(), 1, 1, VK_LBUTTON, true);  // a label click changes nothing
    win32::mouseButton(label->handle(), 1, 1, VK_LBUTTON, false);
    pump();
    EXPECT_EQ(count("P clicked"), 1);
    // The press outside the button does not click.
    win32::mouseButton(ok->handle(), 5, 5, VK_LBUTTON, true);
    // The release lands at x = 50, past the button's 30-pixel width, so the press is abandoned and
    // the count stays at 1.
    win32::mouseButton(ok->handle(), 50, 5, VK_LBUTTON, false);
    pump();
    EXPECT_EQ(count("P clicked"), 1);
}

TEST_F(ControlsTest, ToolbarCheckGroupTooltipsAndDuplicateIds) {
    WidgetToolbar* bar = panel->createToolbar();
    // These are the toolbar's creation defaults; the list style is only added afterwards by
    // changeStyle.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(bar->handle(), GWL_STYLE)), 0x50000521u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(bar->handle(), GWL_EXSTYLE)), 0x8u);
    bar->changeStyle(TBSTYLE_LIST, true);
    auto list = std::make_shared<ImageList>(16, 16, ILC_COLOR24 | ILC_MASK);
    bar->setImageList(list);
    bar->setButtonDimensions(16, 16);
    // The arguments are id, image index, text and tooltip, so ids 2, 1 and 0 are added in that
    // order and the button at position 2, "Draw", has id 0.
    bar->appendButton(2, 1, "", "Select", true, &Panel::onTool);
    bar->appendButton(1, 2, "", "Erase", true, &Panel::onTool);
    bar->appendButton(0, 5, "", "Draw", true, &Panel::onTool);
    EXPECT_EQ(SendMessageA(bar->handle(), TB_BUTTONCOUNT, 0, 0), 3);
    // A repeated id throws instead of adding a fourth button, even when the text and tooltip are
    // empty.
    EXPECT_THROW(bar->appendButton(1, 0, "", "", true, &Panel::onTool), xCeption);
    // A second duplicate, id 2, is used to check the exception's message.
    try {
        bar->appendButton(2, 0, "", "x", true, &Panel::onTool);
    } catch (const xCeption& e) {
        EXPECT_STREQ(e.what(), "Tried to add a button with an ID that already exists...");
    }
    // Docked across the top of the panel.
    bar->refreshPosition();
    RECT r;
    GetClientRect(bar->handle(), &r);
    // A client width of 400 matches the panel's width, so refreshPosition stretched the bar across
    // the whole panel.
    EXPECT_EQ(r.right, 400);

    // Nothing starts checked; a click checks one and releases the others; a second click keeps it.
    for (int id : {0, 1, 2})
        EXPECT_FALSE(SendMessageA(bar->handle(), TB_ISBUTTONCHECKED, id, 0));
    // UM_TOOLBAR_CLICK carries the button id in wParam and clicks that button without any mouse
    // position.
    PostMessageA(bar->handle(), win32::UM_TOOLBAR_CLICK, 1, 0);
    pump();
    EXPECT_TRUE(SendMessageA(bar->handle(), TB_ISBUTTONCHECKED, 1, 0));
    RECT drawRect;
    // The rectangle is looked up by position 2, not by id, so the mouse lands on "Draw", whose id
    // is 0.
    SendMessageA(bar->handle(), TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&drawRect));
    win32::mouseButton(bar->handle(), drawRect.left + 2, drawRect.top + 2, VK_LBUTTON, true);
    win32::mouseButton(bar->handle(), drawRect.left + 2, drawRect.top + 2, VK_LBUTTON, false);
    pump();
    EXPECT_TRUE(SendMessageA(bar->handle(), TB_ISBUTTONCHECKED, 0, 0));
    EXPECT_FALSE(SendMessageA(bar->handle(), TB_ISBUTTONCHECKED, 1, 0));
    PostMessageA(bar->handle(), win32::UM_TOOLBAR_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(SendMessageA(bar->handle(), TB_ISBUTTONCHECKED, 0, 0));
    // Id 1 is reported once, by its click. Id 0 is reported twice, by the mouse click and by the
    // repeat click on the already checked button, so a repeat still reports.
    EXPECT_EQ(count("P tool 1"), 1);
    EXPECT_EQ(count("P tool 0"), 2);

    std::string tip;
    // The tooltip comes back through a std::string pointer passed as lParam, with the button id as
    // wParam.
    SendMessageA(bar->handle(), win32::UM_TOOLBAR_TIP, 1, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(tip, "Erase");
    // Id 7 has a text but an empty tooltip, so the query writes "" into the same string and
    // overwrites "Erase".
    bar->appendButton(7, 0, "Plain", "", true, &Panel::onTool);
    SendMessageA(bar->handle(), win32::UM_TOOLBAR_TIP, 7, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(tip, "");
}

TEST_F(ControlsTest, TabSheetNotifiesOnlyTheUsersChangeOfTab) {
    WidgetTabSheet* tabs = panel->createTabSheet();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(tabs->handle(), GWL_STYLE)), 0x50000000u);
    // A new tab sheet has no selection and reports -1.
    EXPECT_EQ(tabs->selectedIndex(), -1);
    tabs->setBounds(0, 48, 200, 100);
    tabs->setSelectionChangedHandler(&Panel::onTab);
    // insertTab returns the index the tab was placed at.
    EXPECT_EQ(tabs->insertTab("Tiles", 0), 0);
    EXPECT_EQ(tabs->insertTab("Creatures", 1), 1);
    tabs->selectIndex(0);  // silent
    EXPECT_EQ(tabs->selectedIndex(), 0);
    PostMessageA(tabs->handle(), win32::UM_TAB_CLICK, 0, 0);  // the selected tab again: nothing
    PostMessageA(tabs->handle(), win32::UM_TAB_CLICK, 1, 0);
    pump();
    // Only the switch to tab 1 is journalled: neither selectIndex nor the click on the tab that
    // was already selected reports.
    EXPECT_EQ(journal(), std::vector<std::string>{"P tab 1"});
    // Selecting tab 0 from code stays silent, even after the queue is pumped.
    tabs->selectIndex(0);
    pump();
    EXPECT_EQ(count("P tab 0"), 0);
}

TEST_F(ControlsTest, ComboBoxReportsAPickOnceAndNothingForEscape) {
    WidgetComboBox* combo = panel->createComboBox();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(combo->handle(), GWL_STYLE)), 0x50200203u);
    combo->setBounds(90, 10, 100, 800);
    for (const char* item : {"red", "green", "blue"})
        combo->appendItem(item);
    EXPECT_EQ(combo->selectedIndex(), -1);  // no default: empty selection
    combo->setSelectionChangedHandler(&Panel::onChoice);
    // Selecting from code raises no event, so the journal is still empty after pumping.
    combo->selectIndex(2);
    pump();
    EXPECT_TRUE(journal().empty());

    // Open the list and pick the second entry with the mouse.
    win32::mouseButton(combo->handle(), 5, 5, VK_LBUTTON, true);
    win32::mouseButton(combo->handle(), 5, 5, VK_LBUTTON, false);
    pump();
    EXPECT_TRUE(SendMessageA(combo->handle(), CB_GETDROPPEDSTATE, 0, 0));
    // This y coordinate falls on the list's second row, index 1, as the expected "P choice 1"
    // confirms.
    win32::mouseButton(combo->handle(), 5, 22 + 16 + 3, VK_LBUTTON, true);
    win32::mouseButton(combo->handle(), 5, 22 + 16 + 3, VK_LBUTTON, false);
    pump();
    EXPECT_EQ(journal(), std::vector<std::string>{"P choice 1"});

    // Open, move with the arrow and dismiss with Escape: the old selection stays, nothing reported.
    SendMessageA(combo->handle(), CB_SHOWDROPDOWN, TRUE, 0);
    // The arrow moves the highlight inside the open list and Escape throws that move away, so the
    // selection stays 1 and the journal keeps its single entry.
    win32::key(VK_DOWN, true);
    win32::key(VK_ESCAPE, true);
    pump();
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_EQ(journal().size(), 1u);
    // Picking the selected entry again is still a confirmed selection.
    PostMessageA(combo->handle(), win32::UM_COMBO_PICK, 1, 0);
    // A pick with wParam -1 names no entry; only the repeat pick of entry 1 raises the checked
    // count from 1 to 2.
    PostMessageA(combo->handle(), win32::UM_COMBO_PICK, static_cast<WPARAM>(-1), 0);
    pump();
    EXPECT_EQ(count("P choice 1"), 2);
}

TEST_F(ControlsTest, RichTextBoxStylesFiltersUpdatesAndLineBreaks) {
    WidgetRichTextBox* box = panel->createRichTextBox();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(box->handle(), GWL_STYLE)), 0x508010C4u);
    EXPECT_EQ(box->getText(), "");
    WidgetRichTextBox* multi = panel->createRichTextBox();
    // Adding 0x3004 and the two scroll-bar flags to the single-line default 0x508010C4 gives
    // exactly the 0x50B030C4 expected below.
    multi->changeStyle(0x3004, true);
    multi->setVerticalScrollBar(true);
    multi->setHorizontalScrollBar(true);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(multi->handle(), GWL_STYLE)), 0x50B030C4u);

    box->setBounds(90, 10, 100, 20);
    box->setText("1");
    box->setCharHandler(&Panel::digitsOnly);
    box->setUpdateHandler(&Panel::onUpdate);
    box->setKeyPressedHandler(&Panel::passKey);
    box->setFocus();
    // The caret goes after the "1", so typed characters are appended.
    SendMessageA(box->handle(), EM_SETSEL, 1, 1);
    // The char handler drops 'a', so the text grows "1" to "12" to "123", and the update handler
    // runs once for each accepted character.
    win32::typeText("2a3");
    pump();
    EXPECT_EQ(box->getText(), "123");
    EXPECT_EQ(count("P update 12"), 1);
    EXPECT_EQ(count("P update 123"), 1);
    // The key handler returns false: the box still moves its caret.
    win32::key(VK_LEFT, true);
    // Left moves the caret from 3 to 2 and the backspace removes the "2", leaving "13"; 37 in the
    // journal is the code of VK_LEFT.
    win32::typeText("\b");
    pump();
    EXPECT_EQ(box->getText(), "13");
    EXPECT_TRUE(journalHas("P keydown 37"));

    // Line breaks come back as LF only.
    multi->setText("one\r\ntwo\rthree");
    // A CRLF and a lone CR each come back as one LF.
    EXPECT_EQ(multi->getText(), "one\ntwo\nthree");
    multi->setFocus();
    // The caret sits right after "one", so Return inserts a second break there and gives
    // "one\n\n\ntwo" style text: "one\n\ntwo\nthree".
    SendMessageA(multi->handle(), EM_SETSEL, 3, 3);
    win32::key(VK_RETURN, true);
    pump();
    EXPECT_EQ(multi->getText(), "one\n\ntwo\nthree");
}

TEST_F(ControlsTest, RichEditLibraryIsLoadedOnceForAllOwnerClasses) {
    // Baselines are taken first because earlier tests in the same process may already have loaded
    // the library.
    const int before = win32::libraryLoads("riched20.dll");
    const int usesBefore = LibraryLoader::useCount("riched20.dll");
    panel->createRichTextBox();
    panel->createRichTextBox();
    auto* other = new View(main);  // another owner class
    other->build();
    other->createRichTextBox();
    // Three boxes under two owner classes cause at most one real load of the rich edit library.
    EXPECT_LE(win32::libraryLoads("riched20.dll"), 1);
    EXPECT_GE(win32::libraryLoads("riched20.dll"), before);
    // Across the three boxes the loader's use count rises by at most 2, and it stands at 2 or more
    // afterwards.
    EXPECT_LE(LibraryLoader::useCount("riched20.dll") - usesBefore, 2);
    EXPECT_GE(LibraryLoader::useCount("riched20.dll"), 2);
    DestroyWindow(other->handle());  // the heartbeat kind outlives its window: the test deletes it
    delete other;

    // One loader object refuses a second load of the library it already holds.
    LibraryLoader twice;
    twice.load("comctl32.dll");
    EXPECT_THROW(twice.load("comctl32.dll"), xCeption);
    // The library is marked as absent, so load throws with ERROR_MOD_NOT_FOUND and the loader is
    // left unloaded.
    win32::setLibraryAvailable("missing.dll", false);
    LibraryLoader missing;
    try {
        missing.load("missing.dll");
        FAIL() << "loaded a missing library";
    } catch (const xCeption& e) {
        EXPECT_STREQ(e.what(), "Error while trying to load library or dll!");
        EXPECT_EQ(e.getErrorCode(), ERROR_MOD_NOT_FOUND);
    }
    EXPECT_FALSE(missing.isLoaded());
}

TEST_F(ControlsTest, StatusBarStaysAlongTheBottom) {
    WidgetStatusBar* status = panel->createStatusBar();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(status->handle(), GWL_STYLE)), 0x54000100u);
    for (int height : {400, 250}) {
        // The height goes from 400 down to 250 to check that refreshPosition follows the new size
        // instead of keeping its first layout.
        panel->setBounds(0, 0, 200, height);
        status->refreshPosition();
        RECT r;
        GetWindowRect(status->handle(), &r);
        POINT topLeft{r.left, r.top};
        ScreenToClient(panel->handle(), &topLeft);
        // The bar's top in panel coordinates plus its height equals the panel height, so a bar h
        // pixels tall must start at 400 - h, and later at 250 - h.
        EXPECT_EQ(topLeft.y + (r.bottom - r.top), height);
        EXPECT_EQ(r.right - r.left, 200);
    }
}

TEST_F(ControlsTest, MenuTicksAndCommandRouting) {
    std::shared_ptr<WidgetMenu> bar = main->createMenu();
    std::shared_ptr<WidgetMenu> view = bar->appendPopup("&View");
    // Item 8 starts ticked and item 10 unticked; with the separator the popup counts three items.
    view->appendCheckedItem(8, "Tools", &MainWin::onMenu);
    view->appendItem(10, "Overview", &MainWin::onMenu);
    view->appendSeparatorItem();
    bar->attach();
    EXPECT_EQ(GetMenu(main->handle()), bar->handle());
    EXPECT_TRUE(view->getCheckedState(8));
    EXPECT_FALSE(view->getCheckedState(10));
    EXPECT_EQ(GetMenuItemCount(view->handle()), 3);

    // Choosing item 8 twice journals "was ticked" and then "was clear", and the item ends up
    // ticked again, as it began.
    ASSERT_TRUE(win32::chooseMenuItem(main->handle(), 8));
    pump();
    ASSERT_TRUE(win32::chooseMenuItem(main->handle(), 8));
    pump();
    EXPECT_EQ(journal(), (std::vector<std::string>{"menu 8 was ticked", "menu 8 was clear"}));
    // The tick set through the popup shows in the bar: one native menu.
    EXPECT_TRUE(GetMenuState(bar->handle(), 8, MF_BYCOMMAND) & MF_CHECKED);
    // A command no item has is left to default processing; a system command never reaches a menu.
    EXPECT_EQ(SendMessageA(main->handle(), WM_COMMAND, MAKEWPARAM(99, 0), 0), 0);
    EXPECT_EQ(SendMessageA(main->handle(), WM_COMMAND, MAKEWPARAM(10, 0), 0), 1);
    // The system command returns 0 and adds nothing, so the journal holds the two tick entries
    // plus the one for item 10.
    EXPECT_EQ(SendMessageA(main->handle(), WM_SYSCOMMAND, 0xF010, 0), 0);
    EXPECT_EQ(journal().size(), 3u);
}

TEST_F(ControlsTest, FileDialogsPassFilterAndFlags) {
    WidgetLoadFile open = main->createLoadFile();
    // Choosing a filter index before any filter exists throws.
    EXPECT_THROW(open.activeFilter(0), xCeption);
    open.addFilter("Korvanth Level Files", "*.klf");
    open.activeFilter(0);
    // The dialogs helper is primed with the path to return and records every dialog call for the
    // checks below.
    dialogs.expectPath("/levels/a.klf");
    EXPECT_EQ(open.showDialog(), "/levels/a.klf");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, win32::DialogKind::OpenFile);
    EXPECT_EQ(dialogs.calls[0].owner, main->handle());
    // Description and pattern are joined with '|', and the active index 0 is passed on as 1,
    // counting from one.
    EXPECT_EQ(dialogs.calls[0].filter, "Korvanth Level Files|*.klf");
    EXPECT_EQ(dialogs.calls[0].filterIndex, 1u);
    EXPECT_EQ(dialogs.calls[0].type, OFN_FILEMUSTEXIST);
    WidgetSaveFile save = main->createSaveFile();
    save.addFilter("Korvanth Level Files", "*.klf");
    // An empty result passes through as an empty string.
    dialogs.expectPath("");
    EXPECT_EQ(save.showDialog(), "");
    EXPECT_EQ(dialogs.calls[1].type, OFN_OVERWRITEPROMPT);
    dialogs.expectButton(IDNO);
    // The button and icon arguments are combined into one type value, and the primed IDNO is
    // returned unchanged.
    EXPECT_EQ(main->showMessage("Save changes?", "Editor", MB_YESNO, MB_ICONINFORMATION), IDNO);
    EXPECT_EQ(dialogs.calls[2].type, MB_YESNO | MB_ICONINFORMATION);
}

TEST_F(ControlsTest, ColourDialogKeepsOneRecordForTheRun) {
    // record() hands out one shared record, so the test takes a copy here and assigns it back at
    // the end for later tests.
    WidgetChooseColor::ColorParams& record = WidgetChooseColor::record();
    const WidgetChooseColor::ColorParams start = record;
    EXPECT_EQ(start.customColors[12], 0x002244BBu);
    dialogs.expectColor(RGB(10, 20, 30), true);
    WidgetChooseColor::ColorParams first = main->createChooseColor().showDialog();
    EXPECT_TRUE(first.userPressedOk);
    EXPECT_EQ(first.color, RGB(10, 20, 30));
    // The first dialog opens on the record's starting colour.
    EXPECT_EQ(dialogs.calls[0].color, start.color);
    EXPECT_EQ(dialogs.calls[0].type, CC_RGBINIT | CC_ANYCOLOR);
    // The next dialog opens on the chosen colour; a cancel keeps it and clears the OK flag.
    dialogs.expectColor(RGB(99, 99, 99), false);
    WidgetChooseColor::ColorParams second = main->createChooseColor().showDialog();
    EXPECT_EQ(dialogs.calls[1].color, RGB(10, 20, 30));
    EXPECT_FALSE(second.userPressedOk);
    EXPECT_EQ(second.color, RGB(10, 20, 30));
    // Assigning the copy back undoes the colour this test stored, because the record lasts for the
    // whole run.
    record = start;
}

TEST_F(ControlsTest, ImageListsCutStripsAndApplyMasks) {
    // A 48 x 16 strip and its mask made from DIB pixels: three images, the mask hides column 0.
    std::vector<BYTE> strip(48 * 16 * 3, 0x80), mask(48 * 16 * 3, 0);
    // Each 24-bit DIB row is 48 * 3 = 144 bytes, already a multiple of 4, so row y starts at y *
    // 144; filling its first three bytes makes pixel 0 of every row white.
    for (int y = 0; y < 16; ++y)
        std::fill_n(&mask[static_cast<size_t>(y) * 48 * 3], 3, 0xFF);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 48;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    HBITMAP image =
        CreateDIBitmap(GetDC(nullptr), &info.bmiHeader, CBM_INIT, strip.data(), &info, DIB_RGB_COLORS);
    HBITMAP hide =
        CreateDIBitmap(GetDC(nullptr), &info.bmiHeader, CBM_INIT, mask.data(), &info, DIB_RGB_COLORS);
    ImageList list(16, 16, ILC_COLOR24 | ILC_MASK);
    // The 48-pixel strip is cut into 16-pixel images, 48 / 16 = 3.
    list.add(image, hide);
    EXPECT_EQ(list.size(), 3);
    int w = 0, h = 0;
    std::vector<BYTE> rgba;
    // Image 0 comes back as RGBA, four bytes per pixel: byte 3 is pixel 0's alpha, byte 7 is pixel
    // 1's alpha and byte 4 is pixel 1's red.
    ASSERT_TRUE(win32::imageListPixels(list.handle(), 0, w, h, rgba));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(rgba[3], 0);    // masked
    EXPECT_EQ(rgba[7], 255);  // shown
    EXPECT_EQ(rgba[4], 0x80);
    // Adding a null bitmap throws.
    EXPECT_THROW(list.add(nullptr), xCeption);
    DeleteObject(image);
    DeleteObject(hide);
    // A missing file gives a bitmap with a null handle instead of an exception.
    EXPECT_EQ(Bitmap::fromFile("no/such.bmp")->handle(), nullptr);
}

}  // namespace

TEST_F(ControlsTest, ForwardedNotificationsWithoutASubscriptionLeaveTheParentAlone) {
    WidgetComboBox* combo = panel->createComboBox();
    combo->appendItem("one");
    WidgetToolbar* bar = panel->createToolbar();
    WidgetTabSheet* tabs = panel->createTabSheet();
    // The control's notifications reach the parent, which hands them to the control's widget: with no
    // subscription they end in the parent's default processing, never in the control's class
    // procedure (which would take the parent for a control of its kind).
    SendMessageA(panel->handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo->handle()));
    for (HWND from : {bar->handle(), tabs->handle()}) {
        // Each header names its sender, with id 0 and code NM_CLICK; the same id also goes out as
        // wParam.
        NMHDR header{from, 0, static_cast<UINT>(NM_CLICK)};
        SendMessageA(panel->handle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    // The panel's window record holds no control, and the combo still has its one item, so nothing
    // treated the panel as a control.
    EXPECT_EQ(win32::detail::window(panel->handle())->control, nullptr);
    EXPECT_EQ(SendMessageA(combo->handle(), CB_GETCOUNT, 0, 0), 1);
}

TEST_F(ControlsTest, AKeyHandlerThatDestroysItsBoxEndsTheKeyThere) {
    // Each pass makes a fresh box, because the one from the previous pass was destroyed.
    for (UINT kind : {WM_KEYDOWN, WM_CHAR}) {
        WidgetRichTextBox* box = panel->createRichTextBox();
        if (kind == WM_KEYDOWN)
            box->setKeyPressedHandler(&Panel::destroysBox);
        else
            box->setCharHandler(&Panel::destroysBox);
        // The handle is saved so the window can still be checked after the handler has destroyed
        // it.
        const HWND handle = box->handle();
        box->setFocus();
        // Typing "x" gives both a key-down and a character, so whichever handler is set runs and
        // destroys the box part way through the key.
        win32::typeText("x");
        pump();
        EXPECT_FALSE(IsWindow(handle));
    }
}
