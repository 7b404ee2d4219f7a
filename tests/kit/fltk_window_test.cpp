// The kit's windows shown for real through the FLTK backend on the X display, driven with xdotool:
// a top-level window with a menu bar, a toolbar, a tab sheet, a combo box, a text box and an OpenGL
// child view. Clicks and typing must arrive as the kit's events.
// GoogleTest comes before the X headers, whose macros (None) clash with its names.
#include <gtest/gtest.h>

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"
#include "platform/fltk/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <GL/gl.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace SmartWin;

namespace {

std::vector<std::string> g_events;

bool seen(const std::string& event) {
    return std::find(g_events.begin(), g_events.end(), event) != g_events.end();
}

class GlView : public WidgetFactory<WidgetChildWindow> {
public:
    explicit GlView(Widget* parent) : WidgetFactory(parent) {}
    ~GlView() override {
        if (context)
            wglDeleteContext(context);
    }
    void build() {
        CreationSettings s = defaultSettings();
        s.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        setCreatedHandler(&GlView::onCreated);
        createWindow(s);
        setClientEdge(true);
        setPaintingHandler(&GlView::onPainting);
        setLeftMouseDownHandler(&GlView::onLeftDown);
        setMouseMoveHandler(&GlView::onMove);
    }
    void onMove(const MouseEventInfo& m) { lastMove = {m.x, m.y}; }
    POINT lastMove{-1, -1};
    void onCreated(const CreationSettings&) {
        dc = GetDC(handle());
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 32;
        pfd.cDepthBits = 16;
        SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
        context = wglCreateContext(dc);
        wglMakeCurrent(dc, context);
    }
    void onPainting(PaintCanvas&) {
        if (!context || !wglMakeCurrent(dc, context))
            return;
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (SwapBuffers(dc))
            ++frames;
    }
    void onLeftDown(const MouseEventInfo& m) {
        g_events.push_back("view left " + std::string(m.x >= 0 && m.y >= 0 ? "inside" : "outside"));
    }
    HDC dc = nullptr;
    HGLRC context = nullptr;
    int frames = 0;
};

class Panel : public WidgetFactory<WidgetChildWindow> {
public:
    explicit Panel(Widget* parent) : WidgetFactory(parent) {}
    void onTool(WidgetToolbar*, unsigned id) { g_events.push_back("tool " + std::to_string(id)); }
    void onTab(WidgetTabSheet* tabs) { g_events.push_back("tab " + std::to_string(tabs->selectedIndex())); }
    void onChoice(WidgetComboBox* combo) {
        g_events.push_back("choice " + std::to_string(combo->selectedIndex()));
    }
    void onUpdate(WidgetRichTextBox* box) { g_events.push_back("text " + box->getText()); }
    void onMove(const MouseEventInfo& m) { lastMove = {m.x, m.y}; }
    POINT lastMove{-1, -1};
};

class Main : public WidgetFactory<WidgetWindow> {
public:
    void onMenu(std::shared_ptr<WidgetMenu>, unsigned id) {
        g_events.push_back("menu " + std::to_string(id));
    }
    std::shared_ptr<WidgetMenu> menu;
};

// A top-level window with an owner, like the Level Properties window.
class Owned : public WidgetFactory<WidgetWindow> {
public:
    explicit Owned(Widget* owner) : WidgetFactory(owner) {}
};

class FltkWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool missing";
        backend = std::make_unique<win32fltk::FltkBackend>();
        g_events.clear();
    }
    void TearDown() override {
        finishHelper();
        if (!backend)
            return;
        win32::resetWindowSystem();
        backend.reset();
    }
    // Runs the message loop until the condition holds or the time is up.
    bool loopUntil(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        MSG msg;
        while (std::chrono::steady_clock::now() < end) {
            for (int n = 0; n < 50 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // xdotool runs beside the loop: FLTK's menus and lists run their own loops while open.
    void xdotool(const std::string& args) { runBeside("xdotool " + args); }
    void runBeside(const std::string& command) {
        if (helper.joinable())
            helper.join();
        helper = std::thread([command] { std::system((command + " >/dev/null 2>&1").c_str()); });
    }
    // Pointer commands that put the pointer on a window's widget, at an offset inside it.
    std::string pointAt(HWND hwnd, int dx, int dy) {
        Fl_Widget* w = backend->widgetOf(hwnd);
        const int x = (w->as_window() ? 0 : w->x()) + dx + (w->as_window() ? w->x() : 0);
        const int y = (w->as_window() ? 0 : w->y()) + dy + (w->as_window() ? w->y() : 0);
        return "mousemove --sync --window " + std::to_string(fl_xid(top)) + " " + std::to_string(x) + " " +
               std::to_string(y);
    }
    void finishHelper() {
        if (helper.joinable())
            helper.join();
    }
    // Waits beside the loop (up to 20 s) for the window with the title, raises it over other tests'
    // windows, puts the keyboard and pointer on it, then runs each step as an xdotool command of its own ("type" takes every argument after
    // it as text). Nothing is typed when the window never shows.
    void onWindow(const std::string& title, const std::vector<std::string>& steps) {
        std::string command =
            "timeout 20 xdotool search --sync --onlyvisible --name '^" + title +
            "$' windowraise %1 windowfocus --sync %1 mousemove --window %1 250 150 sleep 0.3";
        for (const std::string& step : steps)
            command += " >/dev/null 2>&1 && xdotool " + step;
        runBeside(command);
    }

    std::unique_ptr<win32fltk::FltkBackend> backend;
    std::thread helper;
    Fl_Window* top = nullptr;
};

TEST_F(FltkWindowTest, ClicksAndTypingArriveAsKitEvents) {
    auto* main = new Main;
    main->createWindow(WidgetWindow::defaultSettings());
    main->setText("Kit under X");
    main->setBounds(20, 20, 640, 480);
    main->menu = main->createMenu();
    std::shared_ptr<WidgetMenu> file = main->menu->appendPopup("&File");
    file->appendItem(1, "Hello", &Main::onMenu);
    std::shared_ptr<WidgetMenu> view = main->menu->appendPopup("&View");
    view->appendCheckedItem(8, "Tools", &Main::onMenu);
    main->menu->attach();

    auto* glView = new GlView(main);
    glView->build();
    glView->setBounds(0, 0, 400, 420);
    auto* panel = new Panel(main);
    panel->createWindow(WidgetChildWindow::defaultSettings());
    panel->setClientEdge(true);
    panel->setBounds(420, 0, 200, 420);
    panel->setMouseMoveHandler(&Panel::onMove);

    WidgetToolbar* bar = panel->createToolbar();
    bar->changeStyle(TBSTYLE_LIST, true);
    bar->setButtonDimensions(24, 22);
    bar->appendButton(2, 0, "Sel", "Select", true, &Panel::onTool);
    bar->appendButton(1, 0, "Era", "Erase", true, &Panel::onTool);
    bar->refreshPosition();
    WidgetTabSheet* tabs = panel->createTabSheet();
    tabs->setBounds(0, 48, 190, 100);
    tabs->insertTab("Tiles", 0);
    tabs->insertTab("Items", 1);
    tabs->selectIndex(0);
    tabs->setSelectionChangedHandler(&Panel::onTab);
    WidgetComboBox* combo = panel->createComboBox();
    combo->setBounds(10, 160, 100, 800);
    for (const char* item : {"red", "green", "blue"})
        combo->appendItem(item);
    combo->setSelectionChangedHandler(&Panel::onChoice);
    WidgetRichTextBox* box = panel->createRichTextBox();
    box->setBounds(10, 200, 150, 20);
    box->setUpdateHandler(&Panel::onUpdate);

    top = backend->topWindowOf(main->handle());
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible() && glView->frames > 0; }))
        << "window not shown or GL view never painted";
    ASSERT_NE(glView->context, nullptr);

    // The GL view: moving the pointer over it and a left click arrive as the view's mouse events, in
    // client coordinates. The OpenGL window covers the client area inside the sunken edge, so a
    // point of it is the same point of the client area.
    xdotool(pointAt(glView->handle(), 50, 50));
    EXPECT_TRUE(loopUntil([&] { return glView->lastMove.x == 50 && glView->lastMove.y == 50; }))
        << glView->lastMove.x << "," << glView->lastMove.y;
    xdotool(pointAt(glView->handle(), 70, 70) + " click 1");  // --sync needs a new place to go to
    EXPECT_TRUE(loopUntil([] { return seen("view left inside"); }));
    // The first position over a plain area reaches it (FLTK tells that one as entering only).
    xdotool(pointAt(panel->handle(), 100, 300));
    EXPECT_TRUE(loopUntil([&] { return panel->lastMove.x == 98 && panel->lastMove.y == 298; }))
        << panel->lastMove.x << "," << panel->lastMove.y;

    // The second tab.
    xdotool(pointAt(tabs->handle(), 60, 10) + " click 1");
    EXPECT_TRUE(loopUntil([] { return seen("tab 1"); }));

    // A toolbar button.
    RECT eraseRect{};
    SendMessageA(bar->handle(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&eraseRect));
    xdotool(pointAt(bar->handle(), eraseRect.left + 5, eraseRect.top + 5) + " click 1");
    EXPECT_TRUE(loopUntil([] { return seen("tool 1"); }));
    EXPECT_TRUE(SendMessageA(bar->handle(), TB_ISBUTTONCHECKED, 1, 0));

    // Typing into the text box: its update event follows every keystroke.
    xdotool(pointAt(box->handle(), 20, 8) + " click 1 sleep 0.2 type ab");
    EXPECT_TRUE(loopUntil([] { return seen("text ab"); }));
    EXPECT_EQ(box->getText(), "ab");

    // The combo box: open its list, step down twice and pick.
    xdotool(pointAt(combo->handle(), 20, 8) +
            " click 1 sleep 0.4 key Down sleep 0.1 key Down sleep 0.1 key Return");
    EXPECT_TRUE(loopUntil([] {
        return std::any_of(g_events.begin(), g_events.end(),
                           [](const std::string& e) { return e.rfind("choice ", 0) == 0; });
    }));
    EXPECT_GE(combo->selectedIndex(), 0);

    // The menu bar: open File and pick its item with the keyboard.
    xdotool("mousemove --sync --window " + std::to_string(fl_xid(top)) +
            " 15 8 click 1 sleep 0.4 key Down sleep 0.1 key Return");
    EXPECT_TRUE(loopUntil([] { return seen("menu 1"); }));
    // Sizing the window from outside reaches the core as a new client size.
    xdotool("windowsize --sync " + std::to_string(fl_xid(top)) + " 500 400");
    EXPECT_TRUE(loopUntil([&] { return main->clientSize().width == 500; }));
    EXPECT_EQ(main->clientSize().height, 400 - GetSystemMetrics(SM_CYMENU));
    finishHelper();
    for (const std::string& e : g_events)
        std::printf("event: %s\n", e.c_str());
}

