// Window classes, the window tree, geometry, visibility, focus, painting and default processing.
#include "platform/win32/AsciiCase.h"
#include "platform/win32/detail.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win32::detail {

namespace {

// newHandleValue steps this by 4 before returning it, so the first handle is 0x1004. resetWindows
// does not rewind it, so a handle value is not given out twice.
uintptr_t g_nextHandle = 0x1000;
std::map<HWND, std::unique_ptr<Window>> g_windows;
// WindowFromPoint walks this list backwards as the stacking order, and resetWindows repeatedly
// takes its front.
std::vector<HWND> g_order;  // creation order of the live windows
// Keyed by the ASCII-lowered class name, so class lookups ignore case.
std::map<std::string, WindowClass> g_classes;
HWND g_focus = nullptr;
Backend* g_backend = nullptr;
// Counts top-level windows placed by CW_USEDEFAULT, to cascade them.
int g_defaultPlacement = 0;

// Metrics of the classic look; the backend draws its own frames, so these only shape client areas.
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
constexpr int kSizingFrame = 4;
constexpr int kFixedFrame = 3;
constexpr int kScrollBar = 16;

}  // namespace

uintptr_t newHandleValue() {
    g_nextHandle += 4;
    return g_nextHandle;
}

Window* window(HWND hwnd) {
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second.get();
}

std::vector<HWND> allWindows() {
    return g_order;
}

const WindowClass* findClass(const std::string& name) {
    registerBuiltInClasses();
    auto it = g_classes.find(AsciiCase::lower(name));
    return it == g_classes.end() ? nullptr : &it->second;
}

void registerSystemClass(const std::string& name, WNDPROC proc, UINT style) {
    WindowClass c;
    c.name = name;
    c.proc = proc;
    c.style = style;
    c.system = true;
    g_classes[AsciiCase::lower(name)] = c;
}

// Sums the non-client width on each side. Only one frame kind counts: a thick frame wins over a
// dialog frame, and that wins over a border. Example: WS_CAPTION alone sets both WS_BORDER and
// WS_DLGFRAME, so each side gets 3 and the top gets 3+19=22.
RECT frameInsets(const Window& w) {
    RECT r{0, 0, 0, 0};
    auto all = [&r](int n) {
        r.left += n;
        r.top += n;
        r.right += n;
        r.bottom += n;
    };
    const bool child = (w.style & WS_CHILD) != 0;
    if (w.style & WS_THICKFRAME)
        all(kSizingFrame);
    else if (w.style & WS_DLGFRAME)
        all(kFixedFrame);
    else if (w.style & WS_BORDER)
        all(1);
    // WS_CAPTION is two bits, and a caption bar is added only when both are set.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        r.top += kCaption;
    // Only a top-level window's menu adds a menu bar; for a child window the menu argument became
    // its id and menu stays null.
    if (!child && w.menu)
        r.top += kMenuBar;
    if (w.exStyle & WS_EX_CLIENTEDGE)
        all(2);
    if (w.exStyle & WS_EX_STATICEDGE)
        all(1);
    if (w.style & WS_VSCROLL)
        r.right += kScrollBar;
    if (w.style & WS_HSCROLL)
        r.bottom += kScrollBar;
    return r;
}

// Clamped at zero. Example: a 100-wide window with a thick frame and a vertical scroll bar has
// 100-4-4-16 = 76 client pixels.
int clientWidth(const Window& w) {
    const RECT in = frameInsets(w);
    return std::max<LONG>(0, (w.rect.right - w.rect.left) - in.left - in.right);
}

int clientHeight(const Window& w) {
    const RECT in = frameInsets(w);
    return std::max<LONG>(0, (w.rect.bottom - w.rect.top) - in.top - in.bottom);
}

