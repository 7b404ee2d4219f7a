// Menus: menu bars and popups with plain items, separators and ticks.
#include "platform/win32/detail.h"

#include <cstring>

using namespace win32::detail;

namespace {

// popup is set only for MF_POPUP items and id only for the others, so a popup item has id 0.
struct MenuItem {
    UINT flags = 0;  // MF_STRING, MF_SEPARATOR, MF_POPUP, MF_CHECKED, MF_GRAYED ...
    UINT_PTR id = 0;
    std::string text;
    HMENU popup = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
};

// Every menu lives here, keyed by its handle; a popup belongs to the item that holds it, as
// DestroyMenu and DeleteMenu destroy it with that item.
std::map<HMENU, Menu> g_menus;

Menu* menu(HMENU h) {
    auto it = g_menus.find(h);
    return it == g_menus.end() ? nullptr : &it->second;
}

// The item by command id (searched through the popups) or by position; its menu in *owner.
MenuItem* findItem(HMENU h, UINT item, UINT flags, HMENU* owner = nullptr) {
    Menu* m = menu(h);
    if (!m)
        return nullptr;
    // By position looks only at this menu, never into its popups.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = h;
        return &m->items[item];
    }
    // By command, this menu's own items come first, then each popup depth-first; separators and
    // popup items never match. Example: a bar whose File popup holds id 101 gives the File item's
    // entry with *owner = the File popup.
    for (MenuItem& it : m->items) {
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner)
                *owner = h;
            return &it;
        }
    }
    for (MenuItem& it : m->items)
        if (it.flags & MF_POPUP)
            if (MenuItem* found = findItem(it.popup, item, flags, owner))
                return found;
    return nullptr;
}

HMENU newMenu() {
    HMENU h = newHandle<HMENU>();
    g_menus[h] = Menu{};
    return h;
}

}  // namespace

namespace win32::detail {
// Drops every menu record without touching the windows that point at them.
void resetMenus() {
    g_menus.clear();
}
}  // namespace win32::detail

HMENU CreateMenu() {
    return newMenu();
}
HMENU CreatePopupMenu() {
    return newMenu();
}

// Popups are gathered before the erase because m points into the erased entry; each is then
// destroyed in turn, and any window showing this menu is left with none.
BOOL DestroyMenu(HMENU h) {
    Menu* m = menu(h);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    std::vector<HMENU> popups;
    for (const MenuItem& it : m->items)
        if (it.flags & MF_POPUP)
            popups.push_back(it.popup);
    g_menus.erase(h);
    for (HMENU p : popups)
        DestroyMenu(p);
    for (HWND w : allWindows())
        if (Window* win = window(w); win && win->menu == h)
            win->menu = nullptr;
    backendMenuChanged();
    return TRUE;
}

BOOL IsMenu(HMENU h) {
    return menu(h) ? TRUE : FALSE;
}

// A popup must already exist, or the call fails; a separator keeps no text, and a null text leaves
// it empty.
BOOL AppendMenuA(HMENU h, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = menu(h);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    item.flags = flags;
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!menu(item.popup)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
    } else {
        item.id = idOrPopup;
    }
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    m->items.push_back(item);
    backendMenuChanged();
    return TRUE;
}

// Returns the old MF_CHECKED bit, or -1 for an unknown item; any flags without MF_CHECKED clear
// the tick.
DWORD CheckMenuItem(HMENU h, UINT item, UINT flags) {
    MenuItem* it = findItem(h, item, flags);
    if (!it)
        return static_cast<DWORD>(-1);
    const DWORD old = it->flags & MF_CHECKED;
    if (flags & MF_CHECKED)
        it->flags |= MF_CHECKED;
    else
        it->flags &= ~MF_CHECKED;
    backendMenuChanged();
    return old;
}

// owner is the menu that actually holds the item, which may be a popup below h.
BOOL DeleteMenu(HMENU h, UINT item, UINT flags) {
    HMENU owner = nullptr;
    MenuItem* it = findItem(h, item, flags, &owner);
    Menu* m = menu(owner);
    if (!it || !m)
        return FALSE;
    // A popup goes with its item, as the system destroys it too.
    if (it->flags & MF_POPUP)
        DestroyMenu(it->popup);
    // The item's index is its distance from the start of the owner's vector.
    m->items.erase(m->items.begin() + (it - m->items.data()));
    backendMenuChanged();
    return TRUE;
}