// A top-level window with a menu bar and a panel holding two text boxes and a toolbar, for the
// keyboard, editing and window manager cases.
struct Desk {
    Main* main = nullptr;
    Panel* panel = nullptr;
    WidgetRichTextBox* first = nullptr;
    WidgetRichTextBox* second = nullptr;
    WidgetToolbar* bar = nullptr;
    WidgetButton* button = nullptr;
};

Desk buildDesk(const std::string& title) {
    Desk d;
    d.main = new Main;
    d.main->createWindow(WidgetWindow::defaultSettings());
    d.main->setText(title);
    d.main->setBounds(20, 20, 480, 360);
    d.main->menu = d.main->createMenu();
    std::shared_ptr<WidgetMenu> file = d.main->menu->appendPopup("&File");
    file->appendItem(1, "Hello", &Main::onMenu);
    std::shared_ptr<WidgetMenu> view = d.main->menu->appendPopup("&View");
    view->appendItem(8, "Tools", &Main::onMenu);
    d.main->menu->attach();
    d.panel = new Panel(d.main);
    d.panel->createWindow(WidgetChildWindow::defaultSettings());
    d.panel->setBounds(0, 0, 400, 300);
    d.bar = d.panel->createToolbar();
    d.bar->changeStyle(TBSTYLE_LIST, true);
    d.bar->setButtonDimensions(24, 22);
    d.bar->appendButton(2, 0, "Sel", "Select", true, &Panel::onTool);
    d.bar->refreshPosition();
    d.first = d.panel->createRichTextBox();
    d.first->setBounds(10, 100, 300, 22);
    d.second = d.panel->createRichTextBox();
    d.second->setBounds(10, 140, 300, 22);
    d.button = d.panel->createButton();
    d.button->setText("Select similar");  // laid out for a narrower font than the one shown
    d.button->setBounds(10, 180, 70, 22);
    return d;
}

