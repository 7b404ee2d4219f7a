/*
 * Creates and drives a toolbar control. Creation sets the button structure size before any button
 * can be added. Buttons are added one at a time with their command ids recorded in ids_, so a
 * duplicate id throws before the control sees it. Tooltip texts are stored by command id in
 * tooltips_ and handed out from answerFirst when the control asks for them. Image lists are held
 * by shared pointer, so each list stays alive for as long as the toolbar refers to it.
 */
#include "editor/ui/kit/WidgetToolbar.h"

#include "editor/ui/kit/xCeption.h"

namespace SmartWin {

const CreationSettings& WidgetToolbar::defaultSettings() {
    static const CreationSettings defaults = [] {
        CreationSettings s;
        s.className = "ToolbarWindow32";
        s.style = WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_ALTDRAG | CCS_ADJUSTABLE | CCS_TOP;
        s.extendedStyle = WS_EX_TOPMOST;
        return s;
    }();
    return defaults;
}

void WidgetToolbar::create(const CreationSettings& settings) {
    MessageMapControl::create(settings);
    // TB_BUTTONSTRUCTSIZE must come before any button is added, so that the control reads each
    // TBBUTTON with the right layout.
    SendMessageA(handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A null image list is sent, so the toolbar starts with none until setImageList gives one.
    SendMessageA(handle(), TB_SETIMAGELIST, 0, 0);
}

void WidgetToolbar::setButtonDimensions(int width, int height) {
    // Both messages must report 1. The button size is sent first, so if the bitmap size is
    // refused, the new button size stays in place.
    if (SendMessageA(handle(), TB_SETBUTTONSIZE, 0, MAKELONG(width, height)) != 1 ||
        SendMessageA(handle(), TB_SETBITMAPSIZE, 0, MAKELONG(width, height)) != 1)
        throw xCeption("Error while trying to set toolbar button size...");
}

void WidgetToolbar::setButtonWidth(int width) {
    // MAKELONG puts the same value in as both the minimum and the maximum width, which fixes every
    // button at that width.
    SendMessageA(handle(), TB_SETBUTTONWIDTH, 0, MAKELONG(width, width));
}

void WidgetToolbar::setImageList(std::shared_ptr<ImageList> list) {
    // The list is stored before its handle is handed over; a null pointer sends a null handle and
    // takes the list off the toolbar.
    images_ = std::move(list);
    SendMessageA(handle(), TB_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(images_ ? images_->handle() : nullptr));
}

void WidgetToolbar::setHoverImageList(std::shared_ptr<ImageList> list) {
    hoverImages_ = std::move(list);
    SendMessageA(handle(), TB_SETHOTIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(hoverImages_ ? hoverImages_->handle() : nullptr));
}

void WidgetToolbar::checkButton(unsigned id, bool checked) {
    SendMessageA(handle(), TB_CHECKBUTTON, id, MAKELONG(checked ? 1 : 0, 0));
}

void WidgetToolbar::addButton(unsigned id, int image, const std::string& text, const std::string& tooltip,
                              bool checkGroup) {
    // The id is checked and recorded before the control is touched; if the control then refuses
    // the button, the id stays recorded.
    if (ids_.count(id))
        throw xCeption("Tried to add a button with an ID that already exists...");
    ids_.insert(id);
    // An empty tooltip stores nothing, and answerFirst then gives an empty text for that button.
    if (!tooltip.empty())
        tooltips_[id] = tooltip;
    TBBUTTON button{};
    button.iBitmap = image;
    button.idCommand = static_cast<int>(id);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle =
        static_cast<BYTE>(checkGroup ? (TBSTYLE_AUTOSIZE | TBSTYLE_CHECKGROUP) : TBSTYLE_AUTOSIZE);
    // A zero iString means the button has no label; any other value is read as a pointer to its
    // text.
    button.iString = text.empty() ? 0 : reinterpret_cast<intptr_t>(text.c_str());
    if (!SendMessageA(handle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)))
        throw xCeption("Error while trying to add a button to toolbar...");
}

void WidgetToolbar::refreshPosition() {
    if (!MoveWindow(handle(), 0, 0, 0, 0, TRUE))
        throw xCeption("Couldn't reposition windows");
}

bool WidgetToolbar::answerFirst(const Message& m, LRESULT& result) {
    // Only tooltip text requests are answered here; returning false for anything else lets normal
    // handling go on.
    if (m.msg != WM_NOTIFY || !m.lParam)
        return false;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(m.lParam);
    if (info->hdr.code != TTN_NEEDTEXTA)
        return false;
    // The static buffer and the stored map strings both outlive this call, so the pointer handed
    // to the tooltip stays valid after the return.
    static char empty[] = "";
    auto it = tooltips_.find(static_cast<unsigned>(info->hdr.idFrom));
    info->lpszText = it == tooltips_.end() ? empty : &it->second[0];
    // A true return with result 0 tells the caller the message has been answered here.
    result = 0;
    return true;
}

}  // namespace SmartWin
