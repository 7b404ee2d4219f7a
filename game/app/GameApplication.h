#pragma once

#include "game/app/InputHandler.h"
#include "game/app/WindowWatch.h"

#include <OgreFrameListener.h>

#include <memory>

namespace Ogre {
class Root;
class RenderWindow;
class ConfigDialog;
class OverlaySystem;
class LogManager;
}  // namespace Ogre

class GameState;
class OgreLogFile;
class SceneContext;

// The application: starts Ogre (configuration dialog, render window, scene, fonts), then OIS and the
// first screen, and runs Ogre's rendering loop. Each frame it switches screens when the current one
// asks, stops when the screen wants to quit or the window is closed, catches or frees the pointer
// as the screen and the window's focus ask, captures input (whose callbacks go to the current
// screen) and lets the screen do its frame work; when the window changes size, the screens are laid
// out again.
class GameApplication : public Ogre::FrameListener, public InputHandler {
public:
    GameApplication();
    // Deletes the Ogre root (and the overlay system, which must go before it). The current screen,
    // the input objects and the singletons live until the process ends.
    ~GameApplication() override;

    // The whole run; returns when the rendering loop ends or the configuration dialog is cancelled.
    void go();

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    // Forwarded to the current screen; OIS always gets true back.
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    // The dialog go() shows; Ogre's native one unless set (tests hand in one that accepts or cancels).
    void setConfigDialog(Ogre::ConfigDialog* dialog) { configDialog = dialog; }

    GameState* getCurrentState() const { return currentState; }
    Ogre::Root* getRoot() const { return root; }
    Ogre::RenderWindow* getWindow() const { return window; }
    bool isRunning() const { return running; }

protected:
    // The first screen, entered with null once the scene exists: the main menu, or the play screen
    // of a level given on the command line (DirectPlay).
    virtual GameState* createFirstState();
    // Draws frames until a frame listener ends the run: Ogre's own loop, each frame taking the time
    // that really passed since the last (tests draw theirs in steps of a fixed time).
    virtual void runFrames();

private:
    bool configure();
    void setupResources();
    // Tells the screen when another window has the focus, then catches the pointer when the screen
    // turns with the mouse and the window has the focus, and frees it otherwise.
    void followFocus();
    // Makes the input objects (the first time) or the mouse again, with the pointer caught or free.
    void makeInput(bool pointerCaught);
    // Places the screens' frames, the menu cursor's bounds and the mouse area for a new window size.
    void followWindowSize();
    // While the pointer is free, puts the menu cursor where the pointer is in the window (OIS moves
    // it by the pointer's motion, which a pointer that left the window and came back would lose).
    void followFreePointer();

    // Receives the OIS mouse's events for the application: pointer motion while the pointer is
    // free first brings the menu cursor to the pointer.
    class MouseEvents : public OIS::MouseListener {
    public:
        explicit MouseEvents(GameApplication& app) : app(app) {}
        bool mouseMoved(const OIS::MouseEvent& evt) override;
        bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
        bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    private:
        GameApplication& app;
    };

    Ogre::Root* root;
    Ogre::RenderWindow* window;
    GameState* currentState;
    SceneContext* scene;
    bool running;
    Ogre::OverlaySystem* overlaySystem;
    Ogre::ConfigDialog* configDialog;
    Ogre::LogManager* logManager;
    std::unique_ptr<OgreLogFile> logFile;  // outlives the log manager, which calls it
    WindowWatch windowWatch;
    MouseEvents mouseEvents{*this};
    bool windowFocused = true;
    unsigned int windowWidth = 0;
    unsigned int windowHeight = 0;
};
