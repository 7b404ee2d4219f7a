// A running editor on the headless core (no real windows, no OpenGL): the main window with its
// level view, tool panel and brush panel, built exactly as the program's entry builds them. Each
// test starts from a fresh engine state and world.
#pragma once

#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/ui/BrushInfo.h"
#include "editor/ui/MainWinClass.h"
#include "editor/ui/MapProperties.h"
#include "editor/ui/OpenGLWin.h"
#include "editor/ui/ToolWin.h"
#include "editor/ui/runEditor.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <boost/filesystem.hpp>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace editortest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A window's bounds in its parent's client area (on the screen for a top-level window).
inline RECT boundsOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    if (parent) {
        POINT topLeft{r.left, r.top};
        POINT bottomRight{r.right, r.bottom};
        ScreenToClient(parent, &topLeft);
        ScreenToClient(parent, &bottomRight);
        r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    return r;
}

inline int widthOf(const RECT& r) {
    return r.right - r.left;
}
inline int heightOf(const RECT& r) {
    return r.bottom - r.top;
}

inline SIZE clientOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("editor-ui-%%%%%%%%");
        boost::filesystem::create_directories(folder);
        // The player's folders the editor makes on demand (its recent levels, its level folder) lie
        // in the test's folder, not in the home of whoever runs the tests.
        setenv("XDG_CONFIG_HOME", (folder / "config").string().c_str(), 1);
        for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME"})
            setenv(variable, path(std::string("player/") + variable).c_str(), 1);
        start();
    }

    void TearDown() override {
        stop();
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    // Ends the editor and starts it again, as a user quits and runs it anew.
    void restart() {
        stop();
        start();
    }

    void start() {
        // A manual clock, so each test click is a press of its own, never half of a double click.
        win32::useManualClock(1000);
        dialogs.onUnexpected = [](const win32::DialogCall& call) {
            ADD_FAILURE() << "unexpected dialog \"" << call.caption << "\": " << call.text;
        };
        SmartWin::Application& app = SmartWin::Application::instance();
        app.setCommandLineParameters({});
        quitSeen = false;
        mainWindow = startEditor(app);
        mainHandle = mainWindow->handle();
        view = mainWindow->levelView();
        app.setHeartBeat(nullptr);  // the test plays the loop
        state = CEngineState::instance();
    }

    void stop() {
        // File > Exit or the close box may have deleted the window object already: only its
        // handle is asked about.
        if (IsWindow(mainHandle))
            DestroyWindow(mainHandle);
        pump();
        // As at the end of a run, but also ending the frame driver and both singletons, so the
        // next start is afresh.
        view->onClosing();
        delete view;
        levelPropertiesWindow = nullptr;
        win32::releaseAllKeys();
        win32::resetWindowSystem();
        win32::useRealClock();
    }

    // Takes and dispatches every queued message, ticking the view as the loop does.
    void pump() {
        MSG msg;
        for (int guard = 0; guard < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (msg.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (!quitSeen)
                view->tick();
        }
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    CVariable* var(const char* name) { return state->variables.get(name); }
    std::string title() const { return mainWindow->getText(); }
    SelectionEnt* selection() { return dynamic_cast<SelectionEnt*>(state->findEntity("selection")); }
    BrushInfo* brushPanel() { return mainWindow->toolPanel()->currentBrushPanel(); }

    void menu(UINT id) {
        ASSERT_TRUE(win32::chooseMenuItem(mainHandle, id));
        pump();
    }

    // Moves the mouse to a client point of the view, twice: the first frame still shows the
    // cursor at the previous point, the second puts it here.
    void hover(int x, int y) {
        win32::mouseMove(view->handle(), x, y);
        win32::mouseMove(view->handle(), x, y);
        pump();
    }

    void click(int x, int y, int button = VK_LBUTTON) {
        hover(x, y);
        win32::advanceClock(1000);
        win32::mouseButton(view->handle(), x, y, button, true);
        win32::mouseButton(view->handle(), x, y, button, false);
        pump();
    }

    void pressKey(int vk) {
        win32::key(vk, true);
        win32::key(vk, false);
        pump();
    }

    void ctrlKey(int vk) {
        win32::key(VK_CONTROL, true);
        pressKey(vk);
        win32::key(VK_CONTROL, false);
        pump();
    }

    // A drag of the left button in the view through the points, each event handled before the
    // next, as a hand makes it; with Ctrl held when asked.
    void dragThrough(std::initializer_list<POINT> points, bool ctrl = false) {
        const POINT first = *points.begin(), last = *(points.end() - 1);
        hover(first.x, first.y);
        if (ctrl)
            win32::key(VK_CONTROL, true);
        win32::advanceClock(1000);
        win32::mouseButton(view->handle(), first.x, first.y, VK_LBUTTON, true);
        pump();
        for (auto p = points.begin() + 1; p != points.end(); ++p) {
            win32::mouseMove(view->handle(), p->x, p->y);
            pump();
        }
        win32::mouseButton(view->handle(), last.x, last.y, VK_LBUTTON, false);
        pump();
        if (ctrl)
            win32::key(VK_CONTROL, false);
        pump();
    }

    void selectTab(int index) {
        PostMessageA(mainWindow->toolPanel()->tabs()->handle(), win32::UM_TAB_CLICK,
                     static_cast<WPARAM>(index), 0);
        pump();
    }

    win32::ScriptedDialogs dialogs;
    MainWinClass* mainWindow = nullptr;
    HWND mainHandle = nullptr;
    OpenGLWin* view = nullptr;
    CEngineState* state = nullptr;
    boost::filesystem::path folder;
    bool quitSeen = false;
};

}  // namespace editortest
