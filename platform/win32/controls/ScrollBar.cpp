// "ScrollBar": a bar along one side of a view (SBS_VERT for an upright one). The program sets its
// range, page and position (SBM_SETSCROLLINFO); the user's drag (UM_SCROLLBAR_SET from a backend)
// moves the position and tells the parent: WM_HSCROLL or WM_VSCROLL with SB_THUMBPOSITION and the
// position in wParam, the bar in lParam. A click in the trough (UM_SCROLLBAR_PAGE) moves it a page
// and tells the parent the same way with SB_PAGELEFT or SB_PAGERIGHT (SB_PAGEUP, SB_PAGEDOWN).
#include "platform/win32/controls/Controls.h"

#include <algorithm>

namespace win32::detail {

namespace {

struct ScrollState : ControlState {
    int min = 0, max = 0, page = 0, pos = 0;
};

// The position stays where a whole page still fits in the range.
int clamped(const ScrollState& s, int pos) {
    return std::max(s.min, std::min(pos, s.max - std::max(s.page - 1, 0)));
}

}  // namespace

LRESULT scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ScrollState* s = controlState<ScrollState>(hwnd);
    if (!s)
        return 0;
    switch (msg) {
        case SBM_SETSCROLLINFO: {
            const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
            if (!info)
                return s->pos;
            if (info->fMask & SIF_RANGE) {
                s->min = info->nMin;
                s->max = std::max(info->nMin, info->nMax);
            }
            if (info->fMask & SIF_PAGE)
                s->page = static_cast<int>(info->nPage);
            if (info->fMask & SIF_POS)
                s->pos = info->nPos;
            s->pos = clamped(*s, s->pos);
            backendWindowChanged(hwnd);
            return s->pos;
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!info)
                return FALSE;
            info->nMin = s->min;
            info->nMax = s->max;
            info->nPage = static_cast<UINT>(s->page);
            info->nPos = info->nTrackPos = s->pos;
            return TRUE;
        }
        case UM_SCROLLBAR_SET:
        case UM_SCROLLBAR_PAGE: {
            // A position, or a number of pages; either may be below 0.
            const int value = static_cast<int>(wParam);
            const bool paging = msg == UM_SCROLLBAR_PAGE;
            s->pos = clamped(*s, paging ? s->pos + value * std::max(s->page, 1) : value);
            backendWindowChanged(hwnd);
            const bool vertical = (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & SBS_VERT) != 0;
            const WORD code = !paging ? SB_THUMBPOSITION : value < 0 ? SB_PAGELEFT : SB_PAGERIGHT;
            SendMessageA(GetParent(hwnd), vertical ? WM_VSCROLL : WM_HSCROLL,
                         MAKEWPARAM(code, static_cast<WORD>(std::clamp(s->pos, 0, 0xFFFF))),
                         reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
