/*
 * Keeps Ogre's X display and window, read once by install, and answers the game's close, focus and
 * pointer questions directly from the X server. Before install succeeds, each query falls back: no
 * close, focus kept, no pointer, no warp.
 */
#include "game/app/WindowWatch.h"

#include <OgreRenderWindow.h>
#include <X11/Xlib.h>

namespace {
// Whether the window `inner` is `outer` or lies inside it.
bool isWithin(Display* x, Window inner, Window outer) {
    // Walks up from inner through XQueryTree's parents until it meets outer. It stops with false
    // at the root or when a query fails; the child list is freed each step because only the parent
    // is used.
    for (Window w = inner; w != None;) {
        if (w == outer)
            return true;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x, w, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (w == root)
            return false;
        w = parent;
    }
    return false;
}
}  // namespace

void WindowWatch::install(Ogre::RenderWindow* renderWindow) {
    Display* x = nullptr;
    Window id = 0;
    renderWindow->getCustomAttribute("XDISPLAY", &x);
    renderWindow->getCustomAttribute("WINDOW", &id);
    // Without an X display and window from Ogre, nothing is registered and display stays null.
    if (!x || !id)
        return;
    Atom atom = XInternAtom(x, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x, id, &atom, 1);
    XFlush(x);
    display = x;
    window = id;
    deleteAtom = atom;
}

bool WindowWatch::closeRequested() {
    if (!display)
        return false;
    Display* x = static_cast<Display*>(display);
    XEvent event;
    bool requested = false;
    while (XCheckTypedWindowEvent(x, window, ClientMessage, &event)) {
        if (event.xclient.format == 32 && static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom)
            requested = true;
    }
    return requested;
}

bool WindowWatch::hasFocus() const {
    if (!display)
        return true;
    Display* x = static_cast<Display*>(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    // Both None and PointerRoot leave the focus with the game. The second test below also counts a
    // focus on an ancestor of the game's window.
    if (focus == None || focus == PointerRoot)
        return true;
    // The focus on the game's window (or a window in it), or on the root window (keys then go to
    // the window under the pointer): the game has it. On any other window it has not.
    return isWithin(x, focus, window) || isWithin(x, window, focus);
}

bool WindowWatch::pointerInWindow(int& px, int& py) const {
    if (!display)
        return false;
    Window root = None, child = None;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    // XQueryPointer is false when the pointer is on another screen; only the window-relative
    // coordinates are kept.
    return XQueryPointer(static_cast<Display*>(display), window, &root, &child, &rootX, &rootY, &px, &py,
                         &mask);
}

bool WindowWatch::pointerOnScreen(int& px, int& py) const {
    if (!display)
        return false;
    Window root = None, child = None;
    int windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // The same query, keeping the root-relative coordinates instead.
    return XQueryPointer(static_cast<Display*>(display), window, &root, &child, &px, &py, &windowX, &windowY,
                         &mask);
}

void WindowWatch::movePointerOnScreen(int px, int py) const {
    if (!display)
        return;
    Display* x = static_cast<Display*>(display);
    // A None source window makes the warp unconditional, to root coordinates; the flush sends it
    // at once.
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, px, py);
    XFlush(x);
}
