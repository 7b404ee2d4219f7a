// "SysTabControl32": one row of tabs. A click on another tab asks the parent (TCN_SELCHANGING, which
// may refuse) and then reports TCN_SELCHANGE; a click on the selected tab reports nothing. When the
// tabs do not fit the control's width, a pair of arrows at the right end of the row scrolls them,
// so every tab can be reached at any width; the selected tab is always scrolled into view.
#include "platform/win32/controls/Controls.h"

#include <algorithm>
#include <cstring>

namespace win32::detail {

namespace {

struct TabState : ControlState {
    std::vector<std::string> tabs;
    int selected = -1;
    int first = 0;  // tabs scrolled out of view on the left
};

constexpr int kTabHeight = kLineHeight + 6;

int tabWidth(const std::string& text) {
    return textWidth(text) + 12;
}

int clientWidth(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client.right;
}

int rowWidth(const TabState& s, size_t from) {
    int total = 0;
    for (size_t i = from; i < s.tabs.size(); ++i)
        total += tabWidth(s.tabs[i]);
    return total;
}

bool scrolls(HWND hwnd, const TabState& s) {
    return 2 + rowWidth(s, 0) > clientWidth(hwnd);
}

// Where the tabs end: the arrows take the right end of the row when they are shown.
int tabsRight(HWND hwnd, const TabState& s) {
    return clientWidth(hwnd) - (scrolls(hwnd, s) ? 2 * kScrollerSize : 0);
}

// The farthest scroll that still shows something new: the last tab then shows whole.
int lastFirst(HWND hwnd, const TabState& s) {
    int first = 0;
    while (first + 1 < static_cast<int>(s.tabs.size()) &&
           2 + rowWidth(s, static_cast<size_t>(first)) > tabsRight(hwnd, s))
        ++first;
    return first;
}

int firstShown(HWND hwnd, const TabState& s) {
    return std::min(s.first, lastFirst(hwnd, s));
}

// The tab's rectangle in the client area; tabs scrolled out lie left of it.
RECT tabRect(HWND hwnd, const TabState& s, int index) {
    int left = 2;
    const int first = firstShown(hwnd, s);
    for (int i = 0; i < first; ++i)
        left -= tabWidth(s.tabs[static_cast<size_t>(i)]);
    for (int i = 0; i < index; ++i)
        left += tabWidth(s.tabs[static_cast<size_t>(i)]);
    return RECT{left, 0, left + tabWidth(s.tabs[static_cast<size_t>(index)]), kTabHeight};
}

int tabAt(HWND hwnd, const TabState& s, int x, int y) {
    if (y < 0 || y >= kTabHeight || x >= tabsRight(hwnd, s))
        return -1;
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        const RECT r = tabRect(hwnd, s, static_cast<int>(i));
        if (x >= r.left && x < r.right)
            return static_cast<int>(i);
    }
    return -1;
}

void scrollTo(HWND hwnd, TabState& s, int first) {
    first = std::clamp(first, 0, lastFirst(hwnd, s));
    if (first == s.first)
        return;
    s.first = first;
    backendWindowChanged(hwnd);
}

// Scrolls just enough to show the tab whole.
void scrollIntoView(HWND hwnd, TabState& s, int index) {
    if (index < 0)
        return;
    const auto rightEdge = [&](int first) {
        int x = 2;
        for (int i = first; i <= index; ++i)
            x += tabWidth(s.tabs[static_cast<size_t>(i)]);
        return x;
    };
    int first = std::min(firstShown(hwnd, s), index);
    while (first < index && rightEdge(first) > tabsRight(hwnd, s))
        ++first;
    scrollTo(hwnd, s, first);
}

void userSelect(HWND hwnd, TabState* s, int index) {
    if (index < 0 || index >= static_cast<int>(s->tabs.size()))
        return;
    if (!(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & TCS_FOCUSNEVER))
        SetFocus(hwnd);
    if (index == s->selected)
        return;
    if (notifyParent(hwnd, TCN_SELCHANGING))
        return;  // the parent refused
    if (!(s = controlState<TabState>(hwnd)))
        return;
    s->selected = index;
    scrollIntoView(hwnd, *s, index);
    backendWindowChanged(hwnd);
    notifyParent(hwnd, TCN_SELCHANGE);
}

}  // namespace

LRESULT tabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TabState* s = controlState<TabState>(hwnd);
    if (!s)
        return 0;
    switch (msg) {
        case TCM_INSERTITEMA: {
            const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
            if (!item)
                return -1;
            const size_t at = std::min<size_t>(static_cast<size_t>(wParam), s->tabs.size());
            s->tabs.insert(s->tabs.begin() + static_cast<long>(at),
                           (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : "");
            // The first tab becomes the selected one.
            if (s->selected < 0)
                s->selected = 0;
            else if (s->selected >= static_cast<int>(at))
                ++s->selected;
            backendWindowChanged(hwnd);
            return static_cast<LRESULT>(at);
        }
        case TCM_GETITEMA: {
            auto* item = reinterpret_cast<TCITEMA*>(lParam);
            if (!item || wParam >= s->tabs.size())
                return FALSE;
            if ((item->mask & TCIF_TEXT) && item->cchTextMax > 0)
                copyText(s->tabs[wParam], static_cast<WPARAM>(item->cchTextMax),
                         reinterpret_cast<LPARAM>(item->pszText));
            return TRUE;
        }
        case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s->tabs.size());
        case TCM_DELETEALLITEMS:
            s->tabs.clear();
            s->selected = -1;
            backendWindowChanged(hwnd);
            return TRUE;
        case TCM_GETCURSEL: return s->selected;
        case TCM_SETCURSEL: {
            // Selecting from code sends no notification.
            const int old = s->selected;
            const int index = static_cast<int>(wParam);
            if (index < 0 || index >= static_cast<int>(s->tabs.size()))
                return -1;
            s->selected = index;
            scrollIntoView(hwnd, *s, index);
            backendWindowChanged(hwnd);
            return old;
        }
        case TCM_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out || wParam >= s->tabs.size())
                return FALSE;
            *out = tabRect(hwnd, *s, static_cast<int>(wParam));
            return TRUE;
        }
        case UM_GET_SCROLLER: {
            if (!scrolls(hwnd, *s))
                return FALSE;
            const int right = clientWidth(hwnd);
            if (auto* out = reinterpret_cast<RECT*>(lParam))
                *out = RECT{right - 2 * kScrollerSize, 0, right, kTabHeight};
            return TRUE;
        }
        case UM_SCROLL_ITEMS: scrollTo(hwnd, *s, firstShown(hwnd, *s) + static_cast<int>(wParam)); return 0;
        // A quick second press is a press too (the arrows step again), as on a native tab row.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            RECT arrows{};
            if (SendMessageA(hwnd, UM_GET_SCROLLER, 0, reinterpret_cast<LPARAM>(&arrows)) &&
                x >= arrows.left && y >= arrows.top && y < arrows.bottom) {
                scrollTo(hwnd, *s, firstShown(hwnd, *s) + (x < arrows.left + kScrollerSize ? -1 : 1));
                return 0;
            }
            userSelect(hwnd, s, tabAt(hwnd, *s, x, y));
            return 0;
        }
        case UM_TAB_CLICK: userSelect(hwnd, s, static_cast<int>(wParam)); return 0;
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
