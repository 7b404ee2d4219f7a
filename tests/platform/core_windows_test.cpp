// The window tree, the message queue, focus, default processing, menus and the built-in controls of
// the Windows-shaped core, driven through its own API.
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every message a recording window receives, as "name:MESSAGE".
std::vector<std::string> g_log;
// Names given by make(); a window created elsewhere, or a message that arrives before make()
// stores the name, logs under an empty name because operator[] inserts one.
std::map<HWND, std::string> g_names;

// Only these messages get a name; all others return an empty string and are never logged.
std::string messageName(UINT msg) {
    switch (msg) {
        case WM_DESTROY: return "DESTROY";
        case WM_NCDESTROY: return "NCDESTROY";
        case WM_SETFOCUS: return "SETFOCUS";
        case WM_KILLFOCUS: return "KILLFOCUS";
        case WM_CLOSE: return "CLOSE";
        case WM_CREATE: return "CREATE";
        case WM_SIZE: return "SIZE";
        case WM_COMMAND: return "COMMAND";
        case WM_NOTIFY: return "NOTIFY";
        case WM_CHAR: return "CHAR";
        case WM_KEYDOWN: return "KEYDOWN";
        case WM_LBUTTONDOWN: return "LBUTTONDOWN";
        case WM_LBUTTONDBLCLK: return "LBUTTONDBLCLK";
        case WM_PAINT: return "PAINT";
        default: return "";
    }
}

LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::string name = messageName(msg);
    // WM_COMMAND records the notification code from the high word, not the control id, so 'COMMAND
    // 7' from a combo is CBN_DROPDOWN even though the control ids are also 7.
    if (msg == WM_COMMAND)
        name += " " + std::to_string(HIWORD(wParam));
    // WM_NOTIFY records NMHDR::code as a signed int, so tab notifications appear negative, for
    // example -552.
    if (msg == WM_NOTIFY)
        name += " " + std::to_string(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code));
    // WM_PAINT is named but kept out, so painting never shows in the log.
    if (!name.empty() && msg != WM_PAINT)
        g_log.push_back(g_names[hwnd] + ":" + name);
    // Every message still gets default processing, which the tests rely on for closing, paint
    // validation and focus.
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class CoreTest : public ::testing::Test {
protected:
    // Registered for each case: resetting the window system forgets program classes.
    static void registerClass() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "Recording";
        RegisterClassExA(&wc);
    }
    void SetUp() override {
        registerClass();
        g_log.clear();
        g_names.clear();
    }
    void TearDown() override { win32::resetWindowSystem(); }

    // With a parent and no WS_POPUP, a Recording window is forced to a visible child unless its
    // name starts with 'owned'; that prefix keeps the top-level style, so the parent becomes its
    // owner.
    HWND make(const std::string& name, HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
              const char* cls = "Recording") {
        if (parent && (style & WS_POPUP) == 0 && std::string(cls) == "Recording" &&
            name.rfind("owned", 0) != 0)
            style = WS_CHILD | WS_VISIBLE;
        // The name is stored only after creation returns, so WM_CREATE and other creation messages
        // log under an empty name.
        HWND h =
            CreateWindowExA(0, cls, name.c_str(), style, 0, 0, 300, 200, parent, nullptr, nullptr, nullptr);
        g_names[h] = name;
        return h;
    }
    // Every control gets id 7 through the HMENU argument and a fixed 100 x 100 size.
    HWND control(const char* cls, HWND parent, DWORD style) {
        HWND h = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
        return h;
    }
    static void pump() {
        MSG msg;
        // The guard caps the loop at 1000 messages, so a window that keeps posting cannot hang the
        // test; WM_QUIT ends the pump without being dispatched.
        for (int guard = 0; guard < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (msg.message == WM_QUIT)
                return;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Keeps log entries that end with the suffix and are longer than it, so 'FOCUS' matches both
    // SETFOCUS and KILLFOCUS, and 'DOWN' matches LBUTTONDOWN but not LBUTTONDBLCLK.
    static std::vector<std::string> only(const std::string& suffix) {
        std::vector<std::string> out;
        for (const std::string& e : g_log)
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(CoreTest, DestroyGoesOwnedWindowsFirstThenParentsDownAndFinalDestroyUp) {
    HWND main = make("main");
    HWND view = make("view", main);
    HWND tools = make("tools", main);
    HWND brush = make("brush", tools);
    // Made with a parent but kept top-level by its 'owned' name, so main is its owner and
    // GetParent reports it.
    HWND props = make("owned", main, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetParent(props), main);  // the owner
    EXPECT_EQ(GetParent(brush), tools);
    g_log.clear();
    ASSERT_TRUE(DestroyWindow(main));
    const std::vector<std::string> destroys = only("DESTROY");
    // The owned window goes first and completely; then WM_DESTROY runs parents before children
    // (main, view, tools, brush), and WM_NCDESTROY runs children before parents, ending with main.
    const std::vector<std::string> expected = {
        "owned:DESTROY", "owned:NCDESTROY", "main:DESTROY",    "view:DESTROY",    "tools:DESTROY",
        "brush:DESTROY", "view:NCDESTROY",  "brush:NCDESTROY", "tools:NCDESTROY", "main:NCDESTROY"};
    EXPECT_EQ(destroys, expected);
    for (HWND h : {main, view, tools, brush, props})
        EXPECT_FALSE(IsWindow(h));
    // A second destroy fails with ERROR_INVALID_WINDOW_HANDLE, and sending a message to a dead
    // child returns 0.
    EXPECT_FALSE(DestroyWindow(main));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageA(view, WM_CLOSE, 0, 0), 0);
}

TEST_F(CoreTest, CloseDestroysAndTheCloseBoxOnlyExistsOnTopLevelWindows) {
    HWND main = make("main");
    HWND view = make("view", main);
    // A child window has no close box, so clicking it queues nothing and the child survives.
    win32::clickCloseBox(view);
    pump();
    EXPECT_TRUE(IsWindow(view));
    EXPECT_TRUE(only("CLOSE").empty());
    // On the top-level window the click yields WM_CLOSE, and default processing of that message
    // destroys main.
    win32::clickCloseBox(main);
    pump();
    EXPECT_EQ(only("CLOSE"), std::vector<std::string>{"main:CLOSE"});
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(CoreTest, QueueOrderQuitAfterPostedMessagesAndPaintLast) {
    HWND main = make("main");
    MSG msg;
    // Draining the creation paint first leaves only what the test posts below.
    pump();  // creation painting
    // Quit is posted before the two user messages but comes out after them, and WM_PAINT comes
    // after quit, whose wParam carries the exit code 3.
    PostQuitMessage(3);
    PostMessageA(main, WM_USER + 1, 0, 0);
    PostMessageA(main, WM_USER + 2, 0, 0);
    InvalidateRect(main, nullptr, TRUE);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    // WM_PAINT stays until the window is painted.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // Taking WM_PAINT without dispatching it leaves the window invalid, so the same message comes
    // back again; dispatching it through DefWindowProcA validates the window and empties the
    // queue.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessageA(&msg);  // default processing validates
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Messages for a destroyed window are dropped; without a backend GetMessage does not block.
    PostMessageA(main, WM_USER, 0, 0);
    // The pending WM_USER for main is dropped along with the window.
    DestroyWindow(main);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // -1 is the error return, distinct from the 0 that WM_QUIT would give.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1);
}

TEST_F(CoreTest, FocusMovesWithNotificationsAndReturnsToTheOwner) {
    HWND main = make("main");
    HWND view = make("view", main);
    HWND props = make("owned", main, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetFocus(), props);  // a new visible top-level window takes the focus
    g_log.clear();
    // SetFocus returns the previous holder, and the old holder gets WM_KILLFOCUS before the new
    // one gets WM_SETFOCUS.
    EXPECT_EQ(SetFocus(view), props);
    EXPECT_EQ(g_log, (std::vector<std::string>{"owned:KILLFOCUS", "view:SETFOCUS"}));
    SetFocus(props);
    g_log.clear();
    // Destroying the focused owned window returns the focus to its owner main, with the same
    // kill-then-set pair.
    DestroyWindow(props);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(only("FOCUS"), (std::vector<std::string>{"owned:KILLFOCUS", "main:SETFOCUS"}));
    // Hiding the window with the focus hands it to the parent.
    SetFocus(view);
    ShowWindow(view, SW_HIDE);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_FALSE(IsWindowVisible(view));
}

TEST_F(CoreTest, KeysBecomeCharactersAndTheSnapshotFollowsTheQueue) {
    HWND main = make("main");
    SetFocus(main);
    pump();
    g_log.clear();
    // win32::key queues keyboard input: GetAsyncKeyState sees Shift at once, but GetKeyState
    // changes only when the queued message is retrieved.
    win32::key(VK_SHIFT, true);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);  // live at once
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);       // the snapshot when the message is taken
    win32::key('A', true);
    // Pumping retrieves both key messages and updates the snapshot; TranslateMessage adds a
    // WM_CHAR for 'A' only, since Shift alone types nothing.
    pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"main:KEYDOWN", "main:KEYDOWN", "main:CHAR"}));
    win32::releaseAllKeys();
    WORD ch = 0;
    BYTE state[256] = {};
    // F6 yields no character, while 0xDE with an all-clear key state yields one, an apostrophe.
    EXPECT_EQ(ToAscii(VK_F6, 0, state, &ch, 0), 0);
    EXPECT_EQ(ToAscii(0xDE, 0, state, &ch, 0), 1);
    EXPECT_EQ(ch, '\'');
}

