#include "game/app/GameApplication.h"

#include "game/app/DisplaySettings.h"
#include "game/app/OgreLogFile.h"
#include "game/screens/GameState.h"
#include "game/app/ResourceLocations.h"
#include "game/app/StartScreen.h"
#include "game/app/WindowClass.h"
#include "common/GamePaths.h"
#include "common/PlayerFiles.h"
#include "game/core/profile/Profile.h"
#include "game/gui/GuiSystem.h"
#include "game/level/Level.h"
#include "game/render/RendererChoice.h"
#include "game/screens/DirectPlay.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ScreenOverlays.h"
#include "game/scene/SceneContext.h"

#include <Ogre.h>
#include <OgreBitesConfigDialog.h>
#include <OgreWindowEventUtilities.h>
#include <Overlay/OgreOverlaySystem.h>

#include <iostream>
#include <stdexcept>
#include <sys/stat.h>

namespace {
// Why no render system was loaded from the plug-in list.
std::string noRenderSystemMessage(const std::string& plugins) {
    struct stat info;
    const bool present = stat(plugins.c_str(), &info) == 0;
    const std::string seeLog = PlayerFiles::ogreLog().empty() ? "" : " (see " + PlayerFiles::ogreLog() + ")";
    std::string why = !present            ? "is missing"
                      : info.st_size == 0 ? "is empty"
                                          : "names no render system that could be loaded" + seeLog;
    return "No render system was loaded: Ogre's plug-in list \"" + plugins + "\" " + why +
           ". The game cannot draw without one; reinstalling it should bring the list back.";
}
}  // namespace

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
    // The input objects hold the window, and the last screen may still hold overlays and the level's
    // objects: both go while Ogre is still up.
    releaseInput();
    delete currentState;
    currentState = nullptr;
    if (window)
        OgreBites::WindowEventUtilities::_removeRenderWindow(window);
    delete overlaySystem;
    delete root;
    delete logManager;
}

void GameApplication::go() {
    // Ogre's log goes to "Ogre.log" only, not to the terminal the game was started from, and is
    // written by the game: Ogre would open the file as it finds it.
    // Without a folder for the logs (PlayerFiles) the log keeps its name and writes nowhere.
    const std::string logName = PlayerFiles::ogreLog().empty() ? "Ogre.log" : PlayerFiles::ogreLog();
    if (!Ogre::LogManager::getSingletonPtr()) {
        logManager = new Ogre::LogManager();
        logFile = std::make_unique<OgreLogFile>(PlayerFiles::ogreLog());
        logManager->createLog(logName, true, false, true)->addListener(logFile.get());
    }
    // A value that cannot be used is refused now, not once the player has chosen settings.
    RendererChoice::checkForcedProfile();
    const std::string plugins = GamePaths::pluginList();
    try {
        // No settings file for Ogre: the game reads and writes ogre.cfg itself (DisplaySettings),
        // so Ogre's dialog shows what the game restored and saves nothing.
        root = new Ogre::Root(plugins, "", logName);
    } catch (const Ogre::Exception& e) {
        throw std::runtime_error("Ogre's plug-in list \"" + plugins +
                                 "\" names a plug-in that could not be loaded: " + e.getFullDescription());
    }
    // Ogre's dialog would show an empty list whose Accept does nothing.
    if (root->getAvailableRenderers().empty())
        throw std::runtime_error(noRenderSystemMessage(plugins));
    // Overlays (and their font manager) live in their own system, made before any resource group.
    overlaySystem = new Ogre::OverlaySystem();
    setupResources();
    if (!configure())
        return;

    // The renderer is known once the window is open: the speed-ups that pay on it are chosen now.
    scene->setup(root, window, RendererChoice::settingsFor(root->getRenderSystem()));
    root->addFrameListener(this);
    if (!PlayerFiles::options().empty())
        Level::instance()->restoreOptions();

    currentState = createFirstState();
    currentState->enter(nullptr);

    makeInput(false);
    keyboard->setEventCallback(this);
    mouse->setEventCallback(&mouseEvents);

    runFrames();
    // A record another copy's lock kept back is not lost when the game ends: the last try waits
    // as long as that copy can take to write the largest profile.
    const std::string error = LevelScoreState::writeWaitingRecords(Profile::LastLockWait);
    if (!error.empty())
        std::cerr << "korvanth: " << error << " The records of this run not written before are lost."
                  << std::endl;
}

GameState* GameApplication::createFirstState() {
    return DirectPlay::chosen() ? DirectPlay::firstScreen() : new MainMenuState();
}

void GameApplication::runFrames() {
    root->startRendering();
}

void GameApplication::setupResources() {
    addResourceLocations(GamePaths::startupFile("resources.cfg"));
}

