// What the event handlers receive, and the keyboard-state queries they call.
#pragma once

#include "platform/win32/win32.h"

namespace SmartWin {

// New client size from WM_SIZE.
struct SizeEventInfo {
    SizeEventInfo(WPARAM wParam, LPARAM lParam);
    int width;
    int height;
    bool maximized;
    bool minimized;
    bool restored;
};

enum class MouseButton { none = 0, left = 1, right = 2, middle = 3 };

// A mouse message decoded: client position (signed), modifier keys and the first held button.
struct MouseEventInfo {
    MouseEventInfo(WPARAM wParam, LPARAM lParam);
    int x;
    int y;
    bool ctrl;
    bool shift;
    bool alt;
    MouseButton button;
};

// A turn of the mouse wheel (WM_MOUSEWHEEL, or WM_MOUSEHWHEEL for a sideways wheel): WHEEL_DELTA
// per notch, positive away from the user (or to the right sideways), with the modifier keys.
struct WheelEventInfo {
    WheelEventInfo(UINT msg, WPARAM wParam);
    int delta;
    bool sideways;
    bool ctrl;
    bool shift;
};

// The window's paint session: BeginPaint on construction, EndPaint on destruction.
class PaintCanvas {
public:
    explicit PaintCanvas(HWND hwnd);
    ~PaintCanvas();
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;
    HDC handle() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
    HDC dc_;
};

bool ctrlDown();
bool shiftDown();
// The character a virtual key produces with the current keyboard state, or 0.
char keyToChar(int vk);

}  // namespace SmartWin