TEST_F(CoreTest, DoubleClicksNeedTheClassStyleAndAQuickSecondPress) {
    HWND main = make("main");
    // The manual clock puts both press pairs at the same instant, so the second press becomes a
    // double click (the class has CS_DBLCLKS); 600 ms later the third press is a plain
    // LBUTTONDOWN, giving two DOWN entries and one DBLCLK.
    win32::useManualClock(1000);
    for (int i = 0; i < 2; ++i) {
        win32::mouseButton(main, 10, 10, VK_LBUTTON, true);
        win32::mouseButton(main, 10, 10, VK_LBUTTON, false);
    }
    win32::advanceClock(600);
    win32::mouseButton(main, 10, 10, VK_LBUTTON, true);
    pump();
    win32::useRealClock();
    EXPECT_EQ(only("CLK"), std::vector<std::string>{"main:LBUTTONDBLCLK"});
    EXPECT_EQ(only("DOWN").size(), 2u);
}

// Stamped presses make a double click by when they happened: read at the same moment, presses a
// second apart are two, and presses 300 ms apart are one double click whatever the clock says now.
TEST_F(CoreTest, DoubleClicksGoByTheStampsOfThePresses) {
    HWND main = make("main");
    win32::useManualClock(1000);
    // The presses at 5000 and 6000 are 1000 ms apart and both stay plain; the one at 6300 is 300
    // ms after the second and becomes the double click, while the manual clock reads 1000
    // throughout.
    for (const DWORD stamp : {5000u, 6000u, 6300u}) {
        win32::mouseButton(main, 10, 10, VK_LBUTTON, true, stamp);
        win32::mouseButton(main, 10, 10, VK_LBUTTON, false, stamp + 20);
    }
    pump();
    win32::useRealClock();
    EXPECT_EQ(only("DOWN").size(), 2u);
    EXPECT_EQ(only("CLK"), std::vector<std::string>{"main:LBUTTONDBLCLK"});
}

