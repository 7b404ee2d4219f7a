#include "game/app/GameApplication.h"

#include "game/app/GameState.h"
#include "game/app/ResourceLocations.h"
#include "game/app/StartScreen.h"
#include "game/app/WindowClass.h"
#include "game/screens/MainMenuState.h"
#include "game/scene/SceneContext.h"

#include <Ogre.h>
#include <OgreBitesConfigDialog.h>
#include <OgreWindowEventUtilities.h>
#include <Overlay/OgreOverlaySystem.h>

GameApplication::GameApplication()
    : root(nullptr),
      window(nullptr),
      currentState(nullptr),
      scene(SceneContext::instance()),
      running(true),
      overlaySystem(nullptr),
      configDialog(nullptr),
      logManager(nullptr) {}

GameApplication::~GameApplication() {
    if (window)
        OgreBites::WindowEventUtilities::_removeRenderWindow(window);
    delete overlaySystem;
    delete root;
    delete logManager;
}

void GameApplication::go() {
    // Ogre's log goes to "Ogre.log" only, not to the terminal the game was started from.
    if (!Ogre::LogManager::getSingletonPtr()) {
        logManager = new Ogre::LogManager();
        logManager->createLog("Ogre.log", true, false, false);
    }
    root = new Ogre::Root("plugins.cfg", "ogre.cfg", "Ogre.log");
    // Overlays (and their font manager) live in their own system, made before any resource group.
    overlaySystem = new Ogre::OverlaySystem();
    setupResources();
    if (!configure())
        return;

    scene->setup(root, window);
    root->addFrameListener(this);

    currentState = createFirstState();
    currentState->enter(nullptr);

    createInput();
    keyboard->setEventCallback(this);
    mouse->setEventCallback(this);

    root->startRendering();
}

GameState* GameApplication::createFirstState() {
    return new MainMenuState();
}

void GameApplication::setupResources() {
    addResourceLocations("resources.cfg");
}

bool GameApplication::configure() {
    Ogre::ConfigDialog* dialog = configDialog ? configDialog : OgreBites::getNativeConfigDialog();
    // Without a saved configuration the dialog would start with no renderer chosen; offer the first.
    if (!root->restoreConfig() && !root->getAvailableRenderers().empty())
        root->setRenderSystem(root->getAvailableRenderers().front());
    if (!root->showConfigDialog(dialog))
        return false;
    window = root->initialise(true, "OGRE Render Window");
    nameWindowClass(window);
    // Ogre's loop no longer reads window events; frameEnded pumps them so the close box is seen.
    OgreBites::WindowEventUtilities::_addRenderWindow(window);
    closeWatch.install(window);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    return true;
}

bool GameApplication::frameStarted(const Ogre::FrameEvent& evt) {
    if (currentState->hasNextState() && currentState->getNextState()) {
        GameState* old = currentState;
        currentState = currentState->getNextState();
        currentState->enter(old);
    }
    if (currentState->wantsQuit())
        running = false;

    keyboard->capture();
    mouse->capture();

    if (running)
        return currentState->frameStarted(evt);
    return false;
}

bool GameApplication::frameEnded(const Ogre::FrameEvent& evt) {
    if (!running)
        return false;
    if (closeWatch.closeRequested())
        window->destroy();
    OgreBites::WindowEventUtilities::messagePump();
    if (window->isClosed())
        return false;
    // A change of screen asked for in this frame has usually loaded a level, and Ogre measures
    // the next frame from this one's start: the new screen would get the whole load as one long
    // first frame, which the play screen steps through in full (and Ogre's particle systems and
    // controllers with it) before its first picture. Forgetting the frame times starts the new
    // screen from zero.
    if (currentState->hasNextState())
        root->clearEventTimes();
    return currentState->frameEnded(evt);
}

bool GameApplication::keyPressed(const OIS::KeyEvent& evt) {
    currentState->keyPressed(evt);
    return true;
}

bool GameApplication::keyReleased(const OIS::KeyEvent& evt) {
    currentState->keyReleased(evt);
    return true;
}

bool GameApplication::mouseMoved(const OIS::MouseEvent& evt) {
    currentState->mouseMoved(evt);
    return true;
}

bool GameApplication::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) {
    currentState->mousePressed(evt, id);
    return true;
}

bool GameApplication::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) {
    currentState->mouseReleased(evt, id);
    return true;
}
