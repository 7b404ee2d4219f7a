// "SysTabControl32": one row of tabs. A click on another tab asks the parent (TCN_SELCHANGING, which
// may refuse) and then reports TCN_SELCHANGE; a click on the selected tab reports nothing.
#include "platform/win32/controls/Controls.h"

#include <cstring>

namespace win32::detail {

namespace {

struct TabState : ControlState {
  std::vector<std::string> tabs;
  int selected = -1;
};

constexpr int kTabHeight = kLineHeight + 6;

int tabWidth(const std::string& text) { return textWidth(text) + 12; }

int tabAt(const TabState& s, int x, int y) {
  if (y < 0 || y >= kTabHeight) return -1;
  int left = 2;
  for (size_t i = 0; i < s.tabs.size(); ++i) {
    const int w = tabWidth(s.tabs[i]);
    if (x >= left && x < left + w) return static_cast<int>(i);
    left += w;
  }
  return -1;
}

void userSelect(HWND hwnd, TabState* s, int index) {
  if (index < 0 || index >= static_cast<int>(s->tabs.size())) return;
  if (!(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & TCS_FOCUSNEVER)) SetFocus(hwnd);
  if (index == s->selected) return;
  if (notifyParent(hwnd, TCN_SELCHANGING)) return;  // the parent refused
  if (!(s = controlState<TabState>(hwnd))) return;
  s->selected = index;
  backendWindowChanged(hwnd);
  notifyParent(hwnd, TCN_SELCHANGE);
}

}  // namespace

LRESULT tabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TabState* s = controlState<TabState>(hwnd);
  if (!s) return 0;
  switch (msg) {
    case TCM_INSERTITEMA: {
      const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (!item) return -1;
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
      if (!item || wParam >= s->tabs.size()) return FALSE;
      if ((item->mask & TCIF_TEXT) && item->cchTextMax > 0)
        copyText(s->tabs[wParam], static_cast<WPARAM>(item->cchTextMax), reinterpret_cast<LPARAM>(item->pszText));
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
      if (index < 0 || index >= static_cast<int>(s->tabs.size())) return -1;
      s->selected = index;
      backendWindowChanged(hwnd);
      return old;
    }
    case WM_LBUTTONDOWN: userSelect(hwnd, s, tabAt(*s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case UM_TAB_CLICK: userSelect(hwnd, s, static_cast<int>(wParam)); return 0;
    default: return controlDefault(hwnd, msg, wParam, lParam);
  }
}

}  // namespace win32::detail
