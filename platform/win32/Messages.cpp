// The message queue: sending, posting, retrieving, translating and dispatching, and user input.
#include "platform/win32/detail.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

using namespace win32::detail;

namespace {

// A queued message and the key whose state changes when the message is taken from the queue.
struct Queued {
    MSG msg{};
    int vk = 0;
    bool down = false;
    // A key pressed on the user's layout: the characters it typed (UTF-8).
    bool hasText = false;
    std::string text;
    // The user's keys go to the window that has the focus when the program takes them: a click
    // into a box sent just before them has given the box the focus by then.
    bool toFocus = false;
};

std::deque<Queued> g_queue;
bool g_quit = false;
int g_quitCode = 0;
DWORD g_lastMessageTime = 0;
// The key message taken last, for TranslateMessage to find the text the user's layout gave it.
Queued g_lastKey;
POINT g_cursor{0, 0};

// Double clicks: the last button press.
struct LastPress {
    HWND hwnd = nullptr;
    int button = 0;
    DWORD time = 0;
    POINT at{0, 0};
} g_lastPress;
constexpr DWORD kDoubleClickMs = 500;

bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd)
            return false;
    } else if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) {
        return false;
    }
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

void take(const Queued& q) {
    g_lastMessageTime = q.msg.time;
    if (q.vk)
        g_lastKey = q;
    if (q.vk) {
        setSnapshotKey(q.vk, q.down);
        if (q.down && q.vk == VK_CAPITAL)
            toggleSnapshotKey(VK_CAPITAL);
    }
}

Queued& post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int vk = 0, bool down = false) {
    Queued q;
    q.msg = MSG{hwnd, msg, wParam, lParam, timeGetTime(), g_cursor};
    q.vk = vk;
    q.down = down;
    g_queue.push_back(q);
    return g_queue.back();
}

bool sameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

// The code points of UTF-8 text; a broken sequence counts as its bytes.
std::vector<unsigned> codePoints(const std::string& text) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int more = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        unsigned c = more ? b & (0x3F >> more) : b;
        int n = 0;
        while (n < more && i + 1 + n < text.size() &&
               (static_cast<unsigned char>(text[i + 1 + n]) & 0xC0) == 0x80)
            c = (c << 6) | (static_cast<unsigned char>(text[i + 1 + n++]) & 0x3F);
        if (n < more)
            c = b, n = 0;
        out.push_back(c);
        i += 1 + n;
    }
    return out;
}

// A visible window that still has to be painted, for the WM_PAINT that an empty queue produces.
HWND windowToPaint(HWND filter) {
    for (HWND h : allWindows()) {
        if (filter && filter != reinterpret_cast<HWND>(-1) && h != filter && !IsChild(filter, h))
            continue;
        if (GetUpdateRect(h, nullptr, FALSE) && IsWindowVisible(h))
            return h;
    }
    return nullptr;
}

WPARAM mouseFlags() {
    WPARAM f = 0;
    if (liveKeyDown(VK_LBUTTON))
        f |= MK_LBUTTON;
    if (liveKeyDown(VK_RBUTTON))
        f |= MK_RBUTTON;
    if (liveKeyDown(VK_MBUTTON))
        f |= MK_MBUTTON;
    if (liveKeyDown(VK_SHIFT))
        f |= MK_SHIFT;
    if (liveKeyDown(VK_CONTROL))
        f |= MK_CONTROL;
    return f;
}

}  // namespace

namespace win32::detail {

void forgetWindowMessages(HWND hwnd) {
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(),
                                 [hwnd](const Queued& q) { return q.msg.hwnd == hwnd; }),
                  g_queue.end());
}

