#include "platform/fltk/FltkBackend.h"

#include "platform/fltk/FileDialog.h"
#include "platform/win32/AsciiCase.h"
#include "platform/fltk/MessageBox.h"
#include "platform/fltk/Mirror.h"

#include <FL/Fl.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <GL/glx.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace win32fltk {

namespace {

FltkBackend* g_backend = nullptr;

// The top-level FLTK windows that show core windows.
std::set<Fl_Window*>& ourWindows() {
    static std::set<Fl_Window*> windows;
    return windows;
}

struct MenuBar;
std::map<HWND, MenuBar>& menuBars();
bool openMenuByKey(Fl_Window* top);

// The printable text the user's keyboard layout made of the current key press (composed, UTF-8);
// empty for editing, control and function keys, whose characters the core makes itself.
std::string typedText() {
    const std::string text(Fl::event_text(), static_cast<size_t>(std::max(0, Fl::event_length())));
    if (text.empty() || static_cast<unsigned char>(text[0]) < 32 || text[0] == 127)
        return std::string();
    return text;
}

// Keys typed into our windows go to the core's focus window; dialogs keep FLTK's own handling.
int dispatchEvent(int event, Fl_Window* window) {
    // While a list, a menu or a dialog of FLTK's is open, it gets the keys.
    if ((event == FL_KEYDOWN || event == FL_KEYUP) && window && !Fl::grab() && !Fl::modal()) {
        Fl_Window* top = window->top_window() ? window->top_window() : window;
        if (ourWindows().count(top)) {
            const bool down = event == FL_KEYDOWN;
            if (down && openMenuByKey(top))
                return 1;
            const std::string text = down ? typedText() : std::string();
            int vk = virtualKey();
            // A key of another layout that FLTK names by its own symbol (French digits row, accented
            // letters) still types its text; its release follows.
            static std::set<int> packetKeys;
            if (!vk && (down ? !text.empty() : packetKeys.count(Fl::event_key()) > 0)) {
                vk = VK_PACKET;
                if (down)
                    packetKeys.insert(Fl::event_key());
                else
                    packetKeys.erase(Fl::event_key());
            }
            if (vk)
                win32::key(vk, down, text);
            return 1;
        }
    }
    return Fl::handle_(event, window);
}

// The FLTK key of a polled virtual key: the function keys, letters and digits; 0 for others,
// whose state is then left to the key events.
int fltkKeyOf(int vk) {
    if (vk >= VK_F1 && vk <= VK_F1 + 11)
        return FL_F + 1 + (vk - VK_F1);
    if (vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9')
        return vk;
    return 0;
}

// The menu bar of one top-level window, rebuilt from the core's menu.
struct MenuBar {
    Fl_Menu_Bar* bar = nullptr;
    std::deque<std::string> labels;
    std::vector<Fl_Menu_Item> items;
};

void menuPicked(Fl_Widget* bar, void* id) {
    win32::chooseMenuItem(static_cast<HWND>(bar->user_data()),
                          static_cast<UINT>(reinterpret_cast<uintptr_t>(id)));
}

// The key of a shortcut as a menu item's text names it after a tab ("Ctrl+Z", "Del", "Ctrl++"),
// for FLTK to show beside the label; 0 for a name it does not know. The program itself acts on
// the keys: FLTK never sees them as shortcuts, since keys typed into our windows go to the core.
int shortcutOf(std::string name) {
    int modifiers = 0;
    for (const auto& [prefix, flag] :
         {std::pair<const char*, int>{"Ctrl+", FL_CTRL}, {"Shift+", FL_SHIFT}, {"Alt+", FL_ALT}}) {
        const std::string p = prefix;
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
            modifiers |= flag;
            name.erase(0, p.size());
        }
    }
    if (name.size() == 1)
        return modifiers | std::tolower(static_cast<unsigned char>(name[0]));
    if (name == "Del")
        return modifiers | FL_Delete;
    if (name.size() > 1 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
        return modifiers | (FL_F + std::atoi(name.c_str() + 1));
    return 0;
}

void addMenuItems(HMENU menu, MenuBar& out) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            if (!out.items.empty())
                out.items.back().flags |= FL_MENU_DIVIDER;
            continue;
        }
        char text[256] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // "Undo\tCtrl+Z": the label, then the shortcut FLTK shows at the right.
        std::string label = text;
        const std::size_t tab = label.find('\t');
        const int shortcut = tab == std::string::npos ? 0 : shortcutOf(label.substr(tab + 1));
        if (tab != std::string::npos)
            label.erase(tab);
        out.labels.push_back(label);
        Fl_Menu_Item item{};
        item.shortcut_ = shortcut;
        item.text = out.labels.back().c_str();
        item.labelsize_ = 12;
        if (state & MF_POPUP) {
            item.flags = FL_SUBMENU;
            out.items.push_back(item);
            addMenuItems(GetSubMenu(menu, i), out);
            out.items.push_back(Fl_Menu_Item{});
            continue;
        }
        // The tick lives in the core: FLTK's own toggling is overwritten by the next rebuild.
        if (state & MF_CHECKED)
            item.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
        if (state & (MF_GRAYED | MF_DISABLED))
            item.flags |= FL_MENU_INACTIVE;
        item.callback_ = menuPicked;
        item.user_data_ = reinterpret_cast<void*>(static_cast<uintptr_t>(GetMenuItemID(menu, i)));
        out.items.push_back(item);
    }
}

