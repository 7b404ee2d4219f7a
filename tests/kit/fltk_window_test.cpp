// The kit's windows shown for real through the FLTK backend on the X display, driven with xdotool:
// a top-level window with a menu bar, a toolbar, a tab sheet, a combo box, a text box and an OpenGL
// child view. Clicks and typing must arrive as the kit's events.
// GoogleTest comes before the X headers, whose macros (None) clash with its names.
#include <gtest/gtest.h>

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"
#include "platform/fltk/FltkBackend.h"
#include "platform/fltk/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input_.H>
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
#include <mutex>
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

// What the windows show, as the event loop last saw it. Menus, lists and dialogs run loops of their
// own while open, so the steps beside the loop read this copy, taken at each turn of whichever loop
// runs (Fl::add_check), rather than the widgets.
struct Shown {
    bool menuOpen = false;                               // a menu or a list holds the pointer and the keys
    std::string modalTitle;                              // the dialog up, if any
    int modalX = 0, modalY = 0, modalW = 0, modalH = 0;  // its place on the screen
    std::string firstRow;                                // the first row of its list
    std::string input;                                   // the text of its text box
};
std::mutex g_shownLock;
Shown g_shown;

template <class W>
W* firstChild(Fl_Group* group) {
    for (int i = 0; i < group->children(); ++i) {
        if (auto* w = dynamic_cast<W*>(group->child(i)))
            return w;
        if (Fl_Group* inner = group->child(i)->as_group())
            if (W* w = firstChild<W>(inner))
                return w;
    }
    return nullptr;
}

void publishShown(void*) {
    Shown now;
    now.menuOpen = Fl::grab() != nullptr;
    if (Fl_Window* dialog = Fl::modal()) {
        now.modalTitle = dialog->label() ? dialog->label() : "";
        now.modalX = dialog->x();
        now.modalY = dialog->y();
        now.modalW = dialog->w();
        now.modalH = dialog->h();
        if (auto* list = firstChild<Fl_Hold_Browser>(dialog); list && list->size() > 0 && list->text(1))
            now.firstRow = list->text(1);
        if (auto* box = firstChild<Fl_Input_>(dialog))
            now.input = box->value();
    }
    std::lock_guard<std::mutex> lock(g_shownLock);
    g_shown = now;
}

Shown shown() {
    std::lock_guard<std::mutex> lock(g_shownLock);
    return g_shown;
}

std::string describe(const Shown& s) {
    return std::string("menu ") + (s.menuOpen ? "open" : "closed") + ", dialog \"" + s.modalTitle +
           "\", its first row \"" + s.firstRow + "\", its text box \"" + s.input + "\"";
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(at, length));
        at += length;
    }
    return out;
}

