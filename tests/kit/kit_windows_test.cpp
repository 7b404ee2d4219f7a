// Window classes, creation settings, dispatch, closing and lifetime of the kit's windows.
#include "tests/kit/KitFixture.h"

#include "editor/ui/kit/xCeption.h"

#include <algorithm>

using namespace kittest;
using namespace SmartWin;

namespace {

// Reads the number after the three-character prefix, which the next test checks is "SW_";
// std::stoi throws if no digits follow.
int classNumber(const WidgetWindowBase& w) {
    return std::stoi(w.getClassName().substr(3));
}

TEST_F(KitTest, EveryWindowRegistersItsOwnNumberedClassWithDoubleClicks) {
    auto* main = new MainWin;
    main->build();
    auto* first = new Panel(main);
    first->build();
    auto* second = new Panel(main);
    second->build();
    EXPECT_EQ(main->getClassName().substr(0, 3), "SW_");
    // Class numbers count up by one per window in build order: main is n, first is n + 1, second
    // is n + 2.
    EXPECT_EQ(classNumber(*first), classNumber(*main) + 1);
    EXPECT_EQ(classNumber(*second), classNumber(*main) + 2);
    WNDCLASSEXA wc{};
    ASSERT_TRUE(GetClassInfoExA(nullptr, first->getClassName().c_str(), &wc));
    // The class style is exactly CS_DBLCLKS, so each window receives double-click messages.
    EXPECT_EQ(wc.style, CS_DBLCLKS);
    // A replaced window's number is not reused, and its class goes with it.
    const std::string gone = second->getClassName();
    // Closing unregisters the window's class, so a lookup by the saved name fails.
    second->close();
    EXPECT_FALSE(GetClassInfoExA(nullptr, gone.c_str(), &wc));
    auto* third = new Panel(main);
    third->build();
    // The next window gets n + 3, not the freed n + 2.
    EXPECT_EQ(classNumber(*third), classNumber(*main) + 3);
}

TEST_F(KitTest, DefaultSettingsAndStylesReadBack) {
    const CreationSettings& top = WidgetWindow::defaultSettings();
    EXPECT_EQ(top.style, 0x10CF0000u);
    EXPECT_EQ(top.x, CW_USEDEFAULT);
    EXPECT_EQ(top.menuOrId, -1);
    // The background is held as a handle, so its integer value is compared.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(top.background), 16u);
    EXPECT_EQ(WidgetChildWindow::defaultSettings().style, 0x50000000u);

    auto* main = new MainWin;
    main->build();
    auto* view = new View(main);
    view->build();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(main->handle(), GWL_STYLE)), 0x10CF0000u);
    // A View builds with 0x56000000, the child default plus the two clip flags that are cleared
    // further down.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(view->handle(), GWL_STYLE)), 0x56000000u);
    EXPECT_TRUE(view->isChild());
    EXPECT_FALSE(main->isChild());
    // The created handler ran inside creation with the style Windows reports.
    EXPECT_TRUE(journalHas("View created " + std::to_string(0x56000000)));
    // A child made with default bounds stays at (0, 0) without size until placed.
    RECT r;
    // A child made with default bounds has zero width until setBounds places it.
    GetWindowRect(view->handle(), &r);
    RECT origin{0, 0, 0, 0};
    GetWindowRect(main->handle(), &origin);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(view->clientSize().width, 0);

    // Adding the client edge shows at once; adding it again changes nothing.
    view->setBounds(0, 0, 100, 80);
    EXPECT_EQ(view->clientSize().width, 100);
    view->setClientEdge(true);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(view->handle(), GWL_EXSTYLE)),
              static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // The client edge takes 2 pixels off each side: 100 - 96 = 4.
    EXPECT_EQ(view->clientSize().width, 96);
    view->changeStyle(WS_VISIBLE | WS_CHILD, true);  // all set already: no change
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(view->handle(), GWL_STYLE)), 0x56000000u);
    // Flags are removed only when every flag in the mask is set; WS_BORDER is not, so the style
    // stays as it was.
    view->changeStyle(WS_CHILD | WS_BORDER, false);  // only some set: no change
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(view->handle(), GWL_STYLE)), 0x56000000u);
    // Both clip flags are set, so both are cleared and 0x56000000 becomes 0x50000000.
    view->changeStyle(WS_CLIPSIBLINGS | WS_CLIPCHILDREN, false);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(view->handle(), GWL_STYLE)), 0x50000000u);
    delete view;  // the heartbeat is the test's to delete
}

