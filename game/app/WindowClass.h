#pragma once

namespace Ogre {
class RenderWindow;
}

// The X window class the game's render window carries ("korvanth"): desktops match the window to
// the game's desktop entry (StartupWMClass) and window rules by it. The title is not touched.
extern const char* const GameWindowClass;

// Sets the render window's WM_CLASS (instance and class name) to GameWindowClass.
void nameWindowClass(Ogre::RenderWindow* renderWindow);
