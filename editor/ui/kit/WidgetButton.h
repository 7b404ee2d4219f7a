// Push button ("Button") and label ("Static").
#pragma once

#include "editor/ui/kit/MessageMapControl.h"

namespace SmartWin {

class WidgetButton : public MessageMapControl {
public:
    explicit WidgetButton(Widget* owner) : MessageMapControl(owner) {}
    // "Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, the stock GUI font.
    static const CreationSettings& defaultSettings();

    // BN_CLICKED.
    template <class T>
    void setClickedHandler(void (T::*handler)(WidgetButton*)) {
        subscribeNotification(MessageKey::command(BN_CLICKED), handler);
    }
};

class WidgetStatic : public MessageMapControl {
public:
    explicit WidgetStatic(Widget* owner) : MessageMapControl(owner) {}
    // "Static", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_LEFT, the stock GUI font.
    static const CreationSettings& defaultSettings();
};

// Defaults of a control class: the kit-wide values, then the class name, style and stock font.
CreationSettings controlDefaults(const char* className, DWORD style);

}  // namespace SmartWin
