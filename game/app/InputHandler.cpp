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
    // The keyboard is left free, and key repeat on: OIS would otherwise switch it off server-wide
    // and never restore it, as the input objects live to the end.
    parameters.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    parameters.insert(std::make_pair(std::string("XAutoRepeatOn"), std::string("true")));

    createMouse(false);
    inputManager = OIS::InputManager::createInputSystem(parameters);
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));

    unsigned int width = 0, height = 0, depth = 0;
    int left = 0, top = 0;
    window->getMetrics(width, height, depth, left, top);
    setMouseArea(width, height);
}

void InputHandler::createMouse(bool caught) {
    // Caught: OIS grabs the pointer to the window and warps it back to the centre before it reaches
    // an edge, so turning never stops. Either way the system's pointer is hidden over the window.
    OIS::ParamList mouseParameters = parameters;
    mouseParameters.insert(
        std::make_pair(std::string("x11_mouse_grab"), std::string(caught ? "true" : "false")));
    mouseParameters.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("true")));
    mouseManager = OIS::InputManager::createInputSystem(mouseParameters);
    mouse = static_cast<OIS::Mouse*>(mouseManager->createInputObject(OIS::OISMouse, true));
    pointerCaught = caught;
}

void InputHandler::setPointerCaught(bool caught) {
    if (!mouseManager || caught == pointerCaught)
        return;
    OIS::MouseListener* listener = mouse->getEventCallback();
    const OIS::MouseState& old = mouse->getMouseState();
    const unsigned int width = static_cast<unsigned int>(old.width);
    const unsigned int height = static_cast<unsigned int>(old.height);
    mouseManager->destroyInputObject(mouse);
    OIS::InputManager::destroyInputSystem(mouseManager);
    createMouse(caught);
    mouse->setEventCallback(listener);
    setMouseArea(width, height);
}

void InputHandler::setMouseArea(unsigned int width, unsigned int height) {
    if (!mouse)
        return;
    const OIS::MouseState& state = mouse->getMouseState();
    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
}

void InputHandler::releaseInput() {
    if (mouseManager) {
        if (mouse)
            mouseManager->destroyInputObject(mouse);
        OIS::InputManager::destroyInputSystem(mouseManager);
    }
    if (inputManager) {
        if (keyboard)
            inputManager->destroyInputObject(keyboard);
        OIS::InputManager::destroyInputSystem(inputManager);
    }
    mouse = nullptr;
    keyboard = nullptr;
    inputManager = nullptr;
    mouseManager = nullptr;
}