TEST_F(CoreTest, StylesBoundsAndClientAreas) {
    HWND main = make("main");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(main, GWL_STYLE)), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // A 720 x 564 overlapped window has a 712 x 537 client area: 4 pixels of frame on each side
    // horizontally and 27 pixels lost vertically.
    MoveWindow(main, 50, 50, 720, 564, TRUE);
    RECT r;
    GetClientRect(main, &r);
    EXPECT_EQ(r.right, 712);
    EXPECT_EQ(r.bottom, 537);
    HMENU bar = CreateMenu();
    // A menu bar takes SM_CYMENU more pixels off the client height.
    SetMenu(main, bar);
    GetClientRect(main, &r);
    EXPECT_EQ(r.bottom, 537 - GetSystemMetrics(SM_CYMENU));
    HWND child = make("child", main);
    MoveWindow(child, 10, 20, 100, 50, TRUE);
    POINT p{0, 0};
    // The child's client origin is main's left edge of 50, plus the 4-pixel frame, plus the
    // child's own x of 10.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 50 + 4 + 10);
    // A point 5 pixels inside the child hits the child rather than main.
    EXPECT_EQ(WindowFromPoint(POINT{p.x + 5, p.y + 5}), child);
    // WS_EX_CLIENTEDGE takes effect only after SWP_FRAMECHANGED; the 100-wide child then loses 2
    // pixels of client area per side, giving 96.
    SetWindowLongA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 96);
    // A window's own procedure can be replaced and called on.
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recordingProc));
}