std::map<HWND, MenuBar>& menuBars() {
    static std::map<HWND, MenuBar> bars;
    return bars;
}

// The menu of the bar whose title underlines the key's letter ("&File" for F), or null.
const Fl_Menu_Item* menuWithMnemonic(const Fl_Menu_Item* titles, int key) {
    if (key <= 0 || key >= 128 || !std::isalnum(key))
        return nullptr;
    for (const Fl_Menu_Item* m = titles; m && m->text; m = m->next()) {
        const char* amp = std::strchr(m->text, '&');
        while (amp && amp[1] == '&')
            amp = std::strchr(amp + 2, '&');
        if (amp && AsciiCase::lower(amp[1]) == AsciiCase::lower(static_cast<char>(key)))
            return m;
    }
    return nullptr;
}

// Alt with a menu's underlined letter, or F10 for the first menu, opens the menu bar of the window
// with the keyboard; true when a menu was opened (and has closed again).
bool openMenuByKey(Fl_Window* top) {
    const bool alt = (Fl::event_state() & FL_ALT) != 0;
    const bool f10 = Fl::event_key() == FL_F + 10 && !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT));
    if (!alt && !f10)
        return false;
    for (auto& [hwnd, bar] : menuBars()) {
        if (!bar.bar || bar.bar->window() != top || !bar.bar->visible_r() || !bar.bar->menu())
            continue;
        const Fl_Menu_Item* item = f10 ? bar.bar->menu() : menuWithMnemonic(bar.bar->menu(), Fl::event_key());
        if (!item || !item->submenu())
            return false;
        Fl_Menu_Bar* menuBar = bar.bar;
        const int held = Fl::event_state();
        const Fl_Menu_Item* picked = menuBar->menu()->pulldown(menuBar->x(), menuBar->y(), menuBar->w(),
                                                               menuBar->h(), item, menuBar, nullptr, 1);
        // The menu took the keys while it was open: modifiers let go meanwhile are up for the core too.
        for (const auto& [state, vk, left, right] :
             {std::tuple{FL_ALT, VK_MENU, FL_Alt_L, FL_Alt_R},
              std::tuple{FL_SHIFT, VK_SHIFT, FL_Shift_L, FL_Shift_R},
              std::tuple{FL_CTRL, VK_CONTROL, FL_Control_L, FL_Control_R}})
            if ((held & state) && !Fl::get_key(left) && !Fl::get_key(right))
                win32::key(vk, false);
        if (picked)
            menuBar->picked(picked);
        return true;
    }
    return false;
}

}  // namespace

