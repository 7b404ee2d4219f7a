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