void resetMessages() {
    g_queue.clear();
    g_quit = false;
    g_quitCode = 0;
    g_lastKey = Queued{};
    g_lastPress = LastPress{};
}

}  // namespace win32::detail

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !window(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    post(hwnd, msg, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_quit = true;
    g_quitCode = exitCode;
}

namespace {
// PeekMessageA without handing the backend a turn first.
BOOL findMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (it->toFocus && GetFocus())
            it->msg.hwnd = GetFocus();
        if (!matches(it->msg, hwnd, lo, hi))
            continue;
        if (msg)
            *msg = it->msg;
        if (remove & PM_REMOVE) {
            const Queued q = *it;
            g_queue.erase(it);
            take(q);
        }
        return TRUE;
    }
    if (g_quit && (hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1)) &&
        ((lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
        if (msg)
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, timeGetTime(), g_cursor};
        if (remove & PM_REMOVE)
            g_quit = false;
        return TRUE;
    }
    if ((lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi)) {
        if (HWND paint = windowToPaint(hwnd)) {
            // WM_PAINT stays pending until the window is painted; it is never removed from a queue.
            if (msg)
                *msg = MSG{paint, WM_PAINT, 0, 0, timeGetTime(), g_cursor};
            return TRUE;
        }
    }
    return FALSE;
}
}  // namespace

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
    backendPump(false);
    return findMessage(msg, hwnd, lo, hi, remove);
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
    for (;;) {
        if (PeekMessageA(msg, hwnd, lo, hi, PM_REMOVE))
            return msg && msg->message == WM_QUIT ? FALSE : TRUE;
        if (!hasBackend()) {
            // Nothing can ever arrive: report an error rather than block forever.
            SetLastError(ERROR_NOT_SUPPORTED);
            return -1;
        }
        backendPump(true);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
    if (count != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return WAIT_FAILED;
    }
    // The backend's turn is the wait itself, which returns as soon as it has handled an event.
    if (findMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE))
        return WAIT_OBJECT_0;
    if (!hasBackend()) {
        if (milliseconds == INFINITE) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return WAIT_FAILED;
        }
        Sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    if (milliseconds == INFINITE)
        backendPump(true);
    else
        backendPumpFor(milliseconds);
    return findMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    if (g_lastKey.hasText && sameMessage(g_lastKey.msg, *msg)) {
        // The characters come next, in order, before any later input.
        const std::vector<unsigned> chars = codePoints(g_lastKey.text);
        for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
            Queued q;
            q.msg = MSG{msg->hwnd, charMsg, *it, msg->lParam, msg->time, msg->pt};
            g_queue.push_front(q);
        }
        return chars.empty() ? FALSE : TRUE;
    }
    BYTE state[256];
    GetKeyboardState(state);
    WORD ch = 0;
    if (ToAscii(static_cast<UINT>(msg->wParam), 0, state, &ch, 0) != 1)
        return FALSE;
    // The character is taken next, before any later input.
    Queued q;
    q.msg = MSG{msg->hwnd, charMsg, ch, msg->lParam, msg->time, msg->pt};
    g_queue.push_front(q);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd || !IsWindow(msg->hwnd))
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL IsDialogMessageA(HWND, MSG*) {
    return FALSE;
}

DWORD GetMessageTime() {
    return g_lastMessageTime;
}

// ---- User input --------------------------------------------------------------------------------------