// Gives every character of the text a key of its own on the X server, where the keyboard layout has
// none. xdotool would otherwise lend a spare key to such a character for one key press and take it
// back at once: a program that reads the press after that finds no character on the key, so the
// letter is lost whenever the machine is slow. Bound here, the key stays until the layout is set
// again.
void bindMissingKeys(const std::string& text) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
    std::vector<int> spare;
    for (int code = high; code >= low; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - low) * perCode + i] == NoSymbol;
        if (empty)
            spare.push_back(code);
    }
    XFree(map);
    for (const std::string& c : characters(text)) {
        // The code point: Latin-1 key symbols are the code points themselves, the rest are offset.
        const unsigned char lead = static_cast<unsigned char>(c[0]);
        unsigned long point = c.size() == 1 ? lead : lead & (0xFF >> (c.size() + 1));
        for (size_t i = 1; i < c.size(); ++i)
            point = (point << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
        const KeySym symbol = point < 0x100 ? point : 0x01000000 | point;
        if (XKeysymToKeycode(display, symbol) != 0 || spare.empty())
            continue;
        KeySym both[2] = {symbol, symbol};
        XChangeKeyboardMapping(display, spare.back(), 2, both, 1);
        spare.pop_back();
    }
    XSync(display, False);
    XCloseDisplay(display);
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
        setLeftMouseUpHandler(&GlView::onLeftUp);
        setMouseMoveHandler(&GlView::onMove);
    }
    void onLeftUp(const MouseEventInfo&) { ++releases; }
    int releases = 0;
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
        Fl::add_check(publishShown);
    }
    void TearDown() override {
        finishHelper();
        Fl::remove_check(publishShown);
        if (!backend)
            return;
        win32::resetWindowSystem();
        backend.reset();
    }
    // Runs the message loop until the condition holds or the time (generous: the machine may be
    // busy) is up.
    bool loopUntil(const std::function<bool()>& done, int ms = 60000) {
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
    void xdotool(const std::string& args) {
        besideLoop([args] { xdo(args); });
    }
    static void xdo(const std::string& args) {
        std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
    }
    // Steps that run beside the loop in turn (xdo and awaitShown), checked by finishHelper.
    void besideLoop(std::function<void()> steps) {
        finishHelper();
        helper = std::thread(std::move(steps));
    }
    // Beside the loop: waits (up to a minute) until the windows show what the test waits for; when
    // they never do, the test fails with what they showed last.
    bool awaitShown(const std::function<bool(const Shown&)>& condition, const std::string& what) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        Shown last;
        do {
            last = shown();
            if (condition(last))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        std::lock_guard<std::mutex> lock(failuresLock);
        helperFailures.push_back("waited a minute for " + what + "; last seen: " + describe(last));
        return false;
    }
    // Beside the loop: a click (or keys) that opens a menu or list, then the keys for it once it is
    // open.
    void openThenKeys(const std::string& opener, const std::string& keys) {
        besideLoop([=] {
            xdo(opener);
            if (awaitShown([](const Shown& s) { return s.menuOpen; }, "the menu to open after " + opener))
                xdo(keys);
        });
    }
    // Beside the loop: types the text into the open dialog's text box a key at a time, each key
    // once the one before it has arrived.
    bool typeIntoDialog(const std::string& text) {
        std::string typed;
        for (const std::string& c : characters(text)) {
            xdo("type -- '" + c + "'");
            typed += c;
            if (!awaitShown([&](const Shown& s) { return s.input == typed; },
                            "\"" + typed + "\" in the dialog"))
                return false;
        }
        return true;
    }
    // Types the text into a text box that has the keyboard, a key at a time, each key once the one
    // before it has arrived; false (with a failure saying what arrived) when one never does.
    bool typeKeyByKey(WidgetRichTextBox* box, const std::string& text) {
        std::string typed;
        for (const std::string& c : characters(text)) {
            xdotool("type -- '" + c + "'");
            typed += c;
            if (!loopUntil([&] { return box->getText() == typed; })) {
                ADD_FAILURE() << "typed \"" << typed << "\", the box has \"" << box->getText() << "\"";
                return false;
            }
        }
        return true;
    }
    // Clicks into a text box and waits until it has the keyboard.
    bool clickInto(WidgetRichTextBox* box, int dx) {
        xdotool(pointAt(box->handle(), dx, 8) + " click 1");
        return loopUntil([&] { return Fl::focus() == backend->widgetOf(box->handle()); });
    }
    // Pointer commands that put the pointer on a window's widget, at an offset inside it.
    std::string pointAt(HWND hwnd, int dx, int dy) {
        Fl_Widget* w = backend->widgetOf(hwnd);
        const int x = (w->as_window() ? 0 : w->x()) + dx + (w->as_window() ? w->x() : 0);
        const int y = (w->as_window() ? 0 : w->y()) + dy + (w->as_window() ? w->y() : 0);
        return "mousemove --sync --window " + std::to_string(fl_xid(top)) + " " + std::to_string(x) + " " +
               std::to_string(y);
    }
    // Joins the steps beside the loop; each wait of theirs that ran out is a failure of the test.
    void finishHelper() {
        if (helper.joinable())
            helper.join();
        std::lock_guard<std::mutex> lock(failuresLock);
        for (const std::string& failure : helperFailures)
            ADD_FAILURE() << failure;
        helperFailures.clear();
    }
    // Beside the loop: waits for the dialog with the title, raises it over other tests' windows and
    // puts the keyboard and pointer on it, then runs the steps. Nothing is typed when it never
    // shows.
    void onDialog(const std::string& title, std::function<void()> steps) {
        besideLoop([=] {
            if (!awaitShown([&](const Shown& s) { return s.modalTitle == title; }, "the dialog " + title))
                return;
            std::system(
                ("timeout 60 xdotool search --sync --onlyvisible --name '^" + title +
                 "$' windowraise %1 windowfocus --sync %1 mousemove --window %1 250 150 >/dev/null 2>&1")
                    .c_str());
            steps();
        });
    }

    std::unique_ptr<win32fltk::FltkBackend> backend;
    std::thread helper;
    std::mutex failuresLock;
    std::vector<std::string> helperFailures;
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
    ASSERT_TRUE(clickInto(box, 20));
    xdotool("type ab");
    EXPECT_TRUE(loopUntil([] { return seen("text ab"); }));
    EXPECT_EQ(box->getText(), "ab");

    // The combo box: open its list, step down twice and pick.
    openThenKeys(pointAt(combo->handle(), 20, 8) + " click 1", "key Down key Down key Return");
    EXPECT_TRUE(loopUntil([] {
        return std::any_of(g_events.begin(), g_events.end(),
                           [](const std::string& e) { return e.rfind("choice ", 0) == 0; });
    }));
    EXPECT_GE(combo->selectedIndex(), 0);

    // The menu bar: open File and pick its item with the keyboard.
    openThenKeys("mousemove --sync --window " + std::to_string(fl_xid(top)) + " 15 8 click 1",
                 "key Down key Return");
    EXPECT_TRUE(loopUntil([] { return seen("menu 1"); }));
    // Sizing the window from outside reaches the core as a new client size.
    xdotool("windowsize --sync " + std::to_string(fl_xid(top)) + " 500 400");
    EXPECT_TRUE(loopUntil([&] { return main->clientSize().width == 500; }));
    EXPECT_EQ(main->clientSize().height, 400 - GetSystemMetrics(SM_CYMENU));
    finishHelper();
    for (const std::string& e : g_events)
        std::printf("event: %s\n", e.c_str());
}

