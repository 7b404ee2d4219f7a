// "ComboBox": a drop-down list. The user opens the list, then picks an entry (CBN_SELCHANGE,
// CBN_SELENDOK, CBN_CLOSEUP) or dismisses it (CBN_SELENDCANCEL, CBN_CLOSEUP, selection unchanged).
#include "platform/win32/controls/Controls.h"

#include <algorithm>
#include <cstring>

namespace win32::detail {

namespace {

// items are in display order; selected is an index into items or -1 for none; selectedWhenOpened
// saves the selection when the list opens so a cancel can bring it back.
struct ComboState : ControlState {
    std::vector<std::string> items;
    int selected = -1;
    bool dropped = false;
    int selectedWhenOpened = -1;
};

// The closed part is one line plus 6 pixels high; the open list's rows follow right below it, each
// kLineHeight high.
constexpr int kClosedHeight = kLineHeight + 6;
constexpr int kItemHeight = kLineHeight;

bool valid(const ComboState& s, int index) {
    return index >= 0 && index < static_cast<int>(s.items.size());
}

void open(HWND hwnd, ComboState& s) {
    // Opening twice does nothing; CBN_DROPDOWN goes out before the state changes.
    if (s.dropped)
        return;
    SetFocus(hwnd);
    notifyCommand(hwnd, CBN_DROPDOWN);
    s.dropped = true;
    s.selectedWhenOpened = s.selected;
    backendWindowChanged(hwnd);
}

// Ends an open list: with a pick the entry becomes the selection; without, the old one comes back.
void close(HWND hwnd, ComboState* s, bool pick, int index) {
    if (!s->dropped)
        return;
    s->dropped = false;
    if (pick && valid(*s, index)) {
        const bool changed = s->selected != index;
        s->selected = index;
        backendWindowChanged(hwnd);
        if (changed)
            notifyCommand(hwnd, CBN_SELCHANGE);
        // The parent's CBN_SELCHANGE handler may destroy the control; the remaining notifications
        // are then skipped and s is not used again.
        if (!IsWindow(hwnd))
            return;
        notifyCommand(hwnd, CBN_SELENDOK);
    } else {
        // A cancel restores the selection from when the list opened, undoing arrow moves made
        // while it was open.
        s->selected = s->selectedWhenOpened;
        backendWindowChanged(hwnd);
        notifyCommand(hwnd, CBN_SELENDCANCEL);
    }
    if (IsWindow(hwnd))
        notifyCommand(hwnd, CBN_CLOSEUP);
}

// Arrow keys move the selection one entry; true when it changed (CBN_SELCHANGE sent).
bool step(HWND hwnd, ComboState& s, int key) {
    if (s.items.empty())
        return false;
    // From no selection (-1) either arrow selects entry 0; at the last entry VK_DOWN clamps back
    // onto it, so nothing changes and false is returned.
    const int next =
        std::clamp(s.selected + (key == VK_DOWN ? 1 : -1), 0, static_cast<int>(s.items.size()) - 1);
    if (next == s.selected)
        return false;
    s.selected = next;
    backendWindowChanged(hwnd);
    notifyCommand(hwnd, CBN_SELCHANGE);
    return true;
}

LRESULT copyItem(const ComboState& s, int index, LPARAM out) {
    if (!valid(s, index))
        return CB_ERR;
    const std::string& t = s.items[static_cast<size_t>(index)];
    // The copy includes the terminator, so out needs size plus 1 bytes; a null out only returns
    // the length, which excludes the terminator.
    if (out)
        std::memcpy(reinterpret_cast<char*>(out), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

}  // namespace

LRESULT comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* s = controlState<ComboState>(hwnd);
    if (!s)
        return 0;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    switch (msg) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            auto at = s->items.end();
            // An insert index from 0 to the count puts the entry there, while -1 or a larger one
            // appends; an add to a CBS_SORT box goes after all equal entries in byte order,
            // otherwise at the end.
            if (msg == CB_INSERTSTRING && static_cast<int>(wParam) >= 0 && wParam <= s->items.size())
                at = s->items.begin() + static_cast<long>(wParam);
            else if (msg == CB_ADDSTRING && (style & CBS_SORT))
                at = std::upper_bound(s->items.begin(), s->items.end(), text);
            const int index = static_cast<int>(at - s->items.begin());
            s->items.insert(at, text);
            // Keeps the selection on the same entry: with entry 2 selected, an insert at 1 moves
            // it to 3; a selection of -1 never moves, since index is at least 0.
            if (s->selected >= index)
                ++s->selected;
            backendWindowChanged(hwnd);
            return index;
        }
        case CB_DELETESTRING: {
            const int index = static_cast<int>(wParam);
            if (!valid(*s, index))
                return CB_ERR;
            s->items.erase(s->items.begin() + index);
            // Deleting the selected entry leaves none selected, and a selection further down drops
            // by one; the result is the remaining count.
            if (s->selected == index)
                s->selected = -1;
            else if (s->selected > index)
                --s->selected;
            backendWindowChanged(hwnd);
            return static_cast<LRESULT>(s->items.size());
        }
        case CB_RESETCONTENT:
            s->items.clear();
            s->selected = -1;
            backendWindowChanged(hwnd);
            return 0;
        case CB_GETCOUNT: return static_cast<LRESULT>(s->items.size());
        case CB_GETCURSEL: return s->selected;
        case CB_SETCURSEL: {
            // Selecting from code sends no notification; an index out of range clears the selection.
            const int index = static_cast<int>(wParam);
            s->selected = valid(*s, index) ? index : -1;
            backendWindowChanged(hwnd);
            return valid(*s, index) ? index : CB_ERR;
        }
        case CB_GETLBTEXT: return copyItem(*s, static_cast<int>(wParam), lParam);
        case CB_GETLBTEXTLEN:
            return valid(*s, static_cast<int>(wParam)) ? static_cast<LRESULT>(s->items[wParam].size())
                                                       : CB_ERR;
        case CB_SHOWDROPDOWN:
            // Closing from code always cancels, restoring the selection from when the list opened.
            if (wParam)
                open(hwnd, *s);
            else
                close(hwnd, s, false, -1);
            return TRUE;
        case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
        case WM_GETTEXTLENGTH:
            return valid(*s, s->selected) ? static_cast<LRESULT>(s->items[s->selected].size()) : 0;
        case WM_GETTEXT:
            return copyText(valid(*s, s->selected) ? s->items[static_cast<size_t>(s->selected)] : "", wParam,
                            lParam);
        case WM_LBUTTONDOWN: {
            const int y = GET_Y_LPARAM(lParam);
            if (!s->dropped) {
                if (y < kClosedHeight)
                    open(hwnd, *s);
                return 0;
            }
            // A press in the open list picks the entry under it; on the closed part it closes the list.
            const int index = y >= kClosedHeight ? (y - kClosedHeight) / kItemHeight : -1;
            close(hwnd, s, valid(*s, index), index);
            return 0;
        }
        case UM_COMBO_PICK:
            // open sends CBN_DROPDOWN, whose handler may destroy the control, so the state is
            // fetched again and the pick is skipped when it is gone.
            open(hwnd, *s);
            if ((s = controlState<ComboState>(hwnd)) != nullptr) {
                // Cast through intptr_t so a negative index stays negative and cancels.
                const int index = static_cast<int>(static_cast<intptr_t>(wParam));
                close(hwnd, s, valid(*s, index), index);
            }
            return 0;
        case WM_KEYDOWN: {
            const int key = static_cast<int>(wParam);
            // While open, Escape cancels, Enter keeps the entry the arrows reached (or cancels
            // with none selected), and the arrows move the selection with CBN_SELCHANGE but leave
            // the list open.
            if (s->dropped) {
                if (key == VK_ESCAPE)
                    close(hwnd, s, false, -1);
                if (key == VK_RETURN)
                    close(hwnd, s, valid(*s, s->selected), s->selected);
                if (key == VK_DOWN || key == VK_UP)
                    step(hwnd, *s, key);
                return 0;
            }
            if (key == VK_F4)
                open(hwnd, *s);
            // On a closed list an arrow key picks the next entry at once.
            if ((key == VK_DOWN || key == VK_UP) && step(hwnd, *s, key) && IsWindow(hwnd))
                notifyCommand(hwnd, CBN_SELENDOK);
            return 0;
        }
        // Losing focus cancels an open list; on a closed one close returns at once.
        case WM_KILLFOCUS: close(hwnd, s, false, -1); return 0;
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
