/*
 * Registers WM_DELETE_WINDOW on Ogre's X window in install and keeps the display, window and atom;
 * until install succeeds, closeRequested returns false.
 */
#include "game/app/WindowCloseWatch.h"

#include <OgreRenderWindow.h>
#include <X11/Xlib.h>

void WindowCloseWatch::install(Ogre::RenderWindow* renderWindow) {
    Display* x = nullptr;
    Window id = 0;
    renderWindow->getCustomAttribute("XDISPLAY", &x);
    renderWindow->getCustomAttribute("WINDOW", &id);
    if (!x || !id)
        return;
    Atom atom = XInternAtom(x, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x, id, &atom, 1);
    XFlush(x);
    display = x;
    window = id;
    deleteAtom = atom;
}

bool WindowCloseWatch::closeRequested() {
    if (!display)
        return false;
    Display* x = static_cast<Display*>(display);
    XEvent event;
    bool requested = false;
    // Every queued client message for the window is taken, not just the first, so several close
    // clicks between calls give one true.
    while (XCheckTypedWindowEvent(x, window, ClientMessage, &event)) {
        if (event.xclient.format == 32 && static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom)
            requested = true;
    }
    return requested;
}