TEST_F(CoreTest, MenuTicksSurviveThroughEveryHandle) {
    HMENU bar = CreateMenu();
    HMENU view = CreateMenu();
    // Item 8 lives in the popup, but lookups by command through bar search the popup too, and
    // CheckMenuItem returns the state from before the change.
    AppendMenuA(view, MF_STRING | MF_CHECKED, 8, "Tools");
    AppendMenuA(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(view, MF_STRING, 10, "Overview");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    EXPECT_EQ(CheckMenuItem(bar, 8, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(view, 8, MF_BYCOMMAND) & MF_CHECKED, 0u);
    CheckMenuItem(view, 10, MF_BYCOMMAND | MF_CHECKED);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    // FALSE means the item is found by command, again through the popup.
    ASSERT_TRUE(GetMenuItemInfoA(bar, 10, FALSE, &info));
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    // An id that is found nowhere makes CheckMenuItem return -1.
    EXPECT_EQ(CheckMenuItem(bar, 99, MF_BYCOMMAND), static_cast<DWORD>(-1));
    char text[32];
    // Position 0 of bar is the popup item, whose text keeps the '&' mnemonic marker.
    GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&View");
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(view));  // popups go with their menu
}

TEST_F(CoreTest, ComboBoxNotificationSequences) {
    HWND main = make("main");
    // The control's class is not Recording, so the control logs nothing itself; its WM_COMMAND
    // notifications reach main.
    HWND combo = control("ComboBox", main, CBS_DROPDOWNLIST);
    for (const char* s : {"a", "b"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    g_log.clear();
    // UM_COMBO_PICK with wParam 1 acts like picking item 'b' with the mouse.
    PostMessageA(combo, win32::UM_COMBO_PICK, 1, 0);
    pump();
    const std::vector<std::string> picked = {"main:COMMAND 7", "main:COMMAND 1", "main:COMMAND 9",
                                             "main:COMMAND 8"};
    std::vector<std::string> commands;
    for (const std::string& e : g_log)
        if (e.find("COMMAND") != std::string::npos)
            commands.push_back(e);
    EXPECT_EQ(commands, picked);  // DROPDOWN, SELCHANGE, SELENDOK, CLOSEUP
    g_log.clear();
    // With the list open, Up moves from item 1 to 0, and Escape cancels: it sends CBN_SELENDCANCEL
    // (10) instead of CBN_SELENDOK, and the selection goes back to 1.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_UP, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    commands.clear();
    for (const std::string& e : g_log)
        if (e.find("COMMAND") != std::string::npos)
            commands.push_back(e);
    EXPECT_EQ(commands, (std::vector<std::string>{"main:COMMAND 7", "main:COMMAND 1", "main:COMMAND 10",
                                                  "main:COMMAND 8"}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);  // restored
    // Index 5 is past the two items, so CB_SETCURSEL returns CB_ERR and leaves no selection.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), -1);
}

TEST_F(CoreTest, TabControlAsksBeforeChangingAndRichEditNeedsItsLibrary) {
    HWND main = make("main");
    HWND tabs = control("SysTabControl32", main, 0);
    // An empty tab control has no selection.
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("One");
    SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageA(tabs, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
    g_log.clear();
    // UM_TAB_CLICK with wParam 1 acts like clicking the second tab; main holds the focus, so main
    // is the window that logs the KILLFOCUS.
    SendMessageA(tabs, win32::UM_TAB_CLICK, 1, 0);
    // The tab takes the focus, then asks (TCN_SELCHANGING) and reports (TCN_SELCHANGE).
    EXPECT_EQ(g_log, (std::vector<std::string>{"main:KILLFOCUS", "main:NOTIFY -552", "main:NOTIFY -551"}));

    // A library marked unavailable fails to load; once it is available, the name matches
    // regardless of case.
    win32::setLibraryAvailable("riched20.dll", false);
    EXPECT_EQ(LoadLibraryA("riched20.dll"), nullptr);
    win32::setLibraryAvailable("riched20.dll", true);
    EXPECT_NE(LoadLibraryA("RICHED20.DLL"), nullptr);
    HWND box = control("RichEdit20A", main, ES_MULTILINE);
    ASSERT_NE(box, nullptr);
    // ENM_UPDATE makes the box send EN_UPDATE (1024) to its parent after each change, one per
    // character here.
    SendMessageA(box, EM_SETEVENTMASK, 0, ENM_UPDATE);
    g_log.clear();
    SendMessageA(box, WM_CHAR, 'x', 0);
    // Enter is stored as a bare newline in a multiline box.
    SendMessageA(box, WM_CHAR, '\r', 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"main:COMMAND 1024", "main:COMMAND 1024"}));
    char text[16];
    GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ(text, "x\n");
}

TEST_F(CoreTest, BitmapFilesLoadIntoImageLists) {
    // A 32 x 16 24-bit bottom-up bitmap: left half red, right half blue.
    const std::string path = std::string(::testing::TempDir()) + "strip.bmp";
    {
        std::ofstream out(path, std::ios::binary);
        // The headers take 54 bytes, a 14-byte file header and a 40-byte info header; each row is
        // 32 x 3 = 96 bytes, a multiple of 4, so no row padding is needed.
        const int w = 32, h = 16, stride = w * 3, size = 54 + stride * h;
        auto le = [&out](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        out.put('B');
        out.put('M');
        // Fields in order: file size, reserved, pixel offset 54, header size 40, width, a positive
        // height for bottom-up rows, 1 plane, 24 bits, no compression, and image size.
        le(size, 4), le(0, 4), le(54, 4), le(40, 4), le(w, 4), le(h, 4), le(1, 2), le(24, 2), le(0, 4),
            le(stride * h, 4);
        // Resolutions and colour counts, all zero.
        le(0, 4), le(0, 4), le(0, 4), le(0, 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool left = x < 16;
                // Pixels are stored blue, green, red, so the left half gets 0,0,255 (red) and the
                // right half 255,0,0 (blue).
                out.put(static_cast<char>(left ? 0 : 255)), out.put(0),
                    out.put(static_cast<char>(left ? 255 : 0));
            }
    }
    auto bitmap =
        static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 32);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 0, 0);
    // Adding returns 0, the index of the first new image; the 32-wide strip splits into two 16 x
    // 16 images.
    EXPECT_EQ(ImageList_Add(list, bitmap, nullptr), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int w = 0, h = 0;
    std::vector<BYTE> rgba;
    // Image 1 is the blue right half, so its first pixel has red 0 and blue 255 in RGBA order.
    ASSERT_TRUE(win32::imageListPixels(list, 1, w, h, rgba));
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 255);
    // A file that does not exist loads as null.
    EXPECT_EQ(LoadImageA(nullptr, "missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::remove(path.c_str());
    ImageList_Destroy(list);
    DeleteObject(bitmap);
}

// Sees which windows the core reports as changed, as a backend would.
class ChangeRecorder : public win32::Backend {
public:
    // Only windowChanged is recorded; the other hooks do nothing.
    void windowCreated(HWND) override {}
    void windowDestroyed(HWND) override {}
    void windowChanged(HWND hwnd) override { changed.push_back(hwnd); }
    void menusChanged() override {}
    void focusChanged(HWND) override {}
    void pump(bool) override {}
    std::vector<HWND> changed;
};

// Gives size x size opaque pixels of one colour, four bytes each.
std::vector<BYTE> plainPicture(int size, BYTE red, BYTE green, BYTE blue) {
    std::vector<BYTE> rgba;
    for (int i = 0; i < size * size; ++i)
        rgba.insert(rgba.end(), {red, green, blue, 255});
    return rgba;
}

TEST_F(CoreTest, IconResourcesGiveLoadedIconsTheirPicturesAndWindowsKeepTheIconsTheyAreSent) {
    // Each registration is for one size; pictures whose pixel count does not match size x size,
    // like the 19 x 19 one registered for 20, are ignored.
    win32::setIconResource(300, 16, plainPicture(16, 255, 0, 0));
    win32::setIconResource(300, 48, plainPicture(48, 0, 0, 255));
    win32::setIconResource(300, 20, plainPicture(19, 0, 0, 0));  // pixels of another size: ignored
    int w = 0, h = 0;
    std::vector<BYTE> rgba;

    // The size asked for picks the nearest picture; no size means the system's icon size (32), where
    // 16 and 48 are equally near and the larger one wins.
    const auto small =
        static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(300), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    // A 16 x 16 request finds the red 16 picture exactly.
    ASSERT_TRUE(win32::iconPixels(small, w, h, rgba));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(rgba[0], 255);
    const auto big =
        static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(300), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    // With LR_DEFAULTSIZE and 0 x 0 the request is for 32; 16 and 48 are both 16 away, and the
    // blue 48 picture wins.
    ASSERT_TRUE(win32::iconPixels(big, w, h, rgba));
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(rgba[2], 255);
    // LoadIconA shares one icon per resource, and it follows a new registration.
    const HICON shared = LoadIconA(nullptr, MAKEINTRESOURCEA(300));
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(300)), shared);
    // Registering a 32 picture changes what the shared icon shows: 32 is now nearest to the
    // default size, so the icon turns green.
    win32::setIconResource(300, 32, plainPicture(32, 0, 255, 0));
    ASSERT_TRUE(win32::iconPixels(shared, w, h, rgba));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(rgba[1], 255);
    // Resources nothing was registered for and the system's icon still load, without pictures.
    const auto unknown =
        static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(301), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    // Unknown resources and IDI_APPLICATION still give a handle, but iconPixels has nothing to
    // return for them.
    EXPECT_NE(unknown, nullptr);
    EXPECT_FALSE(win32::iconPixels(unknown, w, h, rgba));
    EXPECT_FALSE(win32::iconPixels(LoadIconA(nullptr, IDI_APPLICATION), w, h, rgba));

    // WM_SETICON keeps the icon for WM_GETICON, returns the one before and tells the backend.
    HWND main = make("main");
    ChangeRecorder recorder;
    // The recorder is the backend only around the first two WM_SETICON messages, so the third
    // change is not reported.
    win32::setBackend(&recorder);
    // The first set of each kind returns 0, since the window had no icon of that kind yet.
    EXPECT_EQ(SendMessageA(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageA(main, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    win32::setBackend(nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(main, WM_GETICON, ICON_BIG, 0)), big);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(main, WM_GETICON, ICON_SMALL, 0)), small);
    EXPECT_EQ(
        reinterpret_cast<HICON>(SendMessageA(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(shared))),
        big);
    // One report for each WM_SETICON sent while the recorder was installed.
    EXPECT_EQ(recorder.changed, (std::vector<HWND>{main, main}));
}

}  // namespace

namespace {

// The text and selection of a text box.
std::string editText(HWND box) {
    // Holds up to 255 characters; GetWindowTextA cuts longer text.
    char text[256] = "";
    GetWindowTextA(box, text, sizeof text);
    return text;
}
std::pair<DWORD, DWORD> selection(HWND box) {
    DWORD from = 0, to = 0;
    // EM_GETSEL writes the start and end through the two pointers.
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
}

}  // namespace

TEST_F(CoreTest, KeysCarryTheTextOfTheUsersLayoutIntoTextBoxes) {
    // The rich edit class needs its library loaded before a box of that class can be created.
    LoadLibraryA("riched20.dll");
    HWND main = make("main");
    HWND box = control("RichEdit20A", main, ES_MULTILINE);
    SetFocus(box);
    // German keys: Shift+7 types "/" and Shift+0 "=", where the US layout would give "&" and ")";
    // a French key without a key code of its own types "é"; then a key whose layout gives nothing.
    const struct {
        int vk;
        bool shift;
        const char* text;
    } keys[] = {{VK_SPACE, false, " "},
                {'9', false, "9"},
                {'7', true, "/"},
                {'A', true, "A"},
                {'0', true, "="},
                {VK_PACKET, false, "\xC3\xA9"},
                {VK_PACKET, false, "\xE2\x82\xAC"},
                {'Q', false, ""}};
    // Shift is held around the key when asked for; each press carries the text its layout gave,
    // and releases carry none.
    for (const auto& k : keys) {
        if (k.shift)
            win32::key(VK_SHIFT, true);
        win32::key(k.vk, true, k.text);
        win32::key(k.vk, false, "");
        if (k.shift)
            win32::key(VK_SHIFT, false);
    }
    pump();
    EXPECT_EQ(editText(box),
              " 9/A=\xC3\xA9\xE2\x82\xAC"
              "q");  // a key without text: the US layout's
    // The caret keys and Backspace step over whole characters.
    win32::key(VK_LEFT, true);
    win32::key(VK_BACK, true);
    win32::key(VK_LEFT, true);
    win32::key(VK_DELETE, true);
    pump();
    EXPECT_EQ(editText(box), " 9/A=q");
    EXPECT_EQ(selection(box), std::make_pair(DWORD{5}, DWORD{5}));
    // The characters come as code points to the window's WM_CHAR.
    HWND recorder = make("recorder");
    SetFocus(recorder);
    pump();
    g_log.clear();
    // The VK_PACKET key goes to the focused recorder; TranslateMessage turns it into a WM_CHAR
    // carrying the code point 0xE9, not the UTF-8 bytes.
    win32::key(VK_PACKET, true, "\xC3\xA9");
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&msg));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, 0xE9u);
}

