// Registration of the built-in control classes.
#include "platform/win32/controls/Controls.h"

namespace win32::detail {

void registerBuiltInClasses() {
    // The flag is set before any registration, so later calls, including every one from
    // registerRichEditClass, return at once without registering the classes again.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerSystemClass("Button", buttonProc, CS_DBLCLKS);
    registerSystemClass("Static", staticProc);
    registerSystemClass("ComboBox", comboBoxProc, CS_DBLCLKS);
    registerSystemClass("ToolbarWindow32", toolbarProc, CS_DBLCLKS);
    registerSystemClass("SysTabControl32", tabControlProc, CS_DBLCLKS);
    registerSystemClass("msctls_statusbar32", statusBarProc, CS_DBLCLKS);
    registerSystemClass("ScrollBar", scrollBarProc);
}

// The rich edit class exists once its library has been loaded.
void registerRichEditClass() {
    registerBuiltInClasses();
    if (!findClass("RichEdit20A"))
        registerSystemClass("RichEdit20A", richEditProc, CS_DBLCLKS);
}

// The rectangle is the parent's client area, so its right edge is the width: a 600 by 400 client
// with height 20 and bottom set gives x 0, y 380, cx 600, cy 20; without bottom, y is 0.
void dockToParent(HWND hwnd, WINDOWPOS& pos, int height, bool bottom) {
    RECT parent{0, 0, 0, 0};
    GetClientRect(GetParent(hwnd), &parent);
    pos.x = 0;
    pos.cx = parent.right;
    pos.cy = height;
    pos.y = bottom ? parent.bottom - height : 0;
}

}  // namespace win32::detail
