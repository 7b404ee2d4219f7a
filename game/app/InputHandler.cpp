#include "game/app/InputHandler.h"

#include "game/scene/SceneContext.h"

#include <OgreRenderWindow.h>

#include <sstream>

void InputHandler::createInput() {
    Ogre::RenderWindow* window = SceneContext::instance()->getRenderWindow();
    std::size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    std::ostringstream text;
    text << handle;
    parameters.insert(std::make_pair(std::string("WINDOW"), text.str()));
    // The pointer stays grabbed to the window so that turning with the mouse never stops at a screen
    // edge (OIS warps it back to the centre). The keyboard is left free, and key repeat on: OIS would
    // otherwise switch it off server-wide and never restore it, as the input objects live to the end.
    parameters.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("true")));
    parameters.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    parameters.insert(std::make_pair(std::string("XAutoRepeatOn"), std::string("true")));

    inputManager = OIS::InputManager::createInputSystem(parameters);
    mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));

    unsigned int width = 0, height = 0, depth = 0;
    int left = 0, top = 0;
    window->getMetrics(width, height, depth, left, top);
    const OIS::MouseState& state = mouse->getMouseState();
    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
}

void InputHandler::releaseInput() {
    if (!inputManager)
        return;
    if (mouse)
        inputManager->destroyInputObject(mouse);
    if (keyboard)
        inputManager->destroyInputObject(keyboard);
    OIS::InputManager::destroyInputSystem(inputManager);
    mouse = nullptr;
    keyboard = nullptr;
    inputManager = nullptr;
}
