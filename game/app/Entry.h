#pragma once

#include <functional>
#include <string>

class GameApplication;

// The program entry's error handling: runs the application and reports whatever escapes go() (Ogre's
// exceptions, the game's own text messages, any other exception) on standard error and, when a
// display is there, in a modal box captioned "An exception has occured!". Returns the exit code (0).
int runApplication(GameApplication& app);

// Shows the error box (or what replaces it) and writes the text to standard error.
void reportError(const std::string& text);

// Tests replace the modal box so that nothing ever waits for a click; an empty function restores it.
void setErrorBoxHandler(std::function<void(const std::string&)> handler);

// The game names its files relative to the folder of its executable ("../data", "plugins.cfg",
// "Ogre.log"), so the entry makes that folder the working folder: the game then runs the same
// wherever it was started from. When the executable belongs to an install (its data root, see
// GamePaths::installRootFor, holds "data" and "resources.cfg"), the game's data and start-up files
// are taken from there instead. Returns false (and changes nothing) when the folder cannot be found
// or entered.
bool enterProgramFolder();
