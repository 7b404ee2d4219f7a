/*
 * Captures the window to a file or to an RGBA buffer, and moves the script on once per frame after
 * the base class has handled that frame.
 */
#include "tests/game_menus/ScriptedApp.h"

#include <OgreRenderWindow.h>

void ScriptedApp::screenshot(const std::string& name) {
    getWindow()->writeContentsToFile(std::string(KORV_BINARY_DIR) + "/tests/" + name);
}

std::vector<std::uint8_t> ScriptedApp::pixels() {
    Ogre::RenderWindow* window = getWindow();
    // Four bytes per pixel; the width is widened to size_t before the multiply.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(window->getWidth()) * window->getHeight() * 4);
    const Ogre::PixelBox box(window->getWidth(), window->getHeight(), 1, Ogre::PF_BYTE_RGBA, bytes.data());
    window->copyContentsToMemory(box, box);
    return bytes;
}

bool ScriptedApp::frameStarted(const Ogre::FrameEvent& evt) {
    const bool going = GameApplication::frameStarted(evt);
    if (!going)
        return false;
    ++frames;
    // At most one step runs per frame, and a step that returns false runs again next frame.
    if (stepsDone < steps.size() && steps[stepsDone]())
        ++stepsDone;
    if (stepsDone == steps.size() || frames >= frameLimit)
        getCurrentState()->requestQuit();
    return true;
}