bool GameApplication::configure() {
    Ogre::ConfigDialog* dialog = configDialog ? configDialog : OgreBites::getNativeConfigDialog();
    // Without a usable saved configuration the dialog starts from the first renderer's defaults;
    // without a folder for the player's settings (PlayerFiles) the choice is not kept either.
    const std::string settings = PlayerFiles::ogreConfig();
    DisplaySettings::restore(*root, settings, std::cerr);
    if (!settings.empty())
        DisplaySettings::save(*root, settings, std::cerr);
    if (!root->showConfigDialog(dialog))
        return false;
    DisplaySettings::repair(*root->getRenderSystem(), settings, std::cerr);
    if (!settings.empty())
        DisplaySettings::save(*root, settings, std::cerr);
    window = root->initialise(true, "OGRE Render Window");
    nameWindowClass(window);
    // Ogre's loop no longer reads window events; frameEnded pumps them so the close box is seen.
    OgreBites::WindowEventUtilities::_addRenderWindow(window);
    windowWatch.install(window);
    windowWidth = window->getWidth();
    windowHeight = window->getHeight();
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

    followFocus();
    keyboard->capture();
    mouse->capture();

    if (running)
        return currentState->frameStarted(evt);
    return false;
}

bool GameApplication::frameEnded(const Ogre::FrameEvent& evt) {
    if (!running)
        return false;
    if (windowWatch.closeRequested()) {
        LevelScoreState::writeWaitingRecords(Profile::DefaultLockWait);
        window->destroy();
    }
    OgreBites::WindowEventUtilities::messagePump();
    if (window->isClosed())
        return false;
    followWindowSize();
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

void GameApplication::followFocus() {
    const bool focused = windowWatch.hasFocus();
    if (focused != windowFocused)
        Ogre::LogManager::getSingleton().logMessage(focused ? "The window has the focus"
                                                            : "The window lost the focus");
    windowFocused = focused;
    if (!focused)
        currentState->windowUnfocused();
    const bool caught = focused && currentState->capturesPointer();
    if (caught == isPointerCaught())
        return;
    makeInput(caught);
    Ogre::LogManager::getSingleton().logMessage(caught ? "Pointer caught in the window" : "Pointer free");
}

void GameApplication::makeInput(bool pointerCaught) {
    // OIS puts the pointer in the window's corner whenever it makes the mouse: a free pointer goes
    // back to where it was.
    int x = 0, y = 0;
    const bool known = windowWatch.pointerOnScreen(x, y);
    if (!mouse)
        createInput();
    setPointerCaught(pointerCaught);
    if (!pointerCaught && known)
        windowWatch.movePointerOnScreen(x, y);
}

void GameApplication::followWindowSize() {
    const unsigned int width = window->getWidth();
    const unsigned int height = window->getHeight();
    if (width == windowWidth && height == windowHeight)
        return;
    ScreenOverlays::placeFramesAgain(static_cast<int>(windowWidth), static_cast<int>(windowHeight));
    windowWidth = width;
    windowHeight = height;
    setMouseArea(width, height);
    GuiSystem::instance()->followViewportSize();
}

void GameApplication::followFreePointer() {
    GuiSystem* gui = GuiSystem::instance();
    int x = 0, y = 0;
    if (isPointerCaught() || !gui->isRunning() || !windowWatch.pointerInWindow(x, y))
        return;
    OIS::MouseState state;
    state.width = static_cast<int>(windowWidth);
    state.height = static_cast<int>(windowHeight);
    state.X.abs = x;
    state.Y.abs = y;
    state.X.rel = x - static_cast<int>(gui->getMouseX());
    state.Y.rel = y - static_cast<int>(gui->getMouseY());
    if (state.X.rel != 0 || state.Y.rel != 0)
        mouseMoved(OIS::MouseEvent(mouse, state));
}

bool GameApplication::MouseEvents::mouseMoved(const OIS::MouseEvent& evt) {
    if (!app.isPointerCaught() && GuiSystem::instance()->isRunning()) {
        // The motion is the pointer's way to where it is now; the wheel still counts.
        app.followFreePointer();
        if (evt.state.Z.rel == 0)
            return true;
        OIS::MouseState wheel = evt.state;
        wheel.X.rel = 0;
        wheel.Y.rel = 0;
        return app.mouseMoved(OIS::MouseEvent(app.mouse, wheel));
    }
    return app.mouseMoved(evt);
}

bool GameApplication::MouseEvents::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) {
    app.followFreePointer();
    return app.mousePressed(evt, id);
}

bool GameApplication::MouseEvents::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) {
    return app.mouseReleased(evt, id);
}
