/*
 * Gives each window its own window class, named from a process-wide counter, and creates the
 * native window with kitWndProc as its procedure and this object as its creation data; the class
 * is unregistered when the object goes. dispatch first offers each message to subscribed handlers,
 * then applies the kit's own handling. Destroying a window checks whether the program should quit,
 * and child messages are routed to the widget that sent them. The final non-client destroy
 * detaches the object and deletes it. forwardMessage finds menus and controls by scanning the
 * Application widget list, so a widget outside that list receives no forwarded message.
 */
#include "editor/ui/kit/WidgetWindow.h"

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetMenu.h"
#include "editor/ui/kit/xCeption.h"

#include <mutex>

namespace SmartWin {

namespace {

// The process-wide class-name counter and its lock.
unsigned nextClassNumber() {
    static std::mutex lock;
    static unsigned counter = 0;
    // The lock gives concurrent callers distinct numbers: the first three calls return 0, 1 and 2,
    // so the classes are SW_0, SW_1 and SW_2.
    std::lock_guard<std::mutex> guard(lock);
    return counter++;
}

CreationSettings windowDefaults(DWORD style) {
    CreationSettings s;
    s.style = style;
    s.icon = LoadIconA(nullptr, IDI_APPLICATION);
    // A system colour index plus one, cast to a brush, is the form a window class accepts; the +1
    // keeps index 0 from reading as no brush.
    s.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    s.cursor = LoadCursorA(nullptr, IDC_ARROW);
    return s;
}

}  // namespace

WidgetWindowBase::~WidgetWindowBase() {
    // An empty name means createWindow never ran. The system only unregisters a class once no
    // window of it is left.
    if (!className_.empty())
        UnregisterClassA(className_.c_str(), Application::instance().getAppHandle());
}

void WidgetWindowBase::createWindow(CreationSettings settings) {
    // A fresh class for each window lets each one carry the icon, cursor, background and menu name
    // from its own settings.
    className_ = "SW_" + std::to_string(nextClassNumber());
    settings.className = className_;
    const HINSTANCE instance = Application::instance().getAppHandle();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Widget::kitWndProc;
    wc.hInstance = instance;
    wc.hIcon = settings.icon;
    wc.hIconSm = settings.icon;
    wc.hCursor = settings.cursor;
    wc.hbrBackground = settings.background;
    wc.lpszMenuName = settings.menuName.empty() ? nullptr : settings.menuName.c_str();
    wc.lpszClassName = className_.c_str();
    if (!RegisterClassExA(&wc))
        throw xCeption("WidgetWindowBase.createWindow() SmartWinRegisterClass fizzled...");
    // The pointer is passed as the Widget* base, so it arrives as CREATESTRUCT's lpCreateParams in
    // the window procedure.
    Widget* self = this;
    // -1 stands for no menu and no child id; any other value is passed through as a menu handle or
    // a child id.
    const HMENU menuOrId = settings.menuOrId == -1 ? nullptr : reinterpret_cast<HMENU>(settings.menuOrId);
    HWND hwnd = CreateWindowExA(settings.extendedStyle, className_.c_str(), settings.caption.c_str(),
                                settings.style, settings.x, settings.y, settings.width, settings.height,
                                getParent() ? getParent()->handle() : nullptr, menuOrId, instance, self);
    if (!hwnd)
        throw xCeption("CreateWindowEx in Widget::create fizzled ...");
    attach(hwnd, (settings.style & WS_CHILD) != 0);
}

void WidgetWindowBase::createInvisibleWindow(CreationSettings settings) {
    // Only the visibility bit is cleared, so the window is created hidden and everything else is
    // as given.
    settings.style &= ~WS_VISIBLE;
    createWindow(std::move(settings));
}

void WidgetWindowBase::close(bool asynchronous) {
    // Posting returns at once and the close runs later from the message loop. Sending runs the
    // close handling before it returns, and by then the object may already be deleted.
    if (asynchronous)
        PostMessageA(handle(), WM_CLOSE, 0, 0);
    else
        SendMessageA(handle(), WM_CLOSE, 0, 0);
}

int WidgetWindowBase::showMessage(const std::string& text, const std::string& caption, UINT buttons,
                                  UINT icon) {
    // The button and icon flags are ORed together, for example MB_OKCANCEL with MB_ICONWARNING.
    // The box is modal to this window, and the id of the pressed button is returned.
    return MessageBoxA(handle(), text.c_str(), caption.c_str(), buttons | icon);
}

void WidgetWindowBase::setSmallIcon(int resourceId) {
    // The icon is loaded from the program's resources at the system's small-icon size; a failed
    // load sends a null icon.
    HANDLE icon = LoadImageA(Application::instance().getAppHandle(), MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    SendMessageA(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void WidgetWindowBase::setBigIcon(int resourceId) {
    HANDLE icon = LoadImageA(Application::instance().getAppHandle(), MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                             0, 0, LR_DEFAULTSIZE);
    SendMessageA(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

CreationSettings WidgetWindowBase::settingsFromCreate(LPARAM lParam) {
    CreationSettings s;
    // A null lParam leaves every field at its CreationSettings default.
    if (const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam)) {
        s.style = static_cast<DWORD>(cs->style);
        s.extendedStyle = cs->dwExStyle;
        s.x = cs->x;
        s.y = cs->y;
        s.width = cs->cx;
        s.height = cs->cy;
    }
    return s;
}

void WidgetWindowBase::applyQuitRule() {
    // The quit message is posted only when no other window in the list is a non-child. Destroying
    // a dialog while the main window remains therefore does nothing, while destroying the last
    // top-level window posts WM_QUIT.
    for (Widget* w : Application::instance().widgets()) {
        if (w == this)
            continue;
        auto* window = dynamic_cast<WidgetWindowBase*>(w);
        if (window && !window->isChild())
            return;
    }
    PostQuitMessage(0);
}

LRESULT WidgetWindowBase::dispatch(const Message& m) {
    // A handler's outcome ends the message only when it asks for no default processing; otherwise
    // the built-in cases below still run.
    if (std::optional<Outcome> outcome = fire(m)) {
        if (!outcome->defaultProcessing)
            return outcome->result;
    }
    switch (m.msg) {
        case WM_DESTROY: applyQuitRule(); return 0;
        // Default processing of WM_CLOSE destroys the window, which leads to WM_DESTROY and
        // WM_NCDESTROY here.
        case WM_CLOSE: return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_INITMENUPOPUP:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: return forwardMessage(m);
        case WM_NCDESTROY:
            // The detach runs while the object is still whole; after the delete, only the return
            // may follow.
            detachFromParent();
            // The heartbeat (the level view) outlives its window: the message loop deletes it.
            if (!dynamic_cast<HeartBeat*>(this))
                delete this;
            return 0;
        default: return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
    }
}

LRESULT WidgetWindowBase::forwardMessage(const Message& m) {
    // A menu command has no control handle and notification code 0. An accelerator command (code
    // 1) falls through to the control route, where its null sender leads to default processing.
    const bool menuCommand = m.msg == WM_COMMAND && m.lParam == 0 && HIWORD(m.wParam) == 0;
    if (menuCommand || m.msg == WM_SYSCOMMAND || m.msg == WM_INITMENUPOPUP) {
        if (m.msg == WM_SYSCOMMAND && m.wParam > 0xEFFF)
            return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
        // The widget list is copied into a local vector, so a handler that creates or destroys
        // widgets does not change the list being walked.
        const std::vector<Widget*> widgets = Application::instance().widgets();
        for (Widget* w : widgets) {
            auto* menu = dynamic_cast<WidgetMenu*>(w);
            if (!menu || menu->getParent() != this)
                continue;
            // The first menu of this window to return non-zero ends the search; a zero result
            // moves on to the next menu.
            if (const LRESULT result = menu->dispatch(m))
                return result;
        }
        return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
    }
    HWND sender = nullptr;
    switch (m.msg) {
        case WM_NOTIFY:
            // For WM_NOTIFY the control is named by the header's hwndFrom; for commands, scrolls
            // and colour messages, lParam is the control's handle itself.
            sender = m.lParam ? reinterpret_cast<const NMHDR*>(m.lParam)->hwndFrom : nullptr;
            break;
        case WM_DRAWITEM:
            sender = m.lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)->hwndItem : nullptr;
            break;
        case WM_MEASUREITEM:
            return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);  // no owner-drawn menus
        default: sender = reinterpret_cast<HWND>(m.lParam); break;
    }
    // The end of a scroll is left to default processing.
    if ((m.msg == WM_HSCROLL || m.msg == WM_VSCROLL) && (LOWORD(m.wParam) & 0xF) == 8)
        return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
    // A null sender, such as a window's own scroll bar, which sends lParam 0, ends in default
    // processing.
    if (sender) {
        const std::vector<Widget*> widgets = Application::instance().widgets();
        // The first widget whose handle matches the sender gets the message, and its result is
        // returned unchanged.
        for (Widget* w : widgets)
            if (w->handle() == sender)
                return w->dispatch(m);
    }
    return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
}

const CreationSettings& WidgetWindow::defaultSettings() {
    static const CreationSettings defaults = windowDefaults(WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    return defaults;
}

const CreationSettings& WidgetChildWindow::defaultSettings() {
    static const CreationSettings defaults = windowDefaults(WS_CHILD | WS_VISIBLE);
    return defaults;
}

void WidgetChildWindow::createWindow(CreationSettings settings) {
    // The settings are handed on unchanged, and the parent handle comes from getParent() as for
    // any window.
    WidgetWindowBase::createWindow(std::move(settings));
}

}  // namespace SmartWin