Fl_Window* topWindowFor(HWND topLevel) {
    return g_backend ? g_backend->topWindowOf(topLevel) : nullptr;
}

// The FLTK window of the top-level window that owns a dialog; null without an owner.
Fl_Window* ownerWindow(HWND owner) {
    return owner ? topWindowFor(GetAncestor(owner, GA_ROOT)) : nullptr;
}

// ---- Dialogs -----------------------------------------------------------------------------------------

class FltkBackend::Dialogs : public win32::DialogProvider {
public:
    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
        return runMessageBox(text, caption, type, ownerWindow(owner));
    }

    bool fileDialog(bool save, OPENFILENAMEA& ofn) override {
        return runFileDialog(save, ofn, ownerWindow(ofn.hwndOwner));
    }

    bool chooseColor(CHOOSECOLORA& cc) override {
        uchar r = GetRValue(cc.rgbResult), g = GetGValue(cc.rgbResult), b = GetBValue(cc.rgbResult);
        if (!fl_color_chooser("Color", r, g, b))
            return false;
        cc.rgbResult = RGB(r, g, b);
        return true;
    }
};

// ---- OpenGL ------------------------------------------------------------------------------------------

class FltkBackend::Gl : public win32::GlProvider {
public:
    int choosePixelFormat(HWND, const PIXELFORMATDESCRIPTOR& pfd) override {
        return (pfd.dwFlags & PFD_SUPPORT_OPENGL) ? 1 : 0;
    }
    bool setPixelFormat(HWND hwnd, int, const PIXELFORMATDESCRIPTOR&) override {
        return g_backend && g_backend->makeGlWindow(hwnd) != nullptr;
    }
    void* createContext(HWND hwnd) override {
        Fl_Window* window = g_backend ? g_backend->makeGlWindow(hwnd) : nullptr;
        auto* gl = static_cast<Fl_Gl_Window*>(window);
        if (!gl || !gl->shown())
            return nullptr;
        gl->make_current();
        return gl;
    }
    bool makeCurrent(HWND hwnd, void* native) override {
        if (!native) {
            if (fl_display)
                glXMakeCurrent(fl_display, None, nullptr);
            return true;
        }
        // The context belongs to the window's GL mirror; a destroyed window has none any more.
        auto* gl = g_backend ? static_cast<Fl_Gl_Window*>(g_backend->widgetOf(hwnd)) : nullptr;
        if (!gl || gl != native || !gl->shown())
            return false;
        gl->make_current();
        return true;
    }
    void deleteContext(void*) override {}
    bool swapBuffers(HWND hwnd) override {
        auto* gl = g_backend ? dynamic_cast<Fl_Gl_Window*>(g_backend->widgetOf(hwnd)) : nullptr;
        if (!gl || !gl->shown())
            return false;
        gl->swap_buffers();
        return true;
    }
};

// ---- Backend -----------------------------------------------------------------------------------------

FltkBackend::FltkBackend() : dialogs_(std::make_unique<Dialogs>()), gl_(std::make_unique<Gl>()) {
    g_backend = this;
    Fl::visual(FL_DOUBLE | FL_RGB);
    Fl::visible_focus(0);
    // The desktop groups and names the windows by their class: the program's own name, not FLTK's.
    Fl_Window::default_xclass(program_invocation_short_name);
    Fl::event_dispatch(dispatchEvent);
    win32::setBackend(this);
    win32::setBackendDialogProvider(dialogs_.get());
    win32::setGlProvider(gl_.get());
    // A loop that polls a key until it goes up must see the release: let FLTK read its events, then
    // ask the X server itself, since a key released while another program had the keyboard sends
    // no release to our windows and would stay down for ever.
    win32::setKeyPollHook([](int vk) {
        using Clock = std::chrono::steady_clock;
        static Clock::time_point last;
        const Clock::time_point now = Clock::now();
        if (now - last < std::chrono::milliseconds(5))
            return;
        last = now;
        Fl::check();
        const int key = fltkKeyOf(vk);
        if (key && !Fl::get_key(key))
            win32::setKeyDown(vk, false);
    });
    userMovedWindow = [](HWND hwnd, int x, int y, int w, int h) {
        if (g_backend)
            g_backend->userBounds_[hwnd] = RECT{x, y, x + w, y + h};
    };
    for (HWND hwnd : win32::allWindowHandles())
        windowCreated(hwnd);
}

