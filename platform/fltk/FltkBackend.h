// Real windows for the Windows-shaped core, on FLTK 1.3.
//
// A program shows its windows by creating one FltkBackend before it creates any window and keeping it
// for its whole run:
//
//     int main(int argc, char** argv) {
//       win32fltk::FltkBackend backend;  // installs itself: windows, dialogs, GL contexts, key polling
//       return SmartWin::Application::main(argc, argv, runEditor);
//     }
//
// The core stays the single source of truth: every FLTK widget mirrors one core window (top-level
// windows become Fl_Double_Window, a window that gets an OpenGL pixel format becomes Fl_Gl_Window,
// the built-in controls get FLTK widgets) and is refreshed from the core's state. Native input is
// posted into the core's queue as the messages a user's input produces, so handlers run in the
// program's message loop, never inside FLTK callbacks. Only top-level windows get close requests.
#pragma once

#include "platform/win32/win32.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class Fl_Widget;
class Fl_Window;

namespace win32fltk {

class Mirror;

class FltkBackend : public win32::Backend {
public:
    FltkBackend();
    ~FltkBackend() override;
    FltkBackend(const FltkBackend&) = delete;
    FltkBackend& operator=(const FltkBackend&) = delete;

    void windowCreated(HWND hwnd) override;
    void windowDestroyed(HWND hwnd) override;
    void windowChanged(HWND hwnd) override;
    void menusChanged() override;
    void focusChanged(HWND hwnd) override;
    void copyText(const std::string& text) override;
    bool pasteInto(HWND hwnd) override;
    void pump(bool wait) override;
    void pumpFor(DWORD milliseconds) override;

    // Brings every changed mirror up to date with the core (pump does this too).
    void sync();
    // The FLTK widget that shows a window (null when none); tests use it to find where to click.
    Fl_Widget* widgetOf(HWND hwnd) const;
    // The FLTK window of a top-level window.
    Fl_Window* topWindowOf(HWND hwnd) const;

    // Used by the GL provider: the window's mirror becomes an OpenGL window, shown.
    Fl_Window* makeGlWindow(HWND hwnd);

private:
    Mirror* mirror(HWND hwnd) const;
    void syncWindow(HWND hwnd);
    void syncMenus();
    void applyUserBounds();
    // Reads FLTK's events: waits up to the seconds for one (negative: as long as it takes).
    void pumpEvents(double seconds);

    std::map<HWND, std::unique_ptr<Mirror>> mirrors_;
    std::set<HWND> dirty_;
    // Geometry the user gave top-level windows, applied to the core after FLTK's event handling.
    std::map<HWND, RECT> userBounds_;
    bool menusDirty_ = false;
    class Dialogs;
    class Gl;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Gl> gl_;
};

}  // namespace win32fltk
