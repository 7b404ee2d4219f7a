#pragma once

#include <OIS.h>
#include <OgreFrameListener.h>

// Base of every screen (main menu, options, pause, play, level score). The application hands each
// frame and every input event to the current screen.
//
// Switching: a screen that wants to be replaced stores the next screen in `next` and sets
// `changeState`; the switch happens at the start of the next frame, before input capture, and the
// application then calls next->enter(old). The new screen owns the old one: it deletes it or keeps it
// to return to. Every enter() must set its own changeState back to false, or the switch repeats.
class GameState {
public:
    GameState() = default;
    virtual ~GameState() = default;

    // Entry into this screen; `previous` is the screen it replaces (null for the first screen).
    virtual void enter(GameState* previous) {}
    virtual bool frameStarted(Ogre::FrameEvent evt) { return true; }
    virtual bool frameEnded(Ogre::FrameEvent evt) { return true; }
    // Asks the program to stop at the next frame.
    virtual void requestQuit() { quit = true; }
    virtual bool hasNextState() { return changeState; }
    virtual GameState* getNextState() { return next; }
    virtual bool wantsQuit() { return quit; }
    virtual bool keyPressed(const OIS::KeyEvent& evt) { return true; }
    virtual bool keyReleased(const OIS::KeyEvent& evt) { return true; }
    virtual bool mouseMoved(const OIS::MouseEvent& evt) { return true; }
    virtual bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) { return true; }
    virtual bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) { return true; }

    // Whether the screen turns the player with the mouse: the pointer is then caught in the window
    // (hidden and held there) while the window has the focus. Every other screen leaves it free.
    virtual bool capturesPointer() const { return false; }
    // Called at each frame in which another window has the keyboard focus.
    virtual void windowUnfocused() {}

protected:
    bool changeState = false;
    GameState* next = nullptr;
    bool quit = false;
};
