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
// dialog has gone and the game still runs. On a failure it says on standard error what it saw.
bool acceptSettings(StartedProgram& game, int seconds = 180);

// Moves the pointer to a point of the 800 x 600 frame centred in the window, then clicks. The game
// handles a click where the pointer is when its next frame comes, which a busy machine may draw
// seconds later: each step waits (up to a minute) until the game has drawn a frame since the one
// before (the pixels under the pointer, where it draws its cursor, have changed), so the click is
// handled at that point whatever the frame rate. Says on standard error when no frame came.
void clickInFrame(unsigned long window, int x, int y);

}  // namespace realgame