// A child's rect is in its parent's client coordinates and a top-level rect is in screen
// coordinates. The recursion adds each parent's client origin up to the top. Example: a child at
// (10,10) in a top-level at (40,40) with insets (4,42) has its client origin at (54,92) plus its
// own insets.
POINT clientOrigin(const Window& w) {
    const RECT in = frameInsets(w);
    POINT p{w.rect.left + in.left, w.rect.top + in.top};
    if (Window* parent = window(w.parent)) {
        const POINT o = clientOrigin(*parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

// Copies at most size-1 bytes and always terminates. Returns the bytes copied without the
// terminator, so "Hello" into a buffer of size 3 gives "He" and 2.
LRESULT copyText(const std::string& text, WPARAM size, LPARAM buffer) {
    if (!buffer || size == 0)
        return 0;
    const size_t n = std::min<size_t>(size - 1, text.size());
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return static_cast<LRESULT>(n);
}

// A fixed 6 pixels per byte of text.
int textWidth(const std::string& text) {
    return static_cast<int>(text.size()) * 6;
}

// The low word of wParam is the control id and the high word the code. A window without a parent
// sends nothing.
void notifyCommand(HWND control, WORD code) {
    Window* w = window(control);
    if (!w || !w->parent)
        return;
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT notifyParent(HWND control, UINT code) {
    Window* w = window(control);
    if (!w || !w->parent)
        return 0;
    // hdr lives on this stack frame, so the parent may use the pointer only during the send.
    NMHDR hdr{control, w->id, code};
    return SendMessageA(w->parent, WM_NOTIFY, w->id, reinterpret_cast<LPARAM>(&hdr));
}

// Stores the font for WM_GETFONT, and invalidates the control when the low word of lParam asks for
// a redraw. Every other message goes to DefWindowProcA.
LRESULT controlDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (w && msg == WM_SETFONT) {
        w->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    if (w && msg == WM_GETFONT)
        return reinterpret_cast<LRESULT>(w->font);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each backend hook does nothing while no backend is set.
void backendWindowCreated(HWND hwnd) {
    if (g_backend)
        g_backend->windowCreated(hwnd);
}
void backendWindowDestroyed(HWND hwnd) {
    if (g_backend)
        g_backend->windowDestroyed(hwnd);
}
void backendWindowChanged(HWND hwnd) {
    if (g_backend)
        g_backend->windowChanged(hwnd);
}
void backendMenuChanged() {
    if (g_backend)
        g_backend->menusChanged();
}
void backendFocusChanged(HWND hwnd) {
    if (g_backend)
        g_backend->focusChanged(hwnd);
}
void backendPump(bool wait) {
    if (g_backend)
        g_backend->pump(wait);
}
void backendCopyText(const std::string& text) {
    if (g_backend)
        g_backend->copyText(text);
}
std::string& clipboard() {
    static std::string text;
    return text;
}
// Without a backend this returns false, and pasteFromClipboard then posts UM_CLIPBOARD_TEXT
// itself.
bool backendPasteInto(HWND hwnd) {
    return g_backend && g_backend->pasteInto(hwnd);
}
void backendPumpFor(DWORD milliseconds) {
    if (g_backend)
        g_backend->pumpFor(milliseconds);
}
bool hasBackend() {
    return g_backend != nullptr;
}

namespace {

// A window counts as its own descendant here; IsChild excludes that case.
bool isDescendant(HWND ancestor, HWND hwnd) {
    for (Window* w = window(hwnd); w; w = window(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

// Sends WM_DESTROY to a window and then to its children, parents first.
void sendDestroy(HWND hwnd) {
    // The window is looked up again after WM_DESTROY because its handler may already have removed
    // it. The children are iterated from a copy because handlers may change the list.
    Window* w = window(hwnd);
    if (!w)
        return;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    w = window(hwnd);
    if (!w)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        sendDestroy(child);
}

// Unlinks the window from its parent, drops the focus, DC and queued messages, and tells the
// backend, all before the map erase frees the Window object.
void removeWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return;
    if (Window* parent = window(w->parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
    if (g_focus == hwnd)
        g_focus = nullptr;
    forgetWindowDc(hwnd);
    forgetWindowMessages(hwnd);
    backendWindowDestroyed(hwnd);
    g_order.erase(std::remove(g_order.begin(), g_order.end(), hwnd), g_order.end());
    g_windows.erase(hwnd);
}

// Sends WM_NCDESTROY to the innermost windows first, then frees each window.
void sendNcDestroy(HWND hwnd) {
    // Children are torn down before their parent, so a WM_NCDESTROY handler never sees a freed
    // parent. A top-level window's menu is destroyed with it.
    Window* w = window(hwnd);
    if (!w)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        sendNcDestroy(child);
    if (!window(hwnd))
        return;
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    if (Window* gone = window(hwnd)) {
        if (gone->menu && !(gone->style & WS_CHILD))
            DestroyMenu(gone->menu);
    }
    removeWindow(hwnd);
}

// The y and height arguments are ignored when x or width is CW_USEDEFAULT. Top-level windows
// cascade by 24 pixels and wrap after eight: the third gets (88,88), the ninth (40,40). Children
// default to the origin with zero size.
void defaultPlacement(Window& w, int x, int y, int width, int height) {
    const bool child = (w.style & WS_CHILD) != 0;
    if (x == CW_USEDEFAULT) {
        if (child) {
            x = y = 0;
        } else {
            x = y = 40 + 24 * (g_defaultPlacement++ % 8);
        }
    }
    if (width == CW_USEDEFAULT) {
        if (child) {
            width = height = 0;
        } else {
            width = 640;
            height = 480;
        }
    }
    w.rect = RECT{x, y, x + width, y + height};
}

// The pointer and keyboard go to visible, enabled windows only.
bool shown(const Window& w) {
    // IsWindowVisible requires WS_VISIBLE on the window and on every parent.
    return IsWindowVisible(w.handle) != FALSE;
}

}  // namespace

// The guard caps the loop at 1000 rounds. Each round destroys the root of the oldest live window.
// Afterwards only classes marked system remain registered.
void resetWindows() {
    // Top-level windows first (they take their children and owned windows with them).
    for (int guard = 0; guard < 1000 && !g_order.empty(); ++guard) {
        HWND first = g_order.front();
        Window* w = window(first);
        HWND root = first;
        while (w && w->parent) {
            root = w->parent;
            w = window(root);
        }
        // If the window still exists after DestroyWindow, removeWindow unlinks it without sending
        // any more messages.
        DestroyWindow(root);
        if (window(root))
            removeWindow(root);  // a window whose procedure refused to go
    }
    g_focus = nullptr;
    for (auto it = g_classes.begin(); it != g_classes.end();) {
        if (!it->second.system)
            it = g_classes.erase(it);
        else
            ++it;
    }
}

// Sends neither WM_KILLFOCUS nor WM_SETFOCUS, and does not tell the backend.
void setFocusSilently(HWND hwnd) {
    g_focus = hwnd;
}

}  // namespace win32::detail

using namespace win32::detail;

namespace win32 {
void setBackend(Backend* backend) {
    g_backend = backend;
}
Backend* backend() {
    return g_backend;
}
std::vector<HWND> allWindowHandles() {
    return allWindows();
}
}  // namespace win32

// ---- Classes -----------------------------------------------------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    registerBuiltInClasses();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The name is checked against every registered class, built-in ones included, ignoring case.
    const std::string key = AsciiCase::lower(wc->lpszClassName);
    if (g_classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.iconSmall = wc->hIconSm;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    c.menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
    g_classes[key] = c;
    // Atoms count up from 0xC001, one per successful registration. They are not stored with the
    // class, and unregistering frees none.
    static ATOM atoms = 0xC000;
    return ++atoms;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (!className)
        return FALSE;
    auto it = g_classes.find(AsciiCase::lower(className));
    if (it == g_classes.end() || it->second.system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class that still has windows cannot be unregistered. Windows already being destroyed do
    // not count, so a procedure can unregister its class during WM_DESTROY.
    for (auto& [h, w] : g_windows) {
        if (AsciiCase::lower(w->className) == it->first && !w->destroying) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    g_classes.erase(it);
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* wc) {
    const WindowClass* c = className ? findClass(className) : nullptr;
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = WNDCLASSEXA{};
    wc->cbSize = sizeof(WNDCLASSEXA);
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hIconSm = c->iconSmall;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // Points into the stored class, so it stays valid only until the class is unregistered. The
    // menu name is not copied back.
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

// ---- Creation and destruction ------------------------------------------------------------------------

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // Checks run in order: the class, then the parent handle, then a child without a parent. Each
    // failure sets its own error and creates nothing.
    const WindowClass* cls = className ? findClass(className) : nullptr;
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (parent && !window(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    HWND hwnd = newHandle<HWND>();
    w->handle = hwnd;
    w->className = cls->name;
    w->classStyle = cls->style;
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    w->instance = instance;
    if (child) {
        w->parent = parent;
        // For a child the menu argument carries its control id.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        // A top-level window is owned by the top-level window of the handle it was given.
        HWND owner = parent;
        // The owner is the root of the parent chain: passing a grandchild of window T makes T the
        // owner. An unknown or null handle is kept as it is.
        while (Window* o = window(owner)) {
            if (!o->parent)
                break;
            owner = o->parent;
        }
        w->owner = owner;
        w->menu = menu;
    }
    w->iconBig = cls->icon;
    w->iconSmall = cls->iconSmall ? cls->iconSmall : cls->icon;
    defaultPlacement(*w, x, y, width, height);
    Window* raw = w.get();
    // The window is in the map and the order list, and is linked to its parent, before
    // WM_NCCREATE, so handlers can already use the handle.
    g_windows[hwnd] = std::move(w);
    g_order.push_back(hwnd);
    if (child)
        window(parent)->children.push_back(hwnd);
    backendWindowCreated(hwnd);

    CREATESTRUCTA cs{param,
                     instance,
                     menu,
                     parent,
                     static_cast<int>(raw->rect.bottom - raw->rect.top),
                     static_cast<int>(raw->rect.right - raw->rect.left),
                     static_cast<int>(raw->rect.top),
                     static_cast<int>(raw->rect.left),
                     static_cast<LONG>(style),
                     windowName,
                     className,
                     exStyle};
    // A window refused in WM_NCCREATE gets only WM_NCDESTROY, not WM_DESTROY, because its creation
    // never finished.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        sendNcDestroy(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Each send can destroy the window, so it is looked up again after every message and creation
    // reports null.
    if (!window(hwnd))
        return nullptr;
    // -1 from WM_CREATE goes through the full DestroyWindow, so the procedure gets WM_DESTROY and
    // then WM_NCDESTROY.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    raw = window(hwnd);
    if (!raw)
        return nullptr;
    // Sends the first WM_SIZE and WM_MOVE with the placed geometry, in that order.
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth(*raw), clientHeight(*raw)));
    if ((raw = window(hwnd)) == nullptr)
        return nullptr;
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(raw->rect.left, raw->rect.top));
    if ((raw = window(hwnd)) == nullptr)
        return nullptr;
    if (raw->style & WS_VISIBLE) {
        // Marking the window unpainted lets an empty queue hand out WM_PAINT for it.
        raw->needsPaint = raw->needsErase = true;
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // A new visible top-level window becomes the active one and takes the keyboard focus.
        if (!child && window(hwnd))
            SetFocus(hwnd);
    }
    backendWindowChanged(hwnd);
    return window(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A call made during this window's own destruction returns TRUE at once, so re-entry does
    // nothing.
    if (w->destroying)
        return TRUE;
    // Owned top-level windows go first, completely.
    for (HWND other : allWindows()) {
        Window* o = window(other);
        if (o && o->owner == hwnd && !o->destroying)
            DestroyWindow(other);
    }
    w = window(hwnd);
    if (!w)
        return TRUE;
    const HWND owner = w->owner;
    const bool hadFocus = g_focus && isDescendant(hwnd, g_focus);
    // Collects the subtree breadth-first and marks all of it destroying before any message goes
    // out. SetFocus then refuses these windows, and UnregisterClassA ignores them.
    std::vector<HWND> subtree{hwnd};
    for (size_t i = 0; i < subtree.size(); ++i)
        if (Window* s = window(subtree[i]))
            for (HWND c : s->children)
                subtree.push_back(c);
    for (HWND s : subtree)
        if (Window* sw = window(s))
            sw->destroying = true;
    // The focus is dropped before WM_DESTROY, with a null wParam in WM_KILLFOCUS, so no window
    // being destroyed still holds it.
    if (hadFocus) {
        HWND lost = g_focus;
        g_focus = nullptr;
        SendMessageA(lost, WM_KILLFOCUS, 0, 0);
        backendFocusChanged(nullptr);
    }
    sendDestroy(hwnd);
    sendNcDestroy(hwnd);
    // Closing an owned window hands the focus back to its owner, as activation would.
    if (hadFocus && owner && window(owner) && !window(owner)->destroying)
        SetFocus(owner);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return window(hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return nullptr;
    // For a top-level window this returns the owner, so the result is null only for an unowned
    // top-level window.
    return w->parent ? w->parent : w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = window(hwnd);
    if (!w)
        return nullptr;
    // GA_PARENT gives the parent itself, which is null for a top-level window. GA_ROOTOWNER goes
    // on through owners after reaching the root. Any other flag acts as GA_ROOT.
    if (flags == GA_PARENT)
        return w->parent;
    while (w->parent && window(w->parent))
        w = window(w->parent);
    if (flags == GA_ROOTOWNER)
        while (w->owner && window(w->owner))
            w = window(w->owner);
    return w->handle;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    return hwnd != parent && isDescendant(parent, hwnd) ? TRUE : FALSE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = window(hwnd);
    if (!w || size <= 0)
        return 0;
    return static_cast<int>(
        copyText(w->className, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// ---- Long values and properties -------------------------------------------------------------------

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_USERDATA: return w->userData;
        case GWLP_ID: return static_cast<LONG_PTR>(w->id);
        case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
        default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The old value is read first. GWL_HINSTANCE and GWL_HWNDPARENT can be read but not set, and
    // setting them fails with ERROR_INVALID_INDEX.
    const LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
        case GWL_STYLE:
            // The visibility bit is only changed through ShowWindow.
            w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
            break;
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
        case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWLP_USERDATA: w->userData = value; break;
        case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
        default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    // The backend hears only of style changes; the other fields do not affect what it draws.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        backendWindowChanged(hwnd);
    return old;
}

LONG GetWindowLongA(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    // Styles are stored unsigned; keep the bit pattern.
    const LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE)
                           ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                           : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, v));
}

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE value) {
    Window* w = window(hwnd);
    if (!w || !name)
        return FALSE;
    w->props[name] = value;
    return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = window(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = window(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end())
        return nullptr;
    HANDLE v = it->second;
    w->props.erase(it);
    return v;
}

// ---- Text --------------------------------------------------------------------------------------------

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!window(hwnd))
        return FALSE;
    // Goes through WM_SETTEXT so the window's procedure sees the change; a null text is stored as
    // empty.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!window(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!window(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Geometry ----------------------------------------------------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    Window* w = window(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Fields the flags leave unchanged hold the current values, so WM_WINDOWPOSCHANGING shows the
    // final geometry. The handler may edit pos, and its edits are applied. The insert-after handle
    // is ignored, so the z-order never changes.
    WINDOWPOS pos{hwnd, nullptr, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = window(hwnd)))
        return FALSE;
    const int oldCw = clientWidth(*w), oldCh = clientHeight(*w);
    const RECT old = w->rect;
    // A negative size is stored as zero.
    w->rect = RECT{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!(w = window(hwnd)))
        return TRUE;
    backendWindowChanged(hwnd);
    const bool moved = old.left != w->rect.left || old.top != w->rect.top;
    const int cw = clientWidth(*w), ch = clientHeight(*w);
    // WM_SIZE goes out only when the client size changed, and then the window needs a repaint.
    // WM_MOVE goes out only when the top-left corner moved.
    if (cw != oldCw || ch != oldCh) {
        w->needsPaint = w->needsErase = true;
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
    }
    if (moved && (w = window(hwnd)))
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // SetWindowPos already sends WM_SIZE and WM_MOVE; repaint adds only the invalidation.
    if (!SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER))
        return FALSE;
    if (repaint)
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = window(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, clientWidth(*w), clientHeight(*w)};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = window(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT o{0, 0};
    // A child's rect is relative to its parent's client area, so the parent's client origin turns
    // it into screen coordinates.
    if (Window* parent = window(w->parent))
        o = clientOrigin(*parent);
    *rect = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = window(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT o = clientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = window(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT o = clientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) {
    Window* w = window(parent);
    if (!w)
        return nullptr;
    // p is in the parent's client coordinates. A point outside that area gives null, and a point
    // inside but on no child gives the parent.
    if (p.x < 0 || p.y < 0 || p.x >= clientWidth(*w) || p.y >= clientHeight(*w))
        return nullptr;
    // Later siblings lie on top.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = window(*it);
        // Only the child's own WS_VISIBLE flag is checked, and disabled children are hit too. Only
        // direct children are searched.
        if (c && (c->style & WS_VISIBLE) && p.x >= c->rect.left && p.x < c->rect.right &&
            p.y >= c->rect.top && p.y < c->rect.bottom)
            return c->handle;
    }
    return parent;
}

// Hidden top-level windows are skipped, the hit one is entered, and each step goes down through
// ChildWindowFromPoint to the deepest child under the point.
HWND WindowFromPoint(POINT screen) {
    // The top-level window created last lies on top.
    const std::vector<HWND> order = g_order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = window(*it);
        if (!w || w->parent || !shown(*w))
            continue;
        RECT r;
        GetWindowRect(w->handle, &r);
        if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
            continue;
        HWND hit = w->handle;
        for (;;) {
            POINT c = screen;
            ScreenToClient(hit, &c);
            HWND next = ChildWindowFromPoint(hit, c);
            // The loop stops when the point lies on no deeper child.
            if (!next || next == hit)
                return hit;
            hit = next;
        }
    }
    return nullptr;
}

int GetSystemMetrics(int index) {
    switch (index) {
        // A fixed 1280x1024 screen. Frame metrics match those used by frameInsets, and any
        // unlisted index gives 0.
        case SM_CXSCREEN: return 1280;
        case SM_CYSCREEN: return 1024;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return kScrollBar;
        case SM_CYCAPTION: return kCaption;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return kFixedFrame;
        case SM_CXFRAME:
        case SM_CYFRAME: return kSizingFrame;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CYMENU: return kMenuBar;
        case SM_CXICON:
        case SM_CYICON: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        default: return 0;
    }
}

// ---- Visibility, enabling, focus ---------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    const bool was = (w->style & WS_VISIBLE) != 0;
    // Every command but SW_HIDE shows. The result is the previous visibility, and a call that
    // changes nothing sends no message.
    const bool show = command != SW_HIDE;
    if (was == show)
        return was ? TRUE : FALSE;
    // WM_SHOWWINDOW arrives before the style changes, so the handler still sees the old
    // visibility.
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = window(hwnd)))
        return was ? TRUE : FALSE;
    if (show) {
        w->style |= WS_VISIBLE;
        w->needsPaint = w->needsErase = true;
    } else {
        w->style &= ~WS_VISIBLE;
        if (g_focus && isDescendant(hwnd, g_focus)) {
            // A hidden window cannot keep the focus: it goes to the nearest visible ancestor.
            SetFocus(w->parent ? w->parent : w->owner);
            // The focus window's handlers may have destroyed this window on losing the focus.
            if (!(w = window(hwnd)))
                return was ? TRUE : FALSE;
        }
    }
    // Showing or hiding a child leaves a mark on its parent's area, so the parent is repainted
    // too.
    if (Window* parent = window(w->parent))
        parent->needsPaint = parent->needsErase = true;
    backendWindowChanged(hwnd);
    // A top-level window takes the focus whenever it is shown.
    if (show && !w->parent)
        SetFocus(hwnd);
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    // Walks parents only; an owner's visibility does not matter.
    for (Window* w = window(hwnd); w; w = window(w->parent))
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return window(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // Returns whether the window was disabled before. WM_ENABLE is sent even when nothing changed.
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    SendMessageA(hwnd, WM_ENABLE, enable, 0);
    backendWindowChanged(hwnd);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = window(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    const HWND old = g_focus;
    if (hwnd && !window(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Focusing the current window again sends nothing. A window being destroyed is refused with
    // null and no error set.
    if (hwnd == old)
        return old;
    if (hwnd && window(hwnd)->destroying)
        return nullptr;
    // The focus changes before any message goes out, so a WM_KILLFOCUS handler already sees the
    // new window from GetFocus. The null case clears the focus and sends only WM_KILLFOCUS.
    g_focus = hwnd;
    backendFocusChanged(hwnd);
    if (old && window(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The receiver's handlers may move the focus on; the WM_SETFOCUS goes to the window that got it.
    if (hwnd && g_focus == hwnd && window(hwnd))
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return g_focus;
}

// The active window is the root of the focus window, or null when nothing has the focus.
HWND GetActiveWindow() {
    return g_focus ? GetAncestor(g_focus, GA_ROOT) : nullptr;
}

// ---- Painting ----------------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // Painting is the program's own business: the backend is not told.
    w->needsPaint = true;
    if (erase)
        w->needsErase = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    w->needsPaint = w->needsErase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // A window with no client area never has a paint pending, so it never gets WM_PAINT from an
    // empty queue.
    const bool pending = w->needsPaint && clientWidth(*w) > 0 && clientHeight(*w) > 0;
    if (rect)
        *rect = pending ? RECT{0, 0, clientWidth(*w), clientHeight(*w)} : RECT{0, 0, 0, 0};
    return pending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return FALSE;
    // Paints at once through a direct send, bypassing the queue, and only when a paint is pending
    // and the window is visible.
    if (GetUpdateRect(hwnd, nullptr, FALSE) && IsWindowVisible(hwnd))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = window(hwnd);
    if (!w || !ps)
        return nullptr;
    std::memset(ps, 0, sizeof *ps);
    const bool erase = w->needsErase;
    ps->rcPaint = RECT{0, 0, clientWidth(*w), clientHeight(*w)};
    // The flags are cleared before WM_ERASEBKGND, so invalidating from that handler schedules
    // another paint. fErase is TRUE when the handler returned zero, meaning it did not erase.
    w->needsPaint = w->needsErase = false;
    if (erase)
        ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, 0, 0) ? FALSE : TRUE;
    ps->hdc = GetDC(hwnd);
    return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) {
    return TRUE;
}

// ---- Default processing ------------------------------------------------------------------------------

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w)
        return 0;
    switch (msg) {
        // DefWindowProcA accepts creation, closes through DestroyWindow, and keeps text and icons
        // in the Window record. Unhandled messages return 0.
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before it is compared.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            backendWindowChanged(hwnd);
            return TRUE;
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        case WM_GETTEXT: return copyText(w->text, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->iconSmall : w->iconBig);
        case WM_SETICON: {
            HICON& slot = wParam == ICON_SMALL ? w->iconSmall : w->iconBig;
            HICON old = slot;
            slot = reinterpret_cast<HICON>(lParam);
            backendWindowChanged(hwnd);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_MOUSEWHEEL:
        // Wheel messages climb to the parent until one procedure handles them; a top-level window
        // returns 0.
        case WM_MOUSEHWHEEL: return w->parent ? SendMessageA(w->parent, msg, wParam, lParam) : 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the top-level window to close, as its close box does.
            if (wParam == VK_F4 && (lParam & (1L << 29)))
                SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        // Every control colour message gets the white stock brush.
        case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        default: return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A window without a procedure answers every message with 0.
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