// Two clicks on one spot a second apart are two clicks, however late the program reads them: here
// the test's loop stands still while they are made, as a busy machine's would, and reads both at
// once. The view, like the editor's, takes no double clicks: a second press taken for one is lost.
TEST_F(FltkWindowTest, ClicksReadLateStayTheClicksTheyWere) {
    auto* main = new Main;
    main->createWindow(WidgetWindow::defaultSettings());
    main->setText("Kit under X");
    main->setBounds(20, 20, 480, 360);
    auto* glView = new GlView(main);
    glView->build();
    glView->setBounds(0, 0, 400, 300);
    top = backend->topWindowOf(main->handle());
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible() && glView->frames > 0; }))
        << "window not shown or GL view never painted";
    xdotool(pointAt(glView->handle(), 60, 60));
    ASSERT_TRUE(loopUntil([&] { return glView->lastMove.x == 60 && glView->lastMove.y == 60; }))
        << glView->lastMove.x << "," << glView->lastMove.y;
    finishHelper();

    xdo("click --repeat 2 --delay 1000 1");  // the loop does not run meanwhile
    EXPECT_TRUE(loopUntil([&] { return glView->releases == 2; }))
        << glView->releases << " of the 2 releases arrived";
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "view left inside"), 2)
        << "the second click was taken for half of a double click";
}

// Clicks on a tab row's arrows, quick enough to be double clicks, and a click on a tab, all read at
// once: every arrow click steps the row, and the tab picked is the one the steps brought under the
// pointer.
TEST_F(FltkWindowTest, ArrowClicksReadLateMoveTheTabsBeforeTheTabClickIsPlaced) {
    auto* main = new Main;
    main->createWindow(WidgetWindow::defaultSettings());
    main->setText("Kit under X");
    main->setBounds(20, 20, 480, 360);
    auto* panel = new Panel(main);
    panel->createWindow(WidgetChildWindow::defaultSettings());
    panel->setBounds(0, 0, 300, 300);
    WidgetTabSheet* tabs = panel->createTabSheet();
    tabs->setBounds(0, 0, 190, 100);
    for (int i = 0; i < 10; ++i)
        tabs->insertTab("Tab " + std::to_string(i), i);
    tabs->selectIndex(0);
    tabs->setSelectionChangedHandler(&Panel::onTab);
    top = backend->topWindowOf(main->handle());
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); })) << "window not shown";
    RECT arrows{};
    ASSERT_TRUE(SendMessageA(tabs->handle(), win32::UM_GET_SCROLLER, 0, reinterpret_cast<LPARAM>(&arrows)));

    // The loop does not run meanwhile.
    xdo(pointAt(tabs->handle(), arrows.right - 5, 10) + " click --repeat 3 --delay 30 1");
    xdo(pointAt(tabs->handle(), 20, 10) + " click 1");
    EXPECT_TRUE(loopUntil([] {
        return std::any_of(g_events.begin(), g_events.end(),
                           [](const std::string& e) { return e.rfind("tab ", 0) == 0; });
    })) << "the tab click picked no other tab";
    EXPECT_EQ(tabs->selectedIndex(), 3) << "the tab row was not stepped three times before the tab click";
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
    // accented letters have keys of their own there (elsewhere they get spare keys).
    const std::string text = " 9/A 12 \xC3\xA9\xC3\xA8\xC3\xA0";
    for (const std::string layout : {"us", "de", "fr"}) {
        SCOPED_TRACE(layout);
        ASSERT_EQ(std::system(("setxkbmap " + layout).c_str()), 0);
        bindMissingKeys(text);
        d.first->setText("");
        ASSERT_TRUE(clickInto(d.first, 20 + static_cast<int>(layout[0]) % 7));
        EXPECT_TRUE(typeKeyByKey(d.first, text));
        finishHelper();
    }
}