TEST_F(KitTest, BoundsClientSizeAndSizeEvents) {
    auto* main = new MainWin;
    main->build();
    main->setSizedHandler(&MainWin::onSized);
    // For a top-level window, setBounds takes the outer position and size, as the screen rectangle
    // read back shows.
    main->setBounds(50, 50, 720, 564);
    RECT r;
    GetWindowRect(main->handle(), &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right - r.left, 720);
    // Caption and sizing frame come off the outer size.
    const Size client = main->clientSize();
    // The client area is 712 x 537: a 4-pixel frame on each side comes off the width, and both
    // frames plus a 19-pixel caption come off the height.
    EXPECT_EQ(client.width, 720 - 8);
    EXPECT_EQ(client.height, 564 - 8 - 19);
    // The sized handler ran during setBounds and journalled that same client size.
    EXPECT_TRUE(
        journalHas("MainWin size " + std::to_string(client.width) + "x" + std::to_string(client.height)));

    auto* panel = new Panel(main);
    panel->build();
    // Child bounds are relative to the parent's client area, so the screen origin is 50 + 4 + 10 =
    // 64 across and 50 + 4 + 19 + 20 = 93 down.
    panel->setBounds(10, 20, 200, 100);
    GetWindowRect(panel->handle(), &r);
    RECT mainClient;
    GetWindowRect(main->handle(), &mainClient);
    EXPECT_EQ(r.left, 50 + 4 + 10);
    EXPECT_EQ(r.top, 50 + 4 + 19 + 20);
    EXPECT_TRUE(panel->isVisible());
    panel->setVisible(false);
    EXPECT_FALSE(panel->isVisible());
    panel->setVisible(true);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(KitTest, SizeAndMouseDecoding) {
    // Both halves of the lParam are read as signed 16-bit values, so 0xFFFF gives -1 while 300
    // stays 300.
    const SizeEventInfo size(SIZE_MAXIMIZED, MAKELPARAM(0xFFFF, 300));
    EXPECT_EQ(size.width, -1);
    EXPECT_EQ(size.height, 300);
    EXPECT_TRUE(size.maximized);
    EXPECT_FALSE(size.restored);
    // A size type of 7 does not count as restored.
    EXPECT_FALSE(SizeEventInfo(7, 0).restored);

    struct Case {
        WPARAM flags;
        MouseButton button;
    };
    // Left and right each win over a held middle button, and a modifier flag on its own gives
    // none.
    const Case cases[] = {
        {MK_LBUTTON | MK_MBUTTON, MouseButton::left},
        {MK_RBUTTON | MK_MBUTTON, MouseButton::right},
        {MK_MBUTTON, MouseButton::middle},
        {0, MouseButton::none},
        {MK_SHIFT, MouseButton::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MouseEventInfo(c.flags, 0).button, c.button) << c.flags;
    // The coordinates 0xFFFF and 0xFFFE decode to -1 and -2, and ctrl and shift come from the
    // flags.
    const MouseEventInfo m(MK_CONTROL | MK_SHIFT, MAKELPARAM(0xFFFF, 0xFFFE));
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -2);
    EXPECT_TRUE(m.ctrl);
    EXPECT_TRUE(m.shift);
    EXPECT_FALSE(m.alt);
    // The MK_ flags have no Alt bit, so alt is read from key state: holding the menu key makes it
    // true even with zero flags.
    win32::setKeyDown(VK_MENU, true);
    EXPECT_TRUE(MouseEventInfo(0, 0).alt);
    // All keys are released so the held Alt does not carry into later tests.
    win32::releaseAllKeys();
}

TEST_F(KitTest, MouseInputReachesTheViewDecoded) {
    auto* main = new MainWin;
    main->build();
    auto* view = new View(main);
    view->build();
    view->setBounds(0, 0, 300, 200);
    // Only move, left-down and middle-up are subscribed, so three of the five inputs are recorded.
    view->setMouseMoveHandler(&View::onMouse);
    view->setLeftMouseDownHandler(&View::onMouse);
    view->setMiddleMouseUpHandler(&View::onMouse);
    win32::mouseButton(view->handle(), 10, 20, VK_LBUTTON, true);
    win32::mouseButton(view->handle(), 10, 20, VK_MBUTTON, true);
    win32::mouseMove(view->handle(), 15, 25);
    win32::mouseButton(view->handle(), 15, 25, VK_LBUTTON, false);  // no handler: default processing
    win32::mouseButton(view->handle(), 15, 25, VK_MBUTTON, false);
    pump();
    ASSERT_EQ(view->mouse.size(), 3u);
    EXPECT_EQ(view->mouse[0].button, MouseButton::left);
    EXPECT_EQ(view->mouse[1].x, 15);
    EXPECT_EQ(view->mouse[1].button, MouseButton::left);  // left and middle held: left
    EXPECT_EQ(view->mouse[2].button, MouseButton::none);  // middle already released
    // After the left release the key state shows that button up.
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    delete view;
}

TEST_F(KitTest, SubscriptionWithEqualKeyReplacesTheFirst) {
    struct Counting : MainWin {
        void first(const SizeEventInfo&) { journal().push_back("first"); }
        void second(const SizeEventInfo&) { journal().push_back("second"); }
    };
    auto* main = new Counting;
    main->build();
    // Both handlers are for the same event, so the second subscription replaces the first instead
    // of adding to it.
    main->setSizedHandler(&Counting::first);
    main->setSizedHandler(&Counting::second);
    // setBounds raises one size event, and it reaches only the second handler.
    main->setBounds(0, 0, 300, 300);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "first"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "second"), 1);
}

