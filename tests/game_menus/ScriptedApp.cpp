#include "tests/game_menus/ScriptedApp.h"

#include <OgreRenderWindow.h>

void ScriptedApp::screenshot(const std::string& name) {
    getWindow()->writeContentsToFile(std::string(KORV_BINARY_DIR) + "/tests/" + name);
}

bool ScriptedApp::frameStarted(const Ogre::FrameEvent& evt) {
    const bool going = GameApplication::frameStarted(evt);
    if (!going)
        return false;
    ++frames;
    if (stepsDone < steps.size() && steps[stepsDone]())
        ++stepsDone;
    if (stepsDone == steps.size() || frames >= frameLimit)
        getCurrentState()->requestQuit();
    return true;
}
