#pragma once

namespace Ogre {
class RenderWindow;
}

// Sees the window manager's close box on X11. Ogre's GL window asks for the close message with an
// atom it may never have looked up (None), so the window manager would kill the game instead of
// asking, and Ogre's event pump would not recognise the message. This registers WM_DELETE_WINDOW on
// the window and picks the close message up before the pump discards it.
class WindowCloseWatch {
public:
    void install(Ogre::RenderWindow* window);
    // True once the window manager has asked the window to close.
    bool closeRequested();

private:
    void* display = nullptr;  // Ogre's X connection (Display*)
    unsigned long window = 0;
    unsigned long deleteAtom = 0;
};
