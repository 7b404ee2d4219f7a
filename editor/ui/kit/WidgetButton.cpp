/*
 * Builds the shared default creation settings of push buttons and labels from the kit-wide values,
 * a window class name, a style and the stock GUI font.
 */
#include "editor/ui/kit/WidgetButton.h"

namespace SmartWin {

CreationSettings controlDefaults(const char* className, DWORD style) {
    CreationSettings s;
    s.className = className;
    s.style = style;
    s.font = Font::stockGuiFont();
    return s;
}

const CreationSettings& WidgetButton::defaultSettings() {
    // The static is built on the first call only, and every later call returns that same object.
    static const CreationSettings defaults = controlDefaults("Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
    return defaults;
}

const CreationSettings& WidgetStatic::defaultSettings() {
    static const CreationSettings defaults =
        controlDefaults("Static", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_LEFT);
    return defaults;
}

}  // namespace SmartWin
