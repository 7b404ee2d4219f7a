// What a native window or control is created with. Windows use the class fields (icon, background,
// menuName, cursor); controls use font; rich text boxes also the last three.
#pragma once

#include "editor/ui/kit/Font.h"
#include "platform/win32/win32.h"

#include <memory>
#include <string>

namespace SmartWin {

struct CreationSettings {
    DWORD style = WS_VISIBLE;
    DWORD extendedStyle = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    std::string caption;
    std::string className;
    intptr_t menuOrId = -1;  // -1: the widget's own control id
    // Window classes.
    HICON icon = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    HCURSOR cursor = nullptr;
    // Controls.
    std::shared_ptr<Font> font;
    // Rich text boxes.
    COLORREF backgroundColour = RGB(255, 255, 255);
    bool horizontalScrollBar = false;
    bool verticalScrollBar = false;
};

}  // namespace SmartWin
