/*
 * Gives the render window an X class hint, using one name for both instance and class.
 */
#include "game/app/WindowClass.h"

#include <OgreRenderWindow.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

const char* const GameWindowClass = "korvanth";

void nameWindowClass(Ogre::RenderWindow* renderWindow) {
    Display* x = nullptr;
    Window id = 0;
    renderWindow->getCustomAttribute("XDISPLAY", &x);
    renderWindow->getCustomAttribute("WINDOW", &id);
    // Without an X display or window handle, nothing is set.
    if (!x || !id)
        return;
    XClassHint hint;
    hint.res_name = const_cast<char*>(GameWindowClass);
    hint.res_class = const_cast<char*>(GameWindowClass);
    XSetClassHint(x, id, &hint);
    XFlush(x);
}