TEST_F(KitTest, FocusAndKeyHandlersAndDefaultProcessing) {
    auto* main = new MainWin;
    main->build();
    main->setFocusHandler(&MainWin::onFocus);
    main->setKeyPressedHandler(&MainWin::onKey);
    auto* panel = new Panel(main);
    panel->build();
    // The panel takes focus first, so the call on main actually moves focus and raises main's
    // focus event.
    panel->setFocus();
    main->setFocus();
    EXPECT_TRUE(journalHas("MainWin focus"));
    EXPECT_TRUE(main->hasFocus());
    // Escape is consumed (0 back), other keys go on to default processing; Alt combinations are
    // system keys and never reach the handler.
    EXPECT_EQ(SendMessageA(main->handle(), WM_KEYDOWN, VK_ESCAPE, 0), 0);
    // With the menu key held, the 'X' press becomes a system key, so no "MainWin key 88" entry
    // appears; 88 is the code of 'X'.
    win32::setKeyDown(VK_MENU, true);
    win32::key('X', true);
    win32::setKeyDown(VK_MENU, false);
    // Left, code 37, goes to the handler and is journalled.
    win32::key(VK_LEFT, true);
    pump();
    EXPECT_TRUE(journalHas("MainWin key 37"));
    EXPECT_FALSE(journalHas("MainWin key 88"));
}

