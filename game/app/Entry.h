#pragma once

#include <functional>
#include <string>

class GameApplication;

// The program entry's error handling: runs the application and reports whatever escapes go() (Ogre's
// exceptions, the game's own text messages, any other exception) on standard error and, when a
// display is there, in a modal box captioned "An exception has occured!". Returns the exit code:
// 0 for a run that ended normally (the configuration dialog cancelled included), 1 for a reported
// failure, so that whoever started the game can tell. Without an X display there is nothing to run
// the game on: one line on standard error and 1, before anything of Ogre is started.
int runApplication(GameApplication& app);

// The message of a missing X display.
extern const char* const NoDisplayMessage;

// Shows the error box (or what replaces it) and writes the text to standard error.
void reportError(const std::string& text);

// Tests replace the modal box so that nothing ever waits for a click; an empty function restores it.
void setErrorBoxHandler(std::function<void(const std::string&)> handler);

// The game names its files relative to the folder of its executable ("../data", "plugins.cfg"),
// so the entry makes that folder the working folder: the game then runs the same
// wherever it was started from. When the executable belongs to an install (its data root, see
// GamePaths::installRootFor, holds "data" and "resources.cfg"), the game's data and start-up files
// are taken from there instead. Returns false (and changes nothing) when the folder cannot be found
// or entered.
bool enterProgramFolder();

// Puts the player's files (settings, logs, profile, kept options, own custom levels) in the
// player's folders after the XDG base directories (see PlayerFiles), making them as needed, and
// gives a new player a copy of the shipped profile. A folder that cannot be had only keeps its
// files from being kept (PlayerFiles::useWhatCanBeHad); true, the game starts.
bool usePlayerFolders();
