/*
 * Wraps a native menu handle that is made in the constructor and destroyed with the object. Items
 * are added with native append calls, and each popup is itself a WidgetMenu kept alive in the
 * popups_ of the menu that made it. Item states are read and changed on the native menu by command
 * id. Commands come in through dispatch, which runs the handlers subscribed per id and otherwise
 * falls back to default window processing.
 */
#include "editor/ui/kit/WidgetMenu.h"

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/xCeption.h"

namespace SmartWin {

WidgetMenu::WidgetMenu(Widget* parentWindow) : Widget(parentWindow, false), menu_(CreateMenu()) {
    if (!parentWindow || !menu_)
        throw xCeption("CreateMenu in WidgetManu::create fizzled...");
    Widget::attach(nullptr, false);
}

WidgetMenu::~WidgetMenu() {
    // The native menu goes first (with its native popups), then the popup objects.
    if (IsMenu(menu_))
        DestroyMenu(menu_);
}

std::shared_ptr<WidgetMenu> WidgetMenu::appendPopup(const std::string& text) {
    auto popup = std::make_shared<WidgetMenu>(getParent());
    // The popup's handle is passed as the item id, as MF_POPUP requires, so the popup's items live
    // in that native submenu.
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup->handle()), text.c_str());
    popups_.push_back(popup);
    return popup;
}

void WidgetMenu::appendSeparatorItem() {
    AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
}

void WidgetMenu::removeItem(unsigned id) {
    DeleteMenu(menu_, id, MF_BYCOMMAND);
}

void WidgetMenu::enableItem(unsigned id, bool on) {
    EnableMenuItem(menu_, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void WidgetMenu::checkItem(unsigned id, bool on) {
    CheckMenuItem(menu_, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

bool WidgetMenu::getCheckedState(unsigned id) const {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    // FALSE makes id a command id rather than a position; if the lookup fails, info stays zeroed
    // and the item reads as unchecked.
    GetMenuItemInfoA(menu_, id, FALSE, &info);
    return (info.fState & MFS_CHECKED) != 0;
}

void WidgetMenu::attach() {
    SetMenu(getParent()->handle(), menu_);
}

LRESULT WidgetMenu::dispatch(const Message& m) {
    // Any outcome ends the message with its result, whatever its defaultProcessing flag; with no
    // subscriber the message gets default processing.
    if (std::optional<Outcome> outcome = fire(m))
        return outcome->result;
    return DefWindowProcA(m.hwnd, m.msg, m.wParam, m.lParam);
}

}  // namespace SmartWin
