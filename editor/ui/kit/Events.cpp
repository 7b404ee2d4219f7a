/*
 * Decodes window message parameters into the event structures and answers keyboard-state queries.
 * Positions and sizes are read as signed 16-bit words; modifiers come from wParam where it carries
 * them, else from the live key state. PaintCanvas pairs BeginPaint and EndPaint over its lifetime.
 */
#include "editor/ui/kit/Events.h"

namespace SmartWin {

SizeEventInfo::SizeEventInfo(WPARAM wParam, LPARAM lParam)
    : width(static_cast<SHORT>(LOWORD(lParam))),
      height(static_cast<SHORT>(HIWORD(lParam))),
      maximized(wParam == SIZE_MAXIMIZED),
      minimized(wParam == SIZE_MINIMIZED),
      restored(wParam == SIZE_RESTORED) {}

namespace {
// Checked left, right, middle: left and right held together give left.
MouseButton firstHeld(WPARAM wParam) {
    if (wParam & MK_LBUTTON)
        return MouseButton::left;
    if (wParam & MK_RBUTTON)
        return MouseButton::right;
    if (wParam & MK_MBUTTON)
        return MouseButton::middle;
    return MouseButton::none;
}
}  // namespace

// Alt is not among the wParam flags, so it is read from the key state.
MouseEventInfo::MouseEventInfo(WPARAM wParam, LPARAM lParam)
    : x(GET_X_LPARAM(lParam)),
      y(GET_Y_LPARAM(lParam)),
      ctrl((wParam & MK_CONTROL) != 0),
      shift((wParam & MK_SHIFT) != 0),
      alt(GetKeyState(VK_MENU) < 0),
      button(firstHeld(wParam)) {}

WheelEventInfo::WheelEventInfo(UINT msg, WPARAM wParam)
    : delta(static_cast<SHORT>(HIWORD(wParam))),
      sideways(msg == WM_MOUSEHWHEEL),
      ctrl((LOWORD(wParam) & MK_CONTROL) != 0),
      shift((LOWORD(wParam) & MK_SHIFT) != 0) {}

PaintCanvas::PaintCanvas(HWND hwnd) : hwnd_(hwnd), ps_{}, dc_(BeginPaint(hwnd, &ps_)) {}

PaintCanvas::~PaintCanvas() {
    EndPaint(hwnd_, &ps_);
}

bool ctrlDown() {
    // The high bit of GetKeyState means down, which makes the value negative.
    return GetKeyState(VK_CONTROL) < 0;
}

bool shiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}

char keyToChar(int vk) {
    if (vk >= 'A' && vk <= 'Z') {
        // Shift and Caps Lock cancel out: both on gives lowercase. Adding 0x20 turns 'A' into 'a'.
        const bool capital = shiftDown() != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return static_cast<char>(capital ? vk : vk + 0x20);
    }
    BYTE state[256];
    GetKeyboardState(state);
    WORD chars[2] = {0, 0};
    // ToAscii returns 1 only for a single character; none, a dead key or two characters give 0.
    if (ToAscii(static_cast<UINT>(vk), MapVirtualKeyA(static_cast<UINT>(vk), 0), state, chars, 0) != 1)
        return 0;
    return static_cast<char>(chars[0]);
}

}  // namespace SmartWin
