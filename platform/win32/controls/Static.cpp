// "Static": labels and separator lines; with SS_NOTIFY a click is reported to the parent.
#include "platform/win32/controls/Controls.h"

namespace win32::detail {

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const bool notify = (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & SS_NOTIFY) != 0;
    switch (msg) {
        case WM_LBUTTONUP:
            if (notify)
                notifyCommand(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (notify)
                notifyCommand(hwnd, STN_DBLCLK);
            return 0;
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