TEST_F(CoreTest, TextBoxesSelectAllCopyCutAndPasteWithTheKeyboard) {
    LoadLibraryA("riched20.dll");
    HWND main = make("main");
    HWND box = control("RichEdit20A", main, ES_MULTILINE);
    HWND other = control("RichEdit20A", main, 0);
    SetWindowTextA(box, "Cave");
    // Holds the modifier around one key press and release, then pumps so the box handles the chord
    // before the next check.
    const auto chord = [](int modifier, int vk) {
        win32::key(modifier, true);
        win32::key(vk, true);
        win32::key(vk, false);
        win32::key(modifier, false);
        pump();
    };
    SetFocus(box);
    chord(VK_CONTROL, 'A');
    EXPECT_EQ(selection(box), std::make_pair(DWORD{0}, DWORD{4}));
    // Ctrl+C puts 'Cave' on the clipboard; the typing that follows replaces the still-selected
    // text.
    chord(VK_CONTROL, 'C');
    win32::typeText("Lake");  // typing replaces the selection
    pump();
    EXPECT_EQ(editText(box), "Lake");
    SetFocus(other);
    // Ctrl+V and Shift+Insert both paste, so the empty box gets 'Cave' twice.
    chord(VK_CONTROL, 'V');
    chord(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(editText(other), "CaveCave");
    SendMessageA(other, EM_SETSEL, 0, 4);
    // Ctrl+X removes the first four characters and puts 'Cave' on the clipboard again.
    chord(VK_CONTROL, 'X');
    EXPECT_EQ(editText(other), "Cave");
    SetFocus(box);
    // A caret at 4 pastes after 'Lake'.
    SendMessageA(box, EM_SETSEL, 4, 4);
    chord(VK_CONTROL, 'V');
    EXPECT_EQ(editText(box), "LakeCave");
    // The controls' characters type nothing.
    EXPECT_EQ(editText(other), "Cave");
}

// Keys go to the window that has the focus when the program takes them: keys typed right after a
// click into a box, before the program took the click, reach the box; so they do after a second
// click soon after the first, a double click.
TEST_F(CoreTest, KeysSentRightAfterAClickIntoABoxReachTheBox) {
    // The manual clock stands still, so the second round's click comes at the same time as the
    // first and counts as a double click.
    win32::useManualClock(1000);
    LoadLibraryA("riched20.dll");
    HWND main = make("main");
    HWND box = control("RichEdit20A", main, 0);
    SetFocus(main);
    pump();
    for (const char* typed : {"ab", "c"}) {
        // The focus is put back on main after each round, so each click has to move the focus to
        // the box before the typed text is taken.
        win32::mouseButton(box, 5, 5, VK_LBUTTON, true);
        win32::mouseButton(box, 5, 5, VK_LBUTTON, false);
        win32::typeText(typed);
        pump();
        SetFocus(main);
    }
    EXPECT_EQ(editText(box), "abc");
    win32::useRealClock();
}

TEST_F(CoreTest, WaitingForInputReturnsAtOnceForQueuedMessagesElseAfterTheTime) {
    win32::useManualClock(1000);
    HWND main = make("main");
    pump();
    // With an empty queue and no backend the call waits out the full 10 ms on the manual clock,
    // moving it from 1000 to 1010.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(timeGetTime(), 1010u);  // without a backend nothing can come: the time passes
    PostMessageA(main, WM_USER, 0, 0);
    // A posted message makes the call return at once without moving the clock.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(timeGetTime(), 1010u);
    // Asking to wait on one object with a null handle list fails.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, nullptr, FALSE, 10, QS_ALLINPUT), static_cast<DWORD>(WAIT_FAILED));
    pump();
    // An infinite wait with nothing queued and no backend fails instead of hanging.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_FAILED));
    win32::useRealClock();
}

namespace {
HWND g_destroyOnKillFocus = nullptr;
LRESULT destroysOnKillFocus(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // std::exchange clears the target before DestroyWindow, so focus messages raised during the
    // destruction cannot destroy it a second time.
    if (msg == WM_KILLFOCUS && g_destroyOnKillFocus)
        DestroyWindow(std::exchange(g_destroyOnKillFocus, nullptr));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

TEST_F(CoreTest, HidingAWindowThatAFocusHandlerDestroysEndsQuietly) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = destroysOnKillFocus;
    wc.lpszClassName = "DestroysOnKillFocus";
    RegisterClassExA(&wc);
    HWND main = make("main");
    HWND panel = make("panel", main);
    HWND field = CreateWindowExA(0, "DestroysOnKillFocus", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, panel,
                                 nullptr, nullptr, nullptr);
    // The field, a child of the panel, holds the focus.
    SetFocus(field);
    g_destroyOnKillFocus = panel;
    // The panel loses the focus it holds, and the field's handler destroys the panel meanwhile.
    EXPECT_TRUE(ShowWindow(panel, SW_HIDE));
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(CoreTest, AControlMessageToAWindowOfAnotherKindFindsNoState) {
    HWND main = make("main");
    // The uppercase class name still makes a combo box.
    HWND combo = control("COMBOBOX", main, CBS_DROPDOWNLIST);
    HWND bar = control("ToolbarWindow32", main, 0);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    // Each class procedure is handed the other's window: it answers nothing and changes nothing.
    EXPECT_EQ(CallWindowProcA(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(bar, GWLP_WNDPROC)), combo,
                              TB_BUTTONCOUNT, 0, 0),
              0);
    EXPECT_EQ(CallWindowProcA(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(combo, GWLP_WNDPROC)), bar,
                              CB_GETCOUNT, 0, 0),
              0);
    // The combo's own state is untouched and it still holds its one string.
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
}