// Sets the keyboard layout of the test's X server, and back to US at the end of the case.
class LayoutTest : public FltkWindowTest {
protected:
    void SetUp() override {
        FltkWindowTest::SetUp();
        if (!IsSkipped() && std::system("command -v setxkbmap >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "setxkbmap missing";
    }
    void TearDown() override {
        finishHelper();
        std::system("setxkbmap us >/dev/null 2>&1");
        FltkWindowTest::TearDown();
    }
};

TEST_F(LayoutTest, TextBoxesTakeWhatEachKeyboardLayoutTypes) {
    Desk d = buildDesk("Layouts under X");
    top = backend->topWindowOf(d.main->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    // " 9/A" is Shift+7 for "/" on German keys, the digits are shifted on French keys, and the
    // accented letters have keys of their own there.
    for (const std::string layout : {"us", "de", "fr"}) {
        SCOPED_TRACE(layout);
        ASSERT_EQ(std::system(("setxkbmap " + layout).c_str()), 0);
        d.first->setText("");
        xdotool(pointAt(d.first->handle(), 20 + static_cast<int>(layout[0]) % 7, 8) +
                " click 1 sleep 0.2 type --delay 60 ' 9/A 12 \xC3\xA9\xC3\xA8\xC3\xA0'");
        EXPECT_TRUE(loopUntil([&] { return d.first->getText() == " 9/A 12 \xC3\xA9\xC3\xA8\xC3\xA0"; }))
            << d.first->getText();
        finishHelper();
    }
}

TEST_F(FltkWindowTest, TextBoxesSelectCopyPasteAndTypeOverASelection) {
    Desk d = buildDesk("Editing under X");
    d.first->setText("Cave");
    top = backend->topWindowOf(d.main->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    // Select all, copy, then type over the selection.
    xdotool(pointAt(d.first->handle(), 40, 8) +
            " click 1 sleep 0.2 key ctrl+a sleep 0.1 key ctrl+c sleep 0.1 type Lake");
    EXPECT_TRUE(loopUntil([&] { return d.first->getText() == "Lake"; })) << d.first->getText();
    // Paste into the other box, twice.
    xdotool(pointAt(d.second->handle(), 40, 8) + " click 1 sleep 0.2 key ctrl+v sleep 0.2 key ctrl+v");
    EXPECT_TRUE(loopUntil([&] { return d.second->getText() == "CaveCave"; })) << d.second->getText();
    // Cut the whole text, paste it back in the first box after what is there.
    xdotool("key ctrl+a sleep 0.1 key ctrl+x");
    EXPECT_TRUE(loopUntil([&] { return d.second->getText().empty(); })) << d.second->getText();
    xdotool(pointAt(d.first->handle(), 250, 8) + " click 1 sleep 0.2 key End ctrl+v");
    EXPECT_TRUE(loopUntil([&] { return d.first->getText() == "LakeCaveCave"; })) << d.first->getText();
    // A selection dragged with the mouse, from past the end back to the start, is typed over.
    const std::string from = pointAt(d.first->handle(), 280, 10), to = pointAt(d.first->handle(), 1, 10);
    xdotool(from + " mousedown 1 sleep 0.2 " + to + " sleep 0.2 mouseup 1 sleep 0.2 type Sea");
    EXPECT_TRUE(loopUntil([&] { return d.first->getText() == "Sea"; })) << d.first->getText();
}

TEST_F(FltkWindowTest, MenusOpenFromTheKeyboard) {
    Desk d = buildDesk("Menu keys under X");
    top = backend->topWindowOf(d.main->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    for (const std::string opener : {"alt+f", "F10"}) {
        SCOPED_TRACE(opener);
        g_events.clear();
        xdotool("mousemove --sync --window " + std::to_string(fl_xid(top)) + " 300 " +
                std::to_string(200 + opener.size()) + " sleep 0.2 key " + opener +
                " sleep 0.4 key Down sleep 0.1 key Return");
        EXPECT_TRUE(loopUntil([] { return seen("menu 1"); }));
        finishHelper();
    }
    // Alt, let go while the menu was open, is up for the program too.
    EXPECT_TRUE(loopUntil([] { return GetKeyState(VK_MENU) >= 0; }));
}

TEST_F(FltkWindowTest, WindowsSizeFollowTheirOwnersAndNameTheProgram) {
    Desk d = buildDesk("Frames under X");
    auto* owned = new Owned(d.main);
    owned->createWindow(WidgetWindow::defaultSettings());
    owned->setText("Owned under X");
    owned->setBounds(60, 60, 200, 120);
    top = backend->topWindowOf(d.main->handle());
    Fl_Window* ownedTop = backend->topWindowOf(owned->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && ownedTop->shown(); }));
    // The desktop's name for the windows: the program's own.
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(fl_display, fl_xid(top), &hint));
    EXPECT_STREQ(hint.res_name, program_invocation_short_name);
    XFree(hint.res_name);
    XFree(hint.res_class);
    // A window with a sizing border can be made larger than it was shown.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(fl_display, fl_xid(top), &hints, &supplied));
    EXPECT_TRUE(!(hints.flags & PMaxSize) || hints.max_width > top->w());
    EXPECT_TRUE((hints.flags & PMinSize) && hints.min_width < top->w());
    // The owned window stays above its owner.
    ::Window transientFor = 0;
    ASSERT_TRUE(XGetTransientForHint(fl_display, fl_xid(ownedTop), &transientFor));
    EXPECT_EQ(transientFor, fl_xid(top));
    // Sized larger by the user: the core gets the size, the menu bar spans the window.
    xdotool("windowsize --sync " + std::to_string(fl_xid(top)) + " 700 500");
    EXPECT_TRUE(loopUntil([&] { return d.main->clientSize().width == 700; }));
    int menuBarWidth = 0;
    for (int i = 0; i < top->children(); ++i)
        if (auto* menuBar = dynamic_cast<Fl_Menu_Bar*>(top->child(i)))
            menuBarWidth = menuBar->w();
    EXPECT_EQ(menuBarWidth, 700);
    finishHelper();
    // A label fits its control: drawn in a smaller size rather than cut off.
    Fl_Widget* button = backend->widgetOf(d.button->handle());
    fl_font(button->labelfont(), button->labelsize());
    EXPECT_LE(fl_width(button->label()), button->w() - 4) << button->labelsize();
}

TEST_F(FltkWindowTest, ToolbarTipLeavesWithThePointer) {
    Desk d = buildDesk("Tips under X");
    top = backend->topWindowOf(d.main->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    const auto tipShown = [] {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
            if (w->tooltip_window() && w->visible())
                return true;
        return false;
    };
    RECT r{};
    SendMessageA(d.bar->handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    xdotool(pointAt(d.bar->handle(), r.left + 5, r.top + 5) + " sleep 0.1 " +
            pointAt(d.bar->handle(), r.left + 6, r.top + 6));
    EXPECT_TRUE(loopUntil(tipShown, 8000));
    finishHelper();
    xdotool(pointAt(d.panel->handle(), 200, 250));
    EXPECT_TRUE(loopUntil([&] { return !tipShown(); }));
    finishHelper();
}

// The icons of a window as the window manager reads them: size to the first pixel (ARGB).
std::map<int, unsigned long> xIcons(Fl_Window* window) {
    std::map<int, unsigned long> icons;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(fl_display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(fl_display, fl_xid(window), atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 < count; at += 2 + values[at] * values[at + 1])
            icons[static_cast<int>(values[at])] = values[at + 2] & 0xFFFFFFFFul;  // 32 bits in each long
    }
    if (data)
        XFree(data);
    return icons;
}

// A picture of one colour, given as the window manager reads it.
std::vector<BYTE> pictureOf(int size, unsigned long argb) {
    std::vector<BYTE> rgba(static_cast<size_t>(size) * size * 4);
    for (size_t at = 0; at < rgba.size(); at += 4)
        for (int channel = 0; channel < 4; ++channel)
            rgba[at + channel] = static_cast<BYTE>(argb >> (channel == 3 ? 24 : 16 - 8 * channel));
    return rgba;
}

TEST_F(FltkWindowTest, IconsSentToATopLevelWindowBecomeItsWindowManagerIcons) {
    constexpr unsigned long kBlue = 0xFF0000FF, kRed = 0xFFFF0000;
    win32::setIconResource(401, 16, pictureOf(16, kBlue));
    win32::setIconResource(401, 32, pictureOf(32, kRed));
    auto* main = new Main;
    main->createWindow(WidgetWindow::defaultSettings());
    main->setText("Icons under X");
    main->setBounds(40, 40, 300, 200);
    main->setBigIcon(401);  // before the window is shown
    top = backend->topWindowOf(main->handle());
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    EXPECT_TRUE(loopUntil([&] { return xIcons(top) == std::map<int, unsigned long>{{32, kRed}}; }));
    main->setSmallIcon(401);  // and after
    EXPECT_TRUE(loopUntil([&] {
        return xIcons(top) == std::map<int, unsigned long>{{16, kBlue}, {32, kRed}};
    }));
}

TEST_F(FltkWindowTest, FileDialogTakesNamesTypedOrPickedInTheShownFolder) {
    char folderName[] = "/tmp/fltk-file-dialog-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0755), 0);
    std::ofstream(folder + "/sub/inner.klf") << "level";
    // A dialog the typing never reached is closed (as cancelled) instead of blocking the test.
    const auto closeDialog = [](void*) {
        if (Fl_Window* dialog = Fl::modal())
            dialog->hide();
    };
    Fl::add_timeout(30.0, closeDialog);
    char file[260] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.lpstrFilter = "Level files\0*.klf\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();

    // Save: the name typed keeps its letters and order, and is taken inside the shown folder.
    ofn.lpstrTitle = "Save level test";
    ofn.Flags = OFN_OVERWRITEPROMPT;
    onWindow(ofn.lpstrTitle, {"type --delay 40 eumeadow", "key Return"});
    EXPECT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/eumeadow");

    // Open: a typed folder is opened, then a name in it gets the default extension and must exist.
    file[0] = '\0';
    ofn.lpstrTitle = "Open level test";
    ofn.Flags = OFN_FILEMUSTEXIST;
    ofn.lpstrDefExt = "klf";
    onWindow(ofn.lpstrTitle,
             {"type --delay 40 sub", "key Return sleep 0.3", "type --delay 40 inner", "key Return"});
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/sub/inner.klf");

    // The same through the list: a double click opens the folder, a click on a file takes its name.
    file[0] = '\0';
    ofn.lpstrTitle = "Open from the list test";
    const std::string onFirstRow =
        "search --onlyvisible --name '^Open from the list test$' windowraise %1 mousemove --window %1 40 53 ";
    onWindow(ofn.lpstrTitle, {onFirstRow + "click --repeat 2 --delay 80 1 sleep 0.5",
                              onFirstRow + "click 1 sleep 0.3", "key Return"});
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/sub/inner.klf");

    // Escape cancels.
    ofn.lpstrTitle = "Cancelled open test";
    onWindow(ofn.lpstrTitle, {"key Escape"});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    Fl::remove_timeout(closeDialog);
    finishHelper();
    std::remove((folder + "/sub/inner.klf").c_str());
    ::rmdir((folder + "/sub").c_str());
    ::rmdir(folder.c_str());
}

}  // namespace

// A key released while another program had the keyboard sends no release to our windows: a loop
// waiting for it to go up (the editor's screenshot key) must still see it up, from the X server.
TEST_F(FltkWindowTest, APolledKeyFollowsTheXServerEvenWhenItsReleaseWentElsewhere) {
    const auto poll = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return GetAsyncKeyState(VK_F12) < 0;
    };
    win32::setKeyDown(VK_F12, true);  // the press reached us; the release went elsewhere
    EXPECT_FALSE(poll());

    ASSERT_EQ(std::system("xdotool keydown F12"), 0);
    win32::setKeyDown(VK_F12, true);
    EXPECT_TRUE(poll()) << "a key held down stays down";
    ASSERT_EQ(std::system("xdotool keyup F12"), 0);
    EXPECT_FALSE(poll());
}
