// "msctls_statusbar32": a one-part status bar that keeps itself along the bottom of its parent.
#include "platform/win32/controls/Controls.h"

namespace win32::detail {

LRESULT statusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            // Placed at once, whatever bounds it was created with.
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
            return 0;
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
            if (!(style & CCS_NORESIZE) && !(pos->flags & SWP_NOSIZE))
                dockToParent(hwnd, *pos, kLineHeight + 6, true);
            return 0;
        }
        case SB_SETTEXTA: return SendMessageA(hwnd, WM_SETTEXT, 0, lParam);
        case SB_GETTEXTA: return SendMessageA(hwnd, WM_GETTEXT, 1024, lParam);
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