TEST_F(KitTest, KeyToCharFollowsShiftCapsLockAndTheLayout) {
    struct Case {
        int vk;
        bool shift;
        bool caps;
        char expected;
    };
    // Each row gives the key, Shift, Caps Lock and the expected character; for letters Shift and
    // Caps Lock cancel each other, and keys such as F1 and Control give 0.
    const Case cases[] = {
        {'A', false, false, 'a'}, {'A', true, false, 'A'},       {'A', false, true, 'A'},
        {'A', true, true, 'a'},   {'1', false, false, '1'},      {'1', true, false, '!'},
        {VK_F1, false, false, 0}, {VK_CONTROL, false, false, 0}, {VK_SPACE, false, false, ' '},
        {0xBD, true, false, '_'},
    };
    for (const Case& c : cases) {
        // Each case starts with no keys held.
        win32::releaseAllKeys();
        win32::setKeyDown(VK_SHIFT, c.shift);
        if (c.caps) {
            // Caps Lock toggles when its press is taken from the queue.
            auto* main = new MainWin;
            main->build();
            win32::key(VK_CAPITAL, true);
            win32::key(VK_CAPITAL, false);
            pump();
        }
        EXPECT_EQ(keyToChar(c.vk), c.expected) << c.vk << " shift " << c.shift << " caps " << c.caps;
        // The window system is reset after every case, which clears the Caps Lock toggle and any
        // window built for it.
        win32::resetWindowSystem();
    }
    win32::releaseAllKeys();
    // ctrlDown and shiftDown read the current key state: Control is held and Shift is not.
    win32::setKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(ctrlDown());
    EXPECT_FALSE(shiftDown());
    win32::releaseAllKeys();
}

