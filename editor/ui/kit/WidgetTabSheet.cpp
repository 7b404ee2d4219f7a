/*
 * Implements the tab sheet, drop-down list, scroll bar and status bar as thin wrappers that send
 * the matching native control messages to the control's handle. Each class builds its default
 * settings once through controlDefaults. Calls that insert tabs or entries throw an xCeption when
 * the control reports failure, and so does repositioning the status bar, while selection and
 * position calls pass the control's results through unchecked.
 */
#include "editor/ui/kit/WidgetTabSheet.h"

#include "editor/ui/kit/WidgetButton.h"
#include "editor/ui/kit/xCeption.h"

namespace SmartWin {

const CreationSettings& WidgetTabSheet::defaultSettings() {
    static const CreationSettings defaults =
        controlDefaults("SysTabControl32", WS_CHILD | WS_VISIBLE | TCS_TABS);
    return defaults;
}

int WidgetTabSheet::insertTab(const std::string& text, int index) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text.c_str());
    // The control may place the tab elsewhere than asked (an index past the end puts it last), so
    // the index it reports is returned.
    const LRESULT at =
        SendMessageA(handle(), TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (at == -1)
        throw xCeption("Error while trying to add page into Tab Sheet");
    return static_cast<int>(at);
}

int WidgetTabSheet::selectedIndex() const {
    // -1 when no tab is selected.
    return static_cast<int>(SendMessageA(handle(), TCM_GETCURSEL, 0, 0));
}

void WidgetTabSheet::selectIndex(int index) {
    SendMessageA(handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

const CreationSettings& WidgetComboBox::defaultSettings() {
    static const CreationSettings defaults =
        controlDefaults("ComboBox", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST);
    return defaults;
}

int WidgetComboBox::appendItem(const std::string& text) {
    // With the default style, which has no CBS_SORT, the entry is added at the end, so the index
    // returned equals the earlier entry count.
    const LRESULT at = SendMessageA(handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at == CB_ERR)
        throw xCeption("Error while trying to add string into ComboBox");
    return static_cast<int>(at);
}

int WidgetComboBox::selectedIndex() const {
    // CB_ERR (-1) when nothing is selected.
    return static_cast<int>(SendMessageA(handle(), CB_GETCURSEL, 0, 0));
}

void WidgetComboBox::selectIndex(int index) {
    SendMessageA(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

const CreationSettings& WidgetScrollBar::defaultSettings() {
    static const CreationSettings defaults = controlDefaults("ScrollBar", WS_CHILD | WS_VISIBLE | SBS_HORZ);
    return defaults;
}

void WidgetScrollBar::setRange(int first, int last, int page, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = first;
    info.nMax = last;
    // Example: first 0, last 99 and page 10 let the position run from 0 to 90, since the bar keeps
    // the position at most last - page + 1.
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    // TRUE has the bar redrawn with the new values.
    SendMessageA(handle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
}

int WidgetScrollBar::position() const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Only SIF_POS is requested, so only nPos is filled in.
    info.fMask = SIF_POS;
    SendMessageA(handle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.nPos;
}

const CreationSettings& WidgetStatusBar::defaultSettings() {
    static const CreationSettings defaults =
        controlDefaults("msctls_statusbar32", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP);
    return defaults;
}

void WidgetStatusBar::refreshPosition() {
    // The zero position and size only prompt the bar to lay itself out again; a failed move
    // throws.
    if (!MoveWindow(handle(), 0, 0, 0, 0, TRUE))
        throw xCeption("Couldn't reposition windows");
}

}  // namespace SmartWin