namespace win32 {

void mouseMove(HWND target, int x, int y) {
    if (!IsWindow(target))
        return;
    POINT p{x, y};
    ClientToScreen(target, &p);
    g_cursor = p;
    post(target, WM_MOUSEMOVE, mouseFlags(), MAKELPARAM(x, y));
}

void mouseLeave(HWND target) {
    if (IsWindow(target))
        post(target, WM_MOUSELEAVE, 0, 0);
}

void mouseButton(HWND target, int x, int y, int button, bool down) {
    mouseButton(target, x, y, button, down, timeGetTime());
}

void mouseButton(HWND target, int x, int y, int button, bool down, DWORD stamp) {
    if (!IsWindow(target))
        return;
    UINT msg = 0;
    switch (button) {
        case VK_LBUTTON: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case VK_RBUTTON: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case VK_MBUTTON: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
    }
    POINT p{x, y};
    ClientToScreen(target, &p);
    g_cursor = p;
    setLiveKey(button, down);
    if (down) {
        // A quick second press on the same spot of a window whose class asks for it is a double click.
        Window* w = window(target);
        const bool dbl = w && (w->classStyle & CS_DBLCLKS) && g_lastPress.hwnd == target &&
                         g_lastPress.button == button && stamp - g_lastPress.time <= kDoubleClickMs &&
                         std::abs(g_lastPress.at.x - p.x) <= 2 && std::abs(g_lastPress.at.y - p.y) <= 2;
        if (dbl) {
            msg += 2;  // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN and WM_xBUTTONUP
            g_lastPress = LastPress{};
        } else {
            g_lastPress = LastPress{target, button, stamp, p};
        }
        // Pressing in another top-level window activates it.
        const HWND root = GetAncestor(target, GA_ROOT);
        if (!GetFocus() || GetAncestor(GetFocus(), GA_ROOT) != root)
            SetFocus(root);
    }
    post(target, msg, mouseFlags(), MAKELPARAM(x, y), button, down);
}

void mouseWheel(HWND target, int x, int y, int delta, bool sideways) {
    if (!IsWindow(target))
        return;
    POINT p{x, y};
    ClientToScreen(target, &p);
    g_cursor = p;
    // The wheel's position is on the screen, its flags in the low word and the turn in the high.
    post(target, sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, MAKEWPARAM(mouseFlags(), delta),
         MAKELPARAM(p.x, p.y));
}

void key(int vk, bool down) {
    key(vk, down, std::string());
}

void key(int vk, bool down, const std::string& text) {
    setLiveKey(vk, down);
    const HWND target = GetFocus();
    const bool alt = liveKeyDown(VK_MENU);
    const bool sys = alt || vk == VK_F10 || vk == VK_MENU;
    const UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1 | (static_cast<LPARAM>(vk & 0xFF) << 16);
    if (alt)
        lParam |= 1L << 29;
    if (!down)
        lParam |= (1L << 30) | (1L << 31);
    if (target) {
        Queued& q = post(target, msg, static_cast<WPARAM>(vk), lParam, vk, down);
        q.toFocus = true;
        q.hasText = down && !text.empty();
        if (q.hasText)
            q.text = text;
    } else {
        // No focus window: the state still changes when the input is processed.
        Queued q;
        q.vk = vk;
        q.down = down;
        take(q);
    }
}

void typeText(const std::string& text) {
    for (char c : text) {
        int vk = 0;
        bool shift = false;
        detail::keyForChar(c, vk, shift);
        if (!vk)
            continue;
        if (shift)
            key(VK_SHIFT, true);
        key(vk, true);
        key(vk, false);
        if (shift)
            key(VK_SHIFT, false);
    }
}

void copyToClipboard(const std::string& text) {
    detail::clipboard() = text;
    detail::backendCopyText(text);
}

void pasteFromClipboard(HWND target) {
    if (!detail::backendPasteInto(target))
        PostMessageA(target, UM_CLIPBOARD_TEXT, 0, 0);
}

void clipboardArrived(HWND target, const std::string& text) {
    detail::clipboard() = text;
    PostMessageA(target, UM_CLIPBOARD_TEXT, 0, 0);
}

const std::string& clipboardText() {
    return detail::clipboard();
}

void clickCloseBox(HWND topLevel) {
    // Only top-level windows have a close box: a child window never gets a close from the user.
    if (IsWindow(topLevel) && !(GetWindowLongA(topLevel, GWL_STYLE) & WS_CHILD))
        post(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void resetWindowSystem() {
    detail::resetWindows();
    detail::resetMenus();
    detail::resetGdi();
    detail::resetMessages();
    releaseAllKeys();
}

}  // namespace win32
