// "RichEdit20A": an editable text with a caret and a selection. Text is kept with LF line breaks
// only (CR LF and CR are turned into LF), in UTF-8: positions count bytes, and the caret keys and
// deletion step over whole characters. Typed characters arrive as WM_CHAR code points. Changes the
// user makes are reported with EN_UPDATE and EN_CHANGE when the event mask asks for them.
#include "platform/win32/controls/Controls.h"

#include <algorithm>
#include <cstring>

namespace win32::detail {

namespace {

// anchor and caret are byte offsets into text, kept at most text.size() by setCaret, with the
// selection between them in either order; eventMask holds the ENM_ bits userChanged tests, and
// limit caps what user edits may reach.
struct EditState : ControlState {
    std::string text;
    size_t anchor = 0;  // selection from anchor to caret
    size_t caret = 0;
    DWORD eventMask = 0;
    COLORREF background = RGB(255, 255, 255);
    size_t limit = 32767;  // the control's default text limit
};

// Each CR LF pair and each lone CR becomes one LF, so "a\r\nb\rc" gives "a\nb\nc"; a null pointer
// gives an empty string, and text without LF is kept whole since find returns npos.
std::string normalized(const char* text, bool multiline) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') {
            if (p[1] == '\n')
                ++p;
            out += '\n';
        } else {
            out += *p;
        }
    }
    // A single-line box keeps its first line.
    if (!multiline)
        out = out.substr(0, out.find('\n'));
    return out;
}

bool continuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; a character starts at any other byte.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character before `at`, and the end of the one at `at`.
size_t previousChar(const std::string& t, size_t at) {
    // In "aé" (bytes 61 C3 A9), from 3 the loop passes A9 and stops on C3, returning 1; nextChar
    // from 1 passes A9 and returns 3; at 0 or at the end both stay put.
    if (at == 0)
        return 0;
    do
        --at;
    while (at > 0 && continuationByte(t[at]));
    return at;
}
size_t nextChar(const std::string& t, size_t at) {
    if (at >= t.size())
        return t.size();
    do
        ++at;
    while (at < t.size() && continuationByte(t[at]));
    return at;
}

