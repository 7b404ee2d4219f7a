// "ToolbarWindow32": a row of buttons (wrapping with TBSTYLE_WRAPABLE) that docks itself across the
// top of its parent. A click reports WM_COMMAND with the button's command id; check buttons keep
// their checked state, and the buttons of a check group release each other. A docked toolbar never
// grows past its parent's bottom: rows that do not fit are scrolled into view with a pair of
// arrows at its right edge, so every button stays reachable and nothing is drawn over the parent's
// other controls. TB_SETBUTTONWIDTH holds the buttons' widths to a range (one width for a grid of
// buttons); a label below a picture then has two lines, wrapped.
#include "platform/win32/controls/Controls.h"

#include <algorithm>

namespace win32::detail {

namespace {

struct Button {
    int image = 0;
    int id = 0;
    BYTE state = 0;
    BYTE style = 0;
    std::string text;
};

struct ToolbarState : ControlState {
    std::vector<Button> buttons;
    SIZE buttonSize{24, 22};
    SIZE bitmapSize{16, 15};
    HIMAGELIST images = nullptr;
    HIMAGELIST hotImages = nullptr;
    int minWidth = 0, maxWidth = 0;  // TB_SETBUTTONWIDTH; 0: no bound
    int pressed = -1;                // index of the button under a press
    int firstRow = 0;                // rows scrolled out of view at the top
};

bool listStyle(HWND hwnd) {
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & TBSTYLE_LIST) != 0;
}

SIZE buttonExtent(HWND hwnd, const ToolbarState& s, const Button& b) {
    // A button is never smaller than its image with the control's border around it.
    SIZE size{std::max<LONG>(s.buttonSize.cx, s.bitmapSize.cx + 7),
              std::max<LONG>(s.buttonSize.cy, s.bitmapSize.cy + 6)};
    if (!b.text.empty()) {
        if (listStyle(hwnd)) {
            size.cx = std::max<LONG>(size.cx, s.bitmapSize.cx + textWidth(b.text) + 12);
        } else {
            size.cx = std::max<LONG>(size.cx, textWidth(b.text) + 8);
            size.cy = std::max<LONG>(size.cy, s.bitmapSize.cy + kLineHeight + 6);
        }
    }
    if (s.maxWidth > 0) {
        // A grid of buttons: every label below its picture has room for two lines, wrapped.
        size.cx = std::min<LONG>(size.cx, s.maxWidth);
        if (!b.text.empty() && !listStyle(hwnd))
            size.cy = std::max<LONG>(size.cy, s.bitmapSize.cy + 2 * kLineHeight + 6);
    }
    size.cx = std::max<LONG>(size.cx, s.minWidth);
    return size;
}

// Button rectangles of all rows from the top, wrapped to the width available.
std::vector<RECT> wrapped(HWND hwnd, const ToolbarState& s, int width) {
    const bool wrap = (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & TBSTYLE_WRAPABLE) != 0;
    std::vector<RECT> rects;
    int x = 0, y = 2, rowHeight = 0;
    for (const Button& b : s.buttons) {
        SIZE size = buttonExtent(hwnd, s, b);
        // A wrapping row is never wider than the toolbar: a long label is cut instead.
        if (wrap)
            size.cx = std::max<LONG>(std::min<LONG>(size.cx, width), 1);
        if (wrap && x > 0 && x + size.cx > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        rects.push_back(RECT{x, y, x + size.cx, y + size.cy});
        x += size.cx;
        rowHeight = std::max<int>(rowHeight, size.cy);
    }
    return rects;
}

// The height the toolbar needs to show these rectangles whole.
int heightOf(const ToolbarState& s, const std::vector<RECT>& rects) {
    int bottom = 2 + s.buttonSize.cy;
    for (const RECT& r : rects)
        bottom = std::max<int>(bottom, r.bottom);
    return bottom + 4;
}

int heightFor(HWND hwnd, const ToolbarState& s, int width) {
    return heightOf(s, wrapped(hwnd, s, width));
}

// The tops of the rows, first to last.
std::vector<LONG> rowTops(const std::vector<RECT>& rects) {
    std::vector<LONG> tops;
    for (const RECT& r : rects)
        if (std::find(tops.begin(), tops.end(), r.top) == tops.end())
            tops.push_back(r.top);
    return tops;
}

struct Layout {
    std::vector<RECT> buttons;  // in the client area, scrolled
    bool scrolls = false;       // the rows do not fit: arrows at the right edge
    int lastFirstRow = 0;       // the farthest scroll that still shows something new
};

Layout layout(HWND hwnd, const ToolbarState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    Layout out;
    out.buttons = wrapped(hwnd, s, client.right);
    if (heightOf(s, out.buttons) <= client.bottom || client.bottom <= 0)
        return out;
    out.scrolls = true;
    out.buttons = wrapped(hwnd, s, client.right - kScrollerSize);
    const std::vector<LONG> tops = rowTops(out.buttons);
    const int bottom = heightOf(s, out.buttons);
    // Scrolling stops once the last row shows whole.
    while (out.lastFirstRow + 1 < static_cast<int>(tops.size()) &&
           bottom - (tops[static_cast<size_t>(out.lastFirstRow)] - 2) > client.bottom)
        ++out.lastFirstRow;
    const int first = std::min(s.firstRow, out.lastFirstRow);
    const LONG shift = tops.empty() ? 0 : tops[static_cast<size_t>(first)] - 2;
    for (RECT& r : out.buttons) {
        r.top -= shift;
        r.bottom -= shift;
    }
    return out;
}

int hit(HWND hwnd, const ToolbarState& s, LPARAM lParam) {
    const std::vector<RECT> rects = layout(hwnd, s).buttons;
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    for (size_t i = 0; i < rects.size(); ++i)
        if (x >= rects[i].left && x < rects[i].right && y >= rects[i].top && y < rects[i].bottom)
            return static_cast<int>(i);
    return -1;
}

int byId(const ToolbarState& s, int id) {
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void click(HWND hwnd, ToolbarState& s, int index) {
    if (index < 0 || index >= static_cast<int>(s.buttons.size()))
        return;
    Button& b = s.buttons[static_cast<size_t>(index)];
    if (!(b.state & TBSTATE_ENABLED))
        return;
    if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        // The group is the run of neighbouring group buttons; clicking the checked one keeps it checked.
        size_t first = static_cast<size_t>(index), last = static_cast<size_t>(index);
        while (first > 0 && (s.buttons[first - 1].style & TBSTYLE_GROUP))
            --first;
        while (last + 1 < s.buttons.size() && (s.buttons[last + 1].style & TBSTYLE_GROUP))
            ++last;
        for (size_t i = first; i <= last; ++i)
            s.buttons[i].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
        b.state |= TBSTATE_CHECKED;
    } else if (b.style & TBSTYLE_CHECK) {
        b.state ^= TBSTATE_CHECKED;
    }
    const int id = b.id;
    backendWindowChanged(hwnd);
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace

LRESULT toolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ToolbarState* s = controlState<ToolbarState>(hwnd);
    if (!s)
        return 0;
    switch (msg) {
        case WM_CREATE: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER); return 0;
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
            if ((style & CCS_TOP) && !(style & CCS_NORESIZE) && !(pos->flags & SWP_NOSIZE)) {
                RECT parent{0, 0, 0, 0};
                GetClientRect(GetParent(hwnd), &parent);
                const int height = heightFor(hwnd, *s, parent.right);
                dockToParent(hwnd, *pos, parent.bottom > 0 ? std::min<int>(height, parent.bottom) : height,
                             false);
            }
            return 0;
        }
        case TB_BUTTONSTRUCTSIZE: return 0;
        case TB_SETBUTTONSIZE:
            s->buttonSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
            backendWindowChanged(hwnd);
            return TRUE;
        case TB_SETBUTTONWIDTH:
            s->minWidth = LOWORD(lParam);
            s->maxWidth = HIWORD(lParam);
            backendWindowChanged(hwnd);
            return TRUE;
        case TB_SETBITMAPSIZE:
            s->bitmapSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
            backendWindowChanged(hwnd);
            return TRUE;
        case TB_SETIMAGELIST:
        case TB_SETHOTIMAGELIST: {
            HIMAGELIST& slot = msg == TB_SETIMAGELIST ? s->images : s->hotImages;
            HIMAGELIST old = slot;
            slot = reinterpret_cast<HIMAGELIST>(lParam);
            backendWindowChanged(hwnd);
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
        case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(s->hotImages);
        case TB_ADDBUTTONSA: {
            const auto* records = reinterpret_cast<const TBBUTTON*>(lParam);
            if (!records)
                return FALSE;
            for (WPARAM i = 0; i < wParam; ++i) {
                Button b;
                b.image = records[i].iBitmap;
                b.id = records[i].idCommand;
                b.state = records[i].fsState;
                b.style = records[i].fsStyle;
                if (records[i].iString > 0xFFFF)
                    b.text = reinterpret_cast<const char*>(records[i].iString);
                s->buttons.push_back(b);
            }
            backendWindowChanged(hwnd);
            return TRUE;
        }
        case TB_BUTTONCOUNT: return static_cast<LRESULT>(s->buttons.size());
        case TB_GETBUTTON: {
            auto* out = reinterpret_cast<TBBUTTON*>(lParam);
            if (!out || wParam >= s->buttons.size())
                return FALSE;
            const Button& b = s->buttons[wParam];
            *out = TBBUTTON{b.image,
                            b.id,
                            b.state,
                            b.style,
                            {},
                            0,
                            b.text.empty() ? 0 : reinterpret_cast<intptr_t>(b.text.c_str())};
            return TRUE;
        }
        case TB_GETSTATE: {
            const int i = byId(*s, static_cast<int>(wParam));
            return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].state;
        }
        case TB_ISBUTTONCHECKED: {
            const int i = byId(*s, static_cast<int>(wParam));
            return i >= 0 && (s->buttons[static_cast<size_t>(i)].state & TBSTATE_CHECKED) ? TRUE : FALSE;
        }
        case TB_CHECKBUTTON: {
            const int i = byId(*s, static_cast<int>(wParam));
            if (i < 0)
                return FALSE;
            BYTE& state = s->buttons[static_cast<size_t>(i)].state;
            state =
                static_cast<BYTE>(LOWORD(lParam) ? (state | TBSTATE_CHECKED) : (state & ~TBSTATE_CHECKED));
            backendWindowChanged(hwnd);
            return TRUE;
        }
        case TB_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            const std::vector<RECT> rects = layout(hwnd, *s).buttons;
            if (!out || wParam >= rects.size())
                return FALSE;
            *out = rects[wParam];
            return TRUE;
        }
        case TB_GETROWS:
            return static_cast<LRESULT>(std::max<size_t>(1, rowTops(layout(hwnd, *s).buttons).size()));
        case UM_GET_SCROLLER: {
            RECT client;
            GetClientRect(hwnd, &client);
            if (!layout(hwnd, *s).scrolls)
                return FALSE;
            if (auto* out = reinterpret_cast<RECT*>(lParam))
                *out = RECT{client.right - kScrollerSize, 0, client.right, client.bottom};
            return TRUE;
        }
        case UM_SCROLL_ITEMS: {
            const Layout now = layout(hwnd, *s);
            const int first = std::clamp(std::min(s->firstRow, now.lastFirstRow) + static_cast<int>(wParam),
                                         0, now.lastFirstRow);
            if (first != s->firstRow) {
                s->firstRow = first;
                backendWindowChanged(hwnd);
            }
            return 0;
        }
        case TB_AUTOSIZE: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER); return 0;
        // A quick second press is a press too (the arrows step again), as on a native toolbar.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            RECT arrows{};
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            s->pressed = -1;
            if (SendMessageA(hwnd, UM_GET_SCROLLER, 0, reinterpret_cast<LPARAM>(&arrows)) &&
                x >= arrows.left && x < arrows.right && y >= arrows.top && y < arrows.bottom) {
                // The upper half steps back a row, the lower half on.
                const int step = y < arrows.top + (arrows.bottom - arrows.top) / 2 ? -1 : 1;
                SendMessageA(hwnd, UM_SCROLL_ITEMS, static_cast<WPARAM>(step), 0);
                return 0;
            }
            s->pressed = hit(hwnd, *s, lParam);
            return 0;
        }
        case WM_LBUTTONUP: {
            const int index = hit(hwnd, *s, lParam);
            const bool same = index >= 0 && index == s->pressed;
            s->pressed = -1;
            if (same)
                click(hwnd, *s, index);
            return 0;
        }
        case UM_TOOLBAR_CLICK: click(hwnd, *s, byId(*s, static_cast<int>(wParam))); return 0;
        case UM_TOOLBAR_TIP: {
            // The tooltip asks the toolbar for the button's text, as the native tooltip does.
            NMTTDISPINFOA info{};
            info.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(wParam), TTN_NEEDTEXTA};
            SendMessageA(hwnd, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(&info));
            auto* out = reinterpret_cast<std::string*>(lParam);
            if (out)
                *out = info.lpszText ? info.lpszText : info.szText;
            return 0;
        }
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
