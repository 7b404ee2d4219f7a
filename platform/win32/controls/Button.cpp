// "Button": push buttons and check boxes; a click is a press and a release inside the button.
#include "platform/win32/controls/Controls.h"

namespace win32::detail {

namespace {
// pressed records a left press not yet released; checked is what BM_GETCHECK reports, and only an
// auto check box flips it on a click.
struct ButtonState : ControlState {
    bool pressed = false;
    bool checked = false;
};

bool inside(HWND hwnd, LPARAM lParam) {
    RECT r;
    GetClientRect(hwnd, &r);
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    // Client coordinates with right and bottom excluded: in an 80 by 24 button, (79, 23) is inside
    // and (80, 10) is not.
    return x >= 0 && y >= 0 && x < r.right && y < r.bottom;
}
}  // namespace

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ButtonState* s = controlState<ButtonState>(hwnd);
    if (!s)
        return 0;
    const DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 0xF;
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            s->pressed = true;
            SetFocus(hwnd);
            return 0;
        case WM_LBUTTONUP: {
            // A click needs a press on this button first and a release inside it, so pressing,
            // dragging out and releasing sends nothing.
            const bool click = s->pressed && inside(hwnd, lParam);
            s->pressed = false;
            if (!click)
                return 0;
            if (type == BS_AUTOCHECKBOX) {
                s->checked = !s->checked;
                backendWindowChanged(hwnd);
            }
            notifyCommand(hwnd, BN_CLICKED);
            return 0;
        }
        case BM_CLICK:
            SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            // Handling the press may end with the window destroyed, and the release is then
            // skipped; the release at (0, 0) lies inside any button of nonzero size.
            if (IsWindow(hwnd))
                SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
            return 0;
        case BM_GETCHECK: return s->checked ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any other value, BST_INDETERMINATE included, unchecks.
            s->checked = wParam == BST_CHECKED;
            backendWindowChanged(hwnd);
            return 0;
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
