#pragma once

#include "tests/support/ProgramRunner.h"

#include <string>
#include <utility>

// The built game run as its own process (a StartedProgram, from the root folder, as a player starts
// it), for the tests that drive the real program from outside (xdotool) and read what it leaves
// behind.
namespace realgame {

// The build tree's game executable (one constant, so a rename is one line).
std::string executable();

void copyFile(const std::string& from, const std::string& to);

// A window's size in pixels (its client area).
std::pair<int, int> windowSize(unsigned long window);
// Where the pointer is on the screen.
std::pair<int, int> pointer();

// Clicks Accept in Ogre's settings dialog once it shows (Return does nothing there); true when the
// dialog has gone and the game still runs.
bool acceptSettings(StartedProgram& game, int seconds = 120);

// Moves the pointer to a point of the 800 x 600 frame centred in the window, then clicks.
void clickInFrame(unsigned long window, int x, int y);

}  // namespace realgame
