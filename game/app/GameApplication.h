#pragma once

#include "game/app/InputHandler.h"
#include "game/app/WindowCloseWatch.h"

#include <OgreFrameListener.h>

namespace Ogre {
class Root;
class RenderWindow;
class ConfigDialog;
class OverlaySystem;
class LogManager;
}  // namespace Ogre

class GameState;
class SceneContext;

// The application: starts Ogre (configuration dialog, render window, scene, fonts), then OIS and the
// first screen, and runs Ogre's rendering loop. Each frame it switches screens when the current one
// asks, stops when the screen wants to quit or the window is closed, captures input (whose callbacks
// go to the current screen) and lets the screen do its frame work.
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
    // The first screen, entered with null once the scene exists.
    virtual GameState* createFirstState();

private:
    bool configure();
    void setupResources();

    Ogre::Root* root;
    Ogre::RenderWindow* window;
    GameState* currentState;
    SceneContext* scene;
    bool running;
    Ogre::OverlaySystem* overlaySystem;
    Ogre::ConfigDialog* configDialog;
    Ogre::LogManager* logManager;
    WindowCloseWatch closeWatch;
};
