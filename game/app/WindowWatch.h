#pragma once

namespace Ogre {
class RenderWindow;
}

// What the game asks of its X window beyond what Ogre tells: the close box, the keyboard focus and
// the pointer.
//
// Close box: Ogre's GL window asks for the close message with an atom it may never have looked up
// (None), so the window manager would kill the game instead of asking, and Ogre's event pump would
// not recognise the message. This registers WM_DELETE_WINDOW on the window and picks the close
// message up before the pump discards it.
class WindowWatch {
public:
    void install(Ogre::RenderWindow* window);
    // True once the window manager has asked the window to close.
    bool closeRequested();

    // Whether the keyboard focus is on this window. Only a focus given to another window counts as
    // lost: an X server without a window manager (focus on the root or following the pointer)
    // leaves it with the game.
    bool hasFocus() const;

    // The pointer's position in the window's pixels; false when it is on another screen.
    bool pointerInWindow(int& x, int& y) const;
    // The pointer's position on the screen, and a move there.
    bool pointerOnScreen(int& x, int& y) const;
    void movePointerOnScreen(int x, int y) const;

private:
    void* display = nullptr;  // Ogre's X connection (Display*)
    unsigned long window = 0;
    unsigned long deleteAtom = 0;
};