// Encodes a code point in one to four bytes, 0xE9 giving C3 A9; 0x110000 or more gives an empty
// string, which replaceSelection treats as inserting nothing.
std::string utf8(unsigned c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

size_t selStart(const EditState& s) {
    return std::min(s.anchor, s.caret);
}
size_t selEnd(const EditState& s) {
    return std::max(s.anchor, s.caret);
}

void setCaret(EditState& s, size_t at, bool extend = false) {
    s.caret = std::min(at, s.text.size());
    // Without extend the selection collapses onto the caret; with it the anchor stays, so Shift
    // with a move key grows or shrinks the selection.
    if (!extend)
        s.anchor = s.caret;
}

// Replaces the selection with text typed or pasted by the user, within the text limit (never
// cutting a character in two).
bool replaceSelection(EditState& s, const std::string& text) {
    const size_t from = selStart(s), to = selEnd(s);
    // room is the limit minus what the text keeps outside the selection, floored at 0 when already
    // over the limit: limit 10, 8 bytes with 2 selected gives room 4.
    size_t room = s.limit - std::min(s.limit, s.text.size() - (to - from));
    // A cut inside a character moves back to its first byte: room 4 on "abcé" lands on A9, so only
    // "abc" goes in.
    while (room < text.size() && room > 0 && continuationByte(text[room]))
        --room;
    const std::string insert = text.substr(0, room);
    // An empty insert still counts as a change when it deletes a selection.
    if (insert.empty() && from == to)
        return false;
    s.text.replace(from, to - from, insert);
    setCaret(s, from + insert.size());
    return true;
}

void userChanged(HWND hwnd, const EditState& s) {
    // The mask is copied before any call that could destroy the control, and the notifications
    // test only the copy; EN_CHANGE is skipped if EN_UPDATE's handler destroyed the window.
    const DWORD mask = s.eventMask;
    backendWindowChanged(hwnd);
    if (mask & ENM_UPDATE)
        notifyCommand(hwnd, EN_UPDATE);
    if ((mask & ENM_CHANGE) && IsWindow(hwnd))
        notifyCommand(hwnd, EN_CHANGE);
}

size_t lineStart(const std::string& t, size_t at) {
    // The search starts before at, so a position just after a LF begins its own line: in "ab\ncd",
    // position 3 gives 3 and position 2 gives 0.
    const size_t nl = at == 0 ? std::string::npos : t.rfind('\n', at - 1);
    return nl == std::string::npos ? 0 : nl + 1;
}

size_t lineEnd(const std::string& t, size_t at) {
    const size_t nl = t.find('\n', at);
    return nl == std::string::npos ? t.size() : nl;
}

// Select all and the clipboard keys (Ctrl+A, C, X, V and Ctrl/Shift+Insert, Shift+Delete); true
// when the text changed.
bool handleClipboardKey(HWND hwnd, EditState& s, int key, bool shift, bool ctrl, bool readOnly, bool& taken) {
    // taken stays true unless no key matched, telling the caller whether to try handleKey.
    taken = true;
    const bool copy = ctrl && (key == 'C' || key == VK_INSERT);
    const bool cut = (ctrl && key == 'X') || (shift && !ctrl && key == VK_DELETE);
    const bool paste = (ctrl && key == 'V') || (shift && !ctrl && key == VK_INSERT);
    if (ctrl && key == 'A') {
        s.anchor = 0;
        s.caret = s.text.size();
        return false;
    }
    if (copy || cut) {
        const std::string selected = s.text.substr(selStart(s), selEnd(s) - selStart(s));
        if (!selected.empty()) {
            // Copy fills both the internal clipboard and the backend's; an empty selection leaves
            // both as they were.
            clipboard() = selected;
            backendCopyText(selected);
        }
        // In a read-only box cut copies but deletes nothing.
        return cut && !readOnly && replaceSelection(s, "");
    }
    if (paste) {
        // When backendPasteInto returns true the key is done without inserting the internal
        // clipboard.
        if (readOnly || backendPasteInto(hwnd))
            return false;
        const bool multiline = (GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE) != 0;
        std::string text = clipboard();
        // A single-line box pastes only what comes before the first CR or LF.
        if (!multiline)
            text = text.substr(0, text.find_first_of("\r\n"));
        return replaceSelection(s, text);
    }
    taken = false;
    return false;
}

// Caret movement and deletion keys; true when the text changed.
bool handleKey(EditState& s, int key, bool shift) {
    const std::string& t = s.text;
    switch (key) {
        case VK_LEFT: setCaret(s, previousChar(t, s.caret), shift); return false;
        case VK_RIGHT: setCaret(s, nextChar(t, s.caret), shift); return false;
        case VK_HOME: setCaret(s, lineStart(t, s.caret), shift); return false;
        case VK_END: setCaret(s, lineEnd(t, s.caret), shift); return false;
        case VK_UP:
        case VK_DOWN: {
            const size_t start = lineStart(t, s.caret), column = s.caret - start;
            if (key == VK_UP) {
                if (start == 0)
                    return false;
                const size_t prev = lineStart(t, start - 1);
                // In "ab\ncdef" with the caret at 7 (column 4), the line above spans 0 to 2, so
                // the caret goes to min(4, 2) = 2, the end of "ab".
                setCaret(s, std::min(prev + column, start - 1), shift);
            } else {
                const size_t end = lineEnd(t, s.caret);
                if (end == t.size())
                    return false;
                // In "abcd\nxy" with the caret at 3, end is 4, so the caret goes to min(4 + 1 + 3,
                // 7) = 7, the end of "xy".
                setCaret(s, std::min(end + 1 + column, lineEnd(t, end + 1)), shift);
            }
            return false;
        }
        case VK_DELETE:
            // With no selection, Delete selects the next whole character so replaceSelection
            // removes it; at the end of the text nothing happens.
            if (selStart(s) == selEnd(s)) {
                if (s.caret >= t.size())
                    return false;
                s.anchor = nextChar(t, s.caret);
            }
            return replaceSelection(s, "");
        default: return false;
    }
}

}  // namespace