// The grayed and disabled bits are replaced by those in flags, so MF_ENABLED (0) clears both;
// returns the old bits, or -1 for an unknown item.
BOOL EnableMenuItem(HMENU h, UINT item, UINT flags) {
    MenuItem* it = findItem(h, item, flags);
    if (!it)
        return -1;
    const BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    backendMenuChanged();
    return old;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
    MenuItem* it = findItem(h, item, flags);
    if (!it)
        return static_cast<UINT>(-1);
    return it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
}

// fType reports only the separator bit; for MIIM_STRING the text is copied into the caller's
// cch-sized buffer, then cch is set to the full text length.
BOOL GetMenuItemInfoA(HMENU h, UINT item, BOOL byPosition, MENUITEMINFOA* info) {
    MenuItem* it = findItem(h, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (info->fMask & MIIM_STATE)
        info->fState = it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (info->fMask & MIIM_ID)
        info->wID = static_cast<UINT>(it->id);
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = it->popup;
    if (info->fMask & MIIM_FTYPE)
        info->fType = it->flags & MF_SEPARATOR;
    if (info->fMask & MIIM_STRING) {
        copyText(it->text, info->cch, reinterpret_cast<LPARAM>(info->dwTypeData));
        info->cch = static_cast<UINT>(it->text.size());
    }
    return TRUE;
}

int GetMenuItemCount(HMENU h) {
    Menu* m = menu(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int position) {
    Menu* m = menu(h);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    // A popup item has no command id of its own, so it gives -1 as a bad position does.
    return (it.flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU h, int position) {
    Menu* m = menu(h);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return nullptr;
    // Null for a plain item, whose popup was never set.
    return m->items[static_cast<size_t>(position)].popup;
}

int GetMenuStringA(HMENU h, UINT item, LPSTR buffer, int size, UINT flags) {
    MenuItem* it = findItem(h, item, flags);
    if (!it)
        return 0;
    // Without a buffer the text length is returned, so callers can size one.
    if (!buffer || size <= 0)
        return static_cast<int>(it->text.size());
    return static_cast<int>(copyText(it->text, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetMenu(HWND hwnd, HMENU h) {
    Window* w = window(hwnd);
    // Child windows cannot hold a menu bar; a null h removes the bar. Any refusal with a live
    // window reports a bad menu handle.
    if (!w || (w->style & WS_CHILD) || (h && !menu(h))) {
        SetLastError(w ? ERROR_INVALID_MENU_HANDLE : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The client size is taken before the change so that WM_SIZE goes out only when the bar really
    // moved it.
    const int oldW = clientWidth(*w), oldH = clientHeight(*w);
    w->menu = h;
    backendMenuChanged();
    backendWindowChanged(hwnd);
    // The menu bar takes its height from the client area.
    if (clientWidth(*w) != oldW || clientHeight(*w) != oldH)
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth(*w), clientHeight(*w)));
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    backendMenuChanged();
    // The backend is told even for a handle that is not a window.
    return IsWindow(hwnd);
}

namespace win32 {

// Only items under the window's own bar are found, and grayed or disabled ones are refused; a
// window without a menu gives false.
bool chooseMenuItem(HWND hwnd, UINT id) {
    const HMENU bar = GetMenu(hwnd);
    HMENU owner = nullptr;
    MenuItem* it = findItem(bar, id, MF_BYCOMMAND, &owner);
    if (!it || (it->flags & (MF_GRAYED | MF_DISABLED)))
        return false;
    // Opening the popup that holds the item comes first, as when the user opens it.
    if (owner != bar) {
        Menu* b = menu(bar);
        // Position stays 0 when the item sits in a popup nested below another popup, since no bar
        // item holds that popup directly.
        int position = 0;
        for (size_t i = 0; b && i < b->items.size(); ++i)
            if (b->items[i].popup == owner)
                position = static_cast<int>(i);
        SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(owner), MAKELPARAM(position, FALSE));
    }
    // WM_COMMAND is posted, not sent, so it runs from the program's message loop after
    // WM_INITMENUPOPUP has been handled.
    return PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0) != FALSE;
}

}  // namespace win32