FltkBackend::~FltkBackend() {
    userMovedWindow = nullptr;
    win32::setKeyPollHook(nullptr);
    win32::setGlProvider(nullptr);
    win32::setBackendDialogProvider(nullptr);
    win32::setBackend(nullptr);
    Fl::event_dispatch(nullptr);
    menuBars().clear();
    // Children first, then the top-level windows they lie in.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = mirrors_.begin(); it != mirrors_.end();)
            if (it->second->isTopLevel() == (pass == 1))
                it = mirrors_.erase(it);
            else
                ++it;
    ourWindows().clear();
    Fl::check();
    g_backend = nullptr;
}

Mirror* FltkBackend::mirror(HWND hwnd) const {
    auto it = mirrors_.find(hwnd);
    return it == mirrors_.end() ? nullptr : it->second.get();
}

Fl_Widget* FltkBackend::widgetOf(HWND hwnd) const {
    Mirror* m = mirror(hwnd);
    return m ? m->widget() : nullptr;
}

Fl_Window* FltkBackend::topWindowOf(HWND hwnd) const {
    Mirror* m = mirror(hwnd);
    return m && m->isTopLevel() ? static_cast<Fl_Window*>(m->widget()) : nullptr;
}

void FltkBackend::windowCreated(HWND hwnd) {
    if (mirror(hwnd))
        return;
    if (Mirror* m = Mirror::create(hwnd)) {
        mirrors_[hwnd].reset(m);
        if (m->isTopLevel())
            ourWindows().insert(static_cast<Fl_Window*>(m->widget()));
        dirty_.insert(hwnd);
    }
}

void FltkBackend::windowDestroyed(HWND hwnd) {
    auto it = mirrors_.find(hwnd);
    if (it == mirrors_.end())
        return;
    if (it->second->isTopLevel()) {
        ourWindows().erase(static_cast<Fl_Window*>(it->second->widget()));
        menuBars().erase(hwnd);
    }
    mirrors_.erase(it);
    dirty_.erase(hwnd);
}

void FltkBackend::windowChanged(HWND hwnd) {
    dirty_.insert(hwnd);
    // A change of a window moves, shows or hides what lies inside it: every control of a hidden panel
    // must hide with it, or it goes on taking the mouse over whatever is shown there now.
    // Only mirrored windows are ever synced, so only they need marking.
    for (const auto& entry : mirrors_)
        if (IsChild(hwnd, entry.first))
            dirty_.insert(entry.first);
}

void FltkBackend::menusChanged() {
    menusDirty_ = true;
}

void FltkBackend::copyText(const std::string& text) {
    Fl::copy(text.data(), static_cast<int>(text.size()), 1);
}

bool FltkBackend::pasteInto(HWND hwnd) {
    Fl_Widget* w = widgetOf(hwnd);
    if (!w)
        return false;
    // The box gets the desktop's clipboard as FLTK's paste event, and hands its text to the core.
    Fl::paste(*w, 1);
    return true;
}

void FltkBackend::focusChanged(HWND hwnd) {
    Fl_Widget* w = widgetOf(hwnd);
    // Only text boxes show FLTK's own focus (their caret).
    char cls[32] = "";
    if (hwnd)
        GetClassNameA(hwnd, cls, sizeof cls);
    if (w && std::string(cls) == "RichEdit20A")
        Fl::focus(w);
    else if (Fl::focus() && !Fl::focus()->as_window())
        Fl::focus(nullptr);
}