TEST_F(KitTest, ClosingHandlerDecidesAndWmCloseIsConsumed) {
    // An owned window whose closing handler journals its answer and returns it, where false keeps
    // the window open.
    struct Guarded : Owned {
        using Owned::Owned;
        bool allow = false;
        bool onClosing() {
            journal().push_back(allow ? "closing allowed" : "closing refused");
            return allow;
        }
    };
    auto* main = new MainWin;
    main->build();
    auto* props = new Guarded(main);
    props->build();
    props->setClosingHandler(&Guarded::onClosing);
    const HWND handle = props->handle();
    // When the handler refuses, WM_CLOSE returns 0 and the window survives.
    EXPECT_EQ(SendMessageA(handle, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(handle));
    props->allow = true;
    // When the handler allows it, WM_CLOSE returns 1, the window is destroyed and the object's
    // destructor has run.
    EXPECT_EQ(SendMessageA(handle, WM_CLOSE, 0, 0), 1);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(journalHas("~Owned"));
    // The free-function form gets the window.
    static Owned* seen = nullptr;
    auto* second = new Owned(main);
    second->build();
    second->setClosingHandler<Owned>(+[](Owned* w) {
        seen = w;
        return true;
    });
    // The pointer is copied before close so the check compares against the window the handler
    // should receive.
    Owned* expected = second;
    second->close();
    EXPECT_EQ(seen, expected);
}

TEST_F(KitTest, DestroyingTheMainWindowDeletesEverythingOnceInOrderAndPostsOneQuit) {
    auto* main = new MainWin;
    main->build();
    auto* view = new View(main);
    view->build();
    view->setClosingHandler(&View::onClosing);
    auto* tools = new Panel(main, "Tools");
    tools->build();
    auto* brush = new Panel(tools, "Brush");
    brush->build();
    brush->createButton();
    auto* props = new Owned(main);
    props->build();
    // The view becomes the heartbeat, so it is handled apart from the other windows at shutdown.
    Application::instance().setHeartBeat(view);

    // A child or the owned window alone posts no quit.
    auto* spare = new Panel(main, "Spare");
    spare->build();
    // Closing a child posts no WM_QUIT.
    spare->close();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

    // The journal is cleared so that only the destructor order produced by run is compared.
    journal().clear();
    // The close box: system command, then WM_CLOSE's default processing destroys the window.
    win32::clickCloseBox(main->handle());
    win32::clickCloseBox(view->handle());  // a child has no close box: nothing is posted
    // A tick that does nothing, so the heartbeat has no effect while run handles the close.
    view->onTick = [](int) {};
    const int code = Application::instance().run();
    EXPECT_EQ(code, 0);
    // The owned window goes first, then the nested panels innermost first, then the main window,
    // and the heartbeat view last, each exactly once.
    const std::vector<std::string> expected = {"~Owned", "~Brush", "~Tools", "~MainWin", "~View"};
    EXPECT_EQ(journal(), expected);  // the view never got WM_CLOSE, and went last, once
    // The heartbeat registration is cleared, and no messages are left in the queue after run
    // returns.
    EXPECT_EQ(Application::instance().getHeartBeat(), nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(KitTest, SynchronousCloseHasDeletedTheObjectWhenItReturns) {
    auto* main = new MainWin;
    main->build();
    auto* brush = new Panel(main, "Brush");
    brush->build();
    // close returns only after the destructor has run and the panel has left its parent's child
    // list; closing a child posts no quit.
    brush->close();
    EXPECT_TRUE(journalHas("~Brush"));
    EXPECT_TRUE(main->childWidgets().empty());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(KitTest, HeartbeatTicksOncePerPassWhetherOrNotAMessageCame) {
    auto* main = new MainWin;
    main->build();
    auto* view = new View(main);
    view->build();
    Application::instance().setHeartBeat(view);
    // On the fifth tick the handler posts WM_CLOSE to main, and that ends run.
    view->onTick = [main](int ticks) {
        if (ticks == 5)
            PostMessageA(main->handle(), WM_CLOSE, 0, 0);
    };
    int* ticksSeen = &view->ticks;
    (void)ticksSeen;
    // A pass that finds no message waits for input (here nothing can come: the time passes) instead
    // of spinning.
    win32::useManualClock(0);
    EXPECT_EQ(Application::instance().run(), 0);
    // Keeping the elapsed time between one and five idle waits shows that passes without a message
    // waited instead of spinning.
    EXPECT_GE(timeGetTime(), Application::kIdleWaitMs);
    EXPECT_LE(timeGetTime(), 5 * Application::kIdleWaitMs);
    win32::useRealClock();
    // run deleted the heartbeat view on the way out.
    EXPECT_TRUE(journalHas("~View"));
}

TEST_F(KitTest, ProcessEntryReportsKitErrorsWithTheirCode) {
    // The arguments are writable char arrays because argv holds char pointers.
    char name[] = "editor";
    char level[] = "my level.klf";
    char* argv[] = {name, level};
    std::vector<std::string> seen;
    EXPECT_EQ(Application::main(2, argv,
                                [&](Application& app) {
                                    seen = app.getCommandLineParameters();
                                    return 7;
                                }),
              7);
    // The parameters leave out argv[0], and the level name keeps its space as a single parameter.
    EXPECT_EQ(seen, std::vector<std::string>{"my level.klf"});

    testing::internal::CaptureStderr();
    // A nonzero error code becomes main's return value and code 0 becomes 1; both messages are
    // written to stderr.
    EXPECT_EQ(Application::main(1, argv, [](Application&) -> int { throw xCeption("boom", 1407); }), 1407);
    EXPECT_EQ(Application::main(1, argv, [](Application&) -> int { throw xCeption("no code", 0); }), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("boom"), std::string::npos);
    EXPECT_NE(err.find("no code"), std::string::npos);

    // A window that cannot be created is such an error.
    auto* main = new MainWin;
    CreationSettings bad = WidgetWindow::defaultSettings();
    // WS_CHILD with no parent makes creation fail, and createWindow reports that as an exception
    // carrying the system's nonzero error code.
    bad.style |= WS_CHILD;  // a child without a parent
    try {
        main->createWindow(bad);
        FAIL() << "no error";
    } catch (const xCeption& e) {
        EXPECT_STREQ(e.what(), "CreateWindowEx in Widget::create fizzled ...");
        EXPECT_NE(e.getErrorCode(), 0u);
    }
    // The window was never created, so the test deletes the object itself.
    delete main;
}

}  // namespace
