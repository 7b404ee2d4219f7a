// Selection controls: the tab sheet ("SysTabControl32"), the drop-down list ("ComboBox"), the
// status bar ("msctls_statusbar32") and the scroll bar ("ScrollBar"). Selecting from code never notifies; the user's selection does.
#pragma once

#include "editor/ui/kit/MessageMapControl.h"

namespace SmartWin {

class WidgetTabSheet : public MessageMapControl {
public:
    explicit WidgetTabSheet(Widget* owner) : MessageMapControl(owner) {}
    static const CreationSettings& defaultSettings();

    // Returns the index the tab got; throws "Error while trying to add page into Tab Sheet".
    int insertTab(const std::string& text, int index);
    int selectedIndex() const;
    void selectIndex(int index);

    // TCN_SELCHANGE.
    template <class T>
    void setSelectionChangedHandler(void (T::*handler)(WidgetTabSheet*)) {
        subscribeNotification(MessageKey::notify(TCN_SELCHANGE), handler);
    }
};

class WidgetComboBox : public MessageMapControl {
public:
    explicit WidgetComboBox(Widget* owner) : MessageMapControl(owner) {}
    static const CreationSettings& defaultSettings();

    // Returns the entry's index; throws "Error while trying to add string into ComboBox".
    int appendItem(const std::string& text);
    int selectedIndex() const;
    void selectIndex(int index);

    // CBN_SELENDOK: the user ended a selection in the list.
    template <class T>
    void setSelectionChangedHandler(void (T::*handler)(WidgetComboBox*)) {
        subscribeNotification(MessageKey::command(CBN_SELENDOK), handler);
    }
    // CBN_CLOSEUP: the list closed, picked from or dismissed.
    template <class T>
    void setClosedHandler(void (T::*handler)(WidgetComboBox*)) {
        subscribeNotification(MessageKey::command(CBN_CLOSEUP), handler);
    }
};

class WidgetScrollBar : public MessageMapControl {
public:
    explicit WidgetScrollBar(Widget* owner) : MessageMapControl(owner) {}
    // Across; add SBS_VERT for an upright bar.
    static const CreationSettings& defaultSettings();

    // The range from first to last, the part of it one page shows, and where the page starts.
    void setRange(int first, int last, int page, int position);
    int position() const;

    // The user moved the bar (WM_HSCROLL or WM_VSCROLL, which its parent hands it).
    template <class T>
    void setScrolledHandler(void (T::*handler)(WidgetScrollBar*)) {
        for (const UINT message : {WM_HSCROLL, WM_VSCROLL})
            subscribe(MessageKey::of(message), [handler](Widget& w, const Message& m) {
                auto& bar = static_cast<WidgetScrollBar&>(w);
                bar.action = LOWORD(m.wParam);
                (handlerTarget<T>(w).*handler)(&bar);
                return Outcome{0, false};
            });
    }
    // How the user moved the bar last: SB_THUMBPOSITION (a drag), or SB_PAGELEFT (SB_PAGEUP) and
    // SB_PAGERIGHT (SB_PAGEDOWN) for a click in the trough, which the owner pages by as it sees fit.
    int lastAction() const { return action; }

private:
    int action = SB_THUMBPOSITION;
};

class WidgetStatusBar : public MessageMapControl {
public:
    explicit WidgetStatusBar(Widget* owner) : MessageMapControl(owner) {}
    // One section with a size grip.
    static const CreationSettings& defaultSettings();
    // Lets the bar place itself along the bottom of its parent again.
    void refreshPosition();
};

}  // namespace SmartWin
