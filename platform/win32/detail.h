// Internal records of the Windows-shaped core, shared by its source files; not for users of the API.
//
// Every handle (window, menu, GDI object, image list, module) is a number from one counter cast to
// the handle type and looked up in a table, so a stale handle is simply unknown, never a dangling
// pointer.
#pragma once

#include "platform/win32/win32.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win32::detail {

// Per-control state of a built-in control class (owned by its window).
struct ControlState {
    virtual ~ControlState() = default;
};

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool system = false;
};

struct Window {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // relative to the parent's client area; on the screen for top-level windows
    std::string text;
    HWND parent = nullptr;       // child windows
    HWND owner = nullptr;        // owned top-level windows
    std::vector<HWND> children;  // creation order
    UINT_PTR id = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::map<std::string, HANDLE> props;
    HFONT font = nullptr;
    HICON iconSmall = nullptr;
    HICON iconBig = nullptr;
    bool needsPaint = false;
    bool needsErase = false;
    bool destroying = false;
    std::unique_ptr<ControlState> control;
};

uintptr_t newHandleValue();
template <class H>
H newHandle() {
    return reinterpret_cast<H>(newHandleValue());
}

// Live window by handle, or null.
Window* window(HWND hwnd);
std::vector<HWND> allWindows();  // creation order
const WindowClass* findClass(const std::string& name);
void registerSystemClass(const std::string& name, WNDPROC proc, UINT style = 0);

// Non-client insets (frame, caption, menu bar, edges, scroll bars) of a window.
RECT frameInsets(const Window& w);
int clientWidth(const Window& w);
int clientHeight(const Window& w);
// Top-left of the client area on the screen.
POINT clientOrigin(const Window& w);

// Built-in control classes are registered on first use of the window system.
void registerBuiltInClasses();
void registerRichEditClass();

void forgetWindowDc(HWND hwnd);
void forgetWindowMessages(HWND hwnd);
void resetWindows();
void resetMenus();
void resetGdi();
void resetMessages();
void setFocusSilently(HWND hwnd);

// Key state as of the last message taken from the queue (GetKeyState), and the live state.
void setSnapshotKey(int vk, bool down);
void toggleSnapshotKey(int vk);
void setLiveKey(int vk, bool down);
bool liveKeyDown(int vk);
// The key that types a character (US layout) and whether Shift is needed; vk 0 when none does.
void keyForChar(char c, int& vk, bool& shift);
bool snapshotKeyDown(int vk);

// Copies text into a caller's buffer of the given size, cut and always terminated; returns the
// number of characters copied (WM_GETTEXT and its kin).
LRESULT copyText(const std::string& text, WPARAM size, LPARAM buffer);

// Sends the parent a WM_COMMAND notification from a control.
void notifyCommand(HWND control, WORD code);
// Sends the parent a WM_NOTIFY with a bare NMHDR; returns the parent's answer.
LRESULT notifyParent(HWND control, UINT code);
// Handles what every built-in control does alike (font), then DefWindowProc.
LRESULT controlDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

template <class State>
State* controlState(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return nullptr;
    if (!w->control)
        w->control = std::make_unique<State>();
    // A message of one control kind sent to a window of another finds no state of its kind.
    return dynamic_cast<State*>(w->control.get());
}

// Backend notifications (no-ops without a backend).
void backendWindowCreated(HWND hwnd);
void backendWindowDestroyed(HWND hwnd);
void backendWindowChanged(HWND hwnd);
void backendMenuChanged();
void backendFocusChanged(HWND hwnd);
void backendPump(bool wait);
void backendPumpFor(DWORD milliseconds);
void backendCopyText(const std::string& text);
// The text the program's own copy and cut put there, for pasting where the backend has no clipboard.
std::string& clipboard();
bool backendPasteInto(HWND hwnd);
bool hasBackend();

// Text width estimate of the stock GUI font, used for control layout when no backend measures.
int textWidth(const std::string& text);

}  // namespace win32::detail
