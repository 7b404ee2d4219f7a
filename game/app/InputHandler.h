#pragma once

#include <OIS.h>

// Holds the buffered OIS keyboard and mouse of the render window; the application derives from it
// and receives their callbacks.
//
// The pointer is either caught (grabbed to the window and hidden, its motion read as turning; OIS
// warps it back from the window's edges) or free (it leaves the window at will; over the window the
// menus draw their own arrow in its place). OIS fixes this when it makes the mouse, so the mouse
// has an input system of its own and is made again when the choice changes; the keyboard stays.
class InputHandler : public OIS::KeyListener, public OIS::MouseListener {
public:
    InputHandler() = default;
    // The OIS objects live until the process ends, like every other piece of the running game.
    ~InputHandler() override = default;

    // Creates the input systems on the scene context's render window, then the buffered mouse
    // (pointer free) and keyboard (mouse first), and sizes the mouse area to the window.
    void createInput();

    // Makes the mouse again with the pointer caught or free; its events keep going to the same
    // listener. Nothing happens when it already is so.
    void setPointerCaught(bool caught);
    bool isPointerCaught() const { return pointerCaught; }

    // The mouse area follows the window's size.
    void setMouseArea(unsigned int width, unsigned int height);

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

private:
    void createMouse(bool caught);

    OIS::InputManager* mouseManager = nullptr;
    bool pointerCaught = false;
};
