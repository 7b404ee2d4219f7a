#pragma once

#include <OIS.h>

// Holds the buffered OIS keyboard and mouse of the render window; the application derives from it
// and receives their callbacks.
class InputHandler : public OIS::KeyListener, public OIS::MouseListener {
public:
    InputHandler() = default;
    // The OIS objects live until the process ends, like every other piece of the running game.
    ~InputHandler() override = default;

    // Creates the input system on the scene context's render window, then the buffered mouse and
    // keyboard (mouse first), and sizes the mouse area to the window.
    void createInput();

    // Gives the pointer back to the desktop by destroying the input objects; the entry does this
    // before it shows an error box, which must be clickable.
    void releaseInput();

    OIS::Keyboard* getKeyboard() const { return keyboard; }
    OIS::Mouse* getMouse() const { return mouse; }

protected:
    OIS::InputManager* inputManager = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::ParamList parameters;
};