TEST_F(FltkWindowTest, TextBoxesSelectCopyPasteAndTypeOverASelection) {
    Desk d = buildDesk("Editing under X");
    d.first->setText("Cave");
    top = backend->topWindowOf(d.main->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    // Select all, copy, then type over the selection. The events reach the box in the order sent,
    // so each step waits only for the state the next one needs.
    Fl_Input_* first = dynamic_cast<Fl_Input_*>(backend->widgetOf(d.first->handle()));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(clickInto(d.first, 40));
    xdotool("key ctrl+a key ctrl+c");
    EXPECT_TRUE(loopUntil([&] { return first->mark() != first->position(); })) << "nothing selected";
    xdotool("type Lake");
    EXPECT_TRUE(loopUntil([&] { return d.first->getText() == "Lake"; })) << d.first->getText();
    // Paste into the other box, twice.
    ASSERT_TRUE(clickInto(d.second, 40));
    xdotool("key ctrl+v");
    EXPECT_TRUE(loopUntil([&] { return d.second->getText() == "Cave"; })) << d.second->getText();
    xdotool("key ctrl+v");
    EXPECT_TRUE(loopUntil([&] { return d.second->getText() == "CaveCave"; })) << d.second->getText();
    // Cut the whole text, paste it back in the first box after what is there.
    xdotool("key ctrl+a key ctrl+x");
    EXPECT_TRUE(loopUntil([&] { return d.second->getText().empty(); })) << d.second->getText();
    ASSERT_TRUE(clickInto(d.first, 250));
    xdotool("key End ctrl+v");
    EXPECT_TRUE(loopUntil([&] { return d.first->getText() == "LakeCaveCave"; })) << d.first->getText();
    // A selection dragged with the mouse, from past the end back to the start, is typed over.
    // Press, drag and release each wait for the box to take the one before.
    xdotool(pointAt(d.first->handle(), 280, 10) + " mousedown 1");
    EXPECT_TRUE(loopUntil([&] { return Fl::pushed() == first; })) << "the press did not reach the box";
    xdotool(pointAt(d.first->handle(), 1, 10));
    EXPECT_TRUE(loopUntil([&] { return std::abs(first->mark() - first->position()) == first->size(); }))
        << "selected " << first->mark() << " to " << first->position() << " of " << first->size();
    xdotool("mouseup 1");
    EXPECT_TRUE(loopUntil([&] { return !Fl::pushed(); })) << "the release did not reach the box";
    xdotool("type Sea");
    EXPECT_TRUE(loopUntil([&] { return d.first->getText() == "Sea"; })) << d.first->getText();
}

TEST_F(FltkWindowTest, MenusOpenFromTheKeyboard) {
    Desk d = buildDesk("Menu keys under X");
    top = backend->topWindowOf(d.main->handle());
    ASSERT_TRUE(loopUntil([&] { return top->shown() && top->visible(); }));
    for (const std::string opener : {"alt+f", "F10"}) {
        SCOPED_TRACE(opener);
        g_events.clear();
        openThenKeys("mousemove --sync --window " + std::to_string(fl_xid(top)) + " 300 " +
                         std::to_string(200 + opener.size()) + " key " + opener,
                     "key Down key Return");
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
    xdotool(pointAt(d.bar->handle(), r.left + 5, r.top + 5) + " " +
            pointAt(d.bar->handle(), r.left + 6, r.top + 6));
    EXPECT_TRUE(loopUntil(tipShown));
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

// A message box's text in lines, measured here as 10 pixels a byte.
TEST(MessageBoxText, WrapsAtBlanksAndBreaksAWordWiderThanALine) {
    const auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
    const struct {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 100, {"short"}},
        {"", 100, {""}},
        {"one two three", 80, {"one two", "three"}},
        {"first\nsecond line here", 100, {"first", "second", "line here"}},
        {"/a/very/long/path", 50, {"/a/ve", "ry/lo", "ng/pa", "th"}},
        {"see /a/very/long now", 60, {"see", "/a/ver", "y/long", "now"}},
        {"ends   with    blanks", 90, {"ends", "with", "blanks"}},
        // Two bytes of one character stay together.
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 30, {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32fltk::wrapLines(c.text, c.width, width), c.lines) << c.text;
}

// A reason with a long path in it (a level's file name of 250 bytes) wraps: the box fits the screen
// with its OK button, and Return answers it.
TEST_F(FltkWindowTest, AMessageBoxWithALongReasonFitsTheScreen) {
    const std::string text =
        "Couldn't save \"/home/designer/.local/share/korvanth/UserCreated/" + std::string(246, 'n') +
        ".klf\": its file name is 250 bytes long, and here a file name may be at most 241 "
        "(the file system takes 255, and a save first writes under a temporary name 14 "
        "bytes longer).\nSave As saves the level under another name.";
    const auto closeBox = [](void*) {
        if (Fl_Window* box = Fl::modal())
            box->hide();
    };
    Fl::add_timeout(300.0, closeBox);
    Shown seen;
    onDialog("Blarg", [&] {
        seen = shown();
        xdo("key Return");
    });
    EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "Blarg", MB_OK | MB_ICONERROR), IDOK);
    finishHelper();
    Fl::remove_timeout(closeBox);
    EXPECT_GE(seen.modalX, 0);
    EXPECT_GE(seen.modalY, 0);
    EXPECT_LE(seen.modalX + seen.modalW, Fl::w()) << seen.modalW;
    EXPECT_LE(seen.modalY + seen.modalH, Fl::h()) << seen.modalH;
    // Wrapped, not cut: several lines of text above the button.
    EXPECT_GT(seen.modalH, 6 * 16) << seen.modalH;
}

TEST_F(FltkWindowTest, FileDialogTakesNamesTypedOrPickedInTheShownFolder) {
    char folderName[] = "/tmp/fltk-file-dialog-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0755), 0);
    std::ofstream(folder + "/sub/inner.klf") << "level";
    // A dialog the typing never reached is closed (as cancelled) instead of blocking the test; the
    // step that waited in vain has said what it saw.
    const auto closeDialog = [](void*) {
        if (Fl_Window* dialog = Fl::modal())
            dialog->hide();
    };
    Fl::add_timeout(300.0, closeDialog);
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
    onDialog(ofn.lpstrTitle, [this] {
        if (typeIntoDialog("eumeadow"))
            xdo("key Return");
    });
    EXPECT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/eumeadow");

    // Open: a typed folder is opened, then a name in it gets the default extension and must exist.
    file[0] = '\0';
    ofn.lpstrTitle = "Open level test";
    ofn.Flags = OFN_FILEMUSTEXIST;
    ofn.lpstrDefExt = "klf";
    onDialog(ofn.lpstrTitle, [this] {
        if (!typeIntoDialog("sub"))
            return;
        xdo("key Return");
        if (awaitShown([](const Shown& s) { return s.firstRow == "inner.klf" && s.input.empty(); },
                       "the folder sub to open") &&
            typeIntoDialog("inner"))
            xdo("key Return");
    });
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/sub/inner.klf");

    // The same through the list: a double click opens the folder, a click on a file takes its name.
    file[0] = '\0';
    ofn.lpstrTitle = "Open from the list test";
    // A double click is two clicks close enough in time as the X server stamps them, which a busy
    // machine may not send: it is sent again until the folder has opened.
    const std::string onFirstRow =
        "search --onlyvisible --name '^Open from the list test$' windowraise %1 mousemove --window %1 40 53 ";
    onDialog(ofn.lpstrTitle, [this, onFirstRow] {
        const auto opened = [](const Shown& s) { return s.firstRow == "inner.klf"; };
        for (int tries = 0; tries < 10; ++tries) {
            xdo(onFirstRow + "click --repeat 2 --delay 80 1");
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!opened(shown()) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (opened(shown()))
                break;
        }
        if (!awaitShown(opened, "a double click to open the folder sub"))
            return;
        // A click further along the row, so that it is not taken as a third click.
        xdo(onFirstRow + "mousemove --window %1 140 53 click 1");
        if (awaitShown([](const Shown& s) { return s.input == "inner.klf"; }, "a click to take inner.klf"))
            xdo("key Return");
    });
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "/sub/inner.klf");

    // Escape cancels.
    ofn.lpstrTitle = "Cancelled open test";
    onDialog(ofn.lpstrTitle, [] { xdo("key Escape"); });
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