LRESULT richEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditState* s = controlState<EditState>(hwnd);
    if (!s)
        return 0;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const bool multiline = (style & ES_MULTILINE) != 0;
    switch (msg) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The creation text is normalized but not cut to the limit, and no notification is
            // sent.
            s->text = normalized(cs ? cs->lpszName : "", multiline);
            return 0;
        }
        case WM_SETTEXT:
            s->text = normalized(reinterpret_cast<const char*>(lParam), multiline);
            // Text set from code puts caret and anchor at 0 and sends no EN_ notification.
            setCaret(*s, 0);
            backendWindowChanged(hwnd);
            return TRUE;
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->text.size());
        case WM_GETTEXT: return copyText(s->text, wParam, lParam);
        case WM_CHAR: {
            if (style & ES_READONLY)
                return 0;
            const auto c = static_cast<unsigned>(wParam);
            bool changed = false;
            if (c == '\b') {
                // Backspace with no selection first selects the character before the caret; at
                // position 0 nothing is selected and nothing changes.
                if (selStart(*s) == selEnd(*s) && s->caret > 0)
                    s->anchor = previousChar(s->text, s->caret);
                changed = replaceSelection(*s, "");
            } else if (c == '\r' || c == '\n') {
                changed = multiline && replaceSelection(*s, "\n");
            } else if ((c >= 32 && c != 127) || c == '\t') {
                changed = replaceSelection(*s, utf8(c));
            }
            if (changed)
                userChanged(hwnd, *s);
            return 0;
        }
        case WM_KEYDOWN: {
            const int key = static_cast<int>(wParam);
            // GetKeyState sets the high bit, making the value negative, while the key is down.
            const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
            bool taken = false;
            bool changed = handleClipboardKey(hwnd, *s, key, shift, ctrl, (style & ES_READONLY) != 0, taken);
            if (!taken)
                changed = !(style & ES_READONLY) && handleKey(*s, key, shift);
            // A redraw is requested even when the text is unchanged, since the caret or selection
            // may have moved.
            if (changed)
                userChanged(hwnd, *s);
            else
                backendWindowChanged(hwnd);
            return 0;
        }
        // Replaces the whole text with one the backend reports the user entered: identical text is
        // ignored, longer text is cut to limit bytes, and the caret goes to wParam, clamped to the
        // new length.
        case UM_EDIT_USER_TEXT: {
            const std::string text = normalized(reinterpret_cast<const char*>(lParam), multiline);
            if (text == s->text)
                return 0;
            s->text = text.substr(0, s->limit);
            setCaret(*s, wParam);
            userChanged(hwnd, *s);
            return 0;
        }
        // A second click soon after the first is a double click: it takes the focus all the same.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: SetFocus(hwnd); return 0;
        case EM_GETSEL: {
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(selStart(*s));
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(selEnd(*s));
            // MAKELRESULT keeps only the low 16 bits of each end; the DWORD outputs carry fuller
            // offsets.
            return MAKELRESULT(selStart(*s), selEnd(*s));
        }
        case EM_SETSEL: {
            const intptr_t from = static_cast<intptr_t>(wParam), to = lParam;
            const size_t end = s->text.size();
            // (0, -1) selects all with the caret at the end; (2, 5) selects bytes 2 to 5 with the
            // caret at 5; a negative from collapses the selection onto the new caret.
            s->anchor = from < 0 ? s->caret : std::min<size_t>(static_cast<size_t>(from), end);
            s->caret = to < 0 ? end : std::min<size_t>(static_cast<size_t>(to), end);
            if (from < 0)
                s->anchor = s->caret;
            backendWindowChanged(hwnd);
            return 0;
        }
        case EM_REPLACESEL:
            if (replaceSelection(*s, normalized(reinterpret_cast<const char*>(lParam), multiline)))
                userChanged(hwnd, *s);
            return 0;
        case EM_SETEVENTMASK: {
            const DWORD old = s->eventMask;
            s->eventMask = static_cast<DWORD>(lParam);
            return old;
        }
        case EM_GETEVENTMASK: return s->eventMask;
        case EM_SETBKGNDCOLOR: {
            const COLORREF old = s->background;
            // A nonzero wParam sets white, otherwise lParam is the colour; the old colour is
            // returned.
            s->background = wParam ? RGB(255, 255, 255) : static_cast<COLORREF>(lParam);
            backendWindowChanged(hwnd);
            return old;
        }
        case EM_LIMITTEXT:
        case EM_EXLIMITTEXT:
            s->limit = msg == EM_EXLIMITTEXT ? static_cast<size_t>(lParam) : static_cast<size_t>(wParam);
            // A zero request is replaced by 32767 for EM_EXLIMITTEXT and 0x7FFFFFFE for
            // EM_LIMITTEXT; text already longer than the new limit is kept, and only later edits
            // are capped.
            if (s->limit == 0)
                s->limit = msg == EM_EXLIMITTEXT ? 32767 : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
        default: return controlDefault(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win32::detail