Fl_Window* FltkBackend::makeGlWindow(HWND hwnd) {
    Mirror* m = mirror(hwnd);
    if (!m)
        return nullptr;
    if (!m->isGl()) {
        Mirror* gl = Mirror::createGl(hwnd);
        if (!gl)
            return nullptr;
        mirrors_[hwnd].reset(gl);
        m = gl;
    }
    // The context needs a shown window: the top-level window first.
    syncWindow(GetAncestor(hwnd, GA_ROOT));
    syncWindow(hwnd);
    auto* window = static_cast<Fl_Window*>(m->widget());
    if (!window->shown() && window->window() && window->window()->shown())
        window->show();
    return window;
}

void FltkBackend::syncWindow(HWND hwnd) {
    dirty_.erase(hwnd);
    Mirror* m = mirror(hwnd);
    if (!m || !IsWindow(hwnd))
        return;
    m->refresh();
}

void FltkBackend::syncMenus() {
    menusDirty_ = false;
    for (auto& [hwnd, m] : mirrors_) {
        if (!m->isTopLevel())
            continue;
        auto* window = static_cast<Fl_Window*>(m->widget());
        const HMENU menu = GetMenu(hwnd);
        auto found = menuBars().find(hwnd);
        if (!menu) {
            if (found != menuBars().end()) {
                window->remove(found->second.bar);
                Fl::delete_widget(found->second.bar);
                menuBars().erase(found);
            }
            continue;
        }
        MenuBar& bar = menuBars()[hwnd];
        if (!bar.bar) {
            window->begin();
            bar.bar = new Fl_Menu_Bar(0, 0, window->w(), menuBarHeight(hwnd));
            window->end();
            bar.bar->user_data(hwnd);
            bar.bar->textsize(12);
        }
        bar.items.clear();
        bar.labels.clear();
        addMenuItems(menu, bar);
        bar.items.push_back(Fl_Menu_Item{});
        bar.bar->menu(bar.items.data());
        bar.bar->resize(0, 0, window->w(), menuBarHeight(hwnd));
        bar.bar->redraw();
    }
}

void FltkBackend::sync() {
    // Top-level windows first: their controls are placed inside them.
    const std::set<HWND> dirty = dirty_;
    for (HWND hwnd : dirty)
        if (Mirror* m = mirror(hwnd); m && m->isTopLevel())
            syncWindow(hwnd);
    for (HWND hwnd : dirty)
        if (dirty_.count(hwnd))
            syncWindow(hwnd);
    if (menusDirty_)
        syncMenus();
}

void FltkBackend::applyUserBounds() {
    const std::map<HWND, RECT> pending = std::move(userBounds_);
    userBounds_.clear();
    for (const auto& [hwnd, fl] : pending) {
        RECT outer{}, client{};
        POINT origin{0, 0};
        if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
            continue;
        // The FLTK window shows the menu bar and the client area; the frame keeps its size.
        const int menu = menuBarHeight(hwnd);
        const int left = fl.left - (origin.x - outer.left);
        const int top = fl.top + menu - (origin.y - outer.top);
        const int width = (outer.right - outer.left - client.right) + (fl.right - fl.left);
        const int height = (outer.bottom - outer.top - client.bottom) + (fl.bottom - fl.top - menu);
        SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FltkBackend::pump(bool wait) {
    pumpEvents(wait ? -1.0 : 0.0);
}

void FltkBackend::pumpFor(DWORD milliseconds) {
    pumpEvents(milliseconds / 1000.0);
}

void FltkBackend::pumpEvents(double seconds) {
    sync();
    if (seconds < 0)
        Fl::wait();
    else if (seconds == 0)
        Fl::check();
    else
        Fl::wait(seconds);
    applyUserBounds();
    sync();
}

}  // namespace win32fltk
