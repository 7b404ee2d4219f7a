// Selection controls: the tab sheet ("SysTabControl32"), the drop-down list ("ComboBox") and the
// status bar ("msctls_statusbar32"). Selecting from code never notifies; the user's selection does.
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

class WidgetStatusBar : public MessageMapControl {
public:
    explicit WidgetStatusBar(Widget* owner) : MessageMapControl(owner) {}
    // One section with a size grip.
    static const CreationSettings& defaultSettings();
    // Lets the bar place itself along the bottom of its parent again.
    void refreshPosition();
};

}  // namespace SmartWin
