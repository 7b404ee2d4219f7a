// The editor's own entry, called by the GUI kit's process entry with the application object.
#pragma once

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

#include <string>

class MainWinClass;

// Prepares the process (initial directory, FreeImage; main() has already moved to the executable's
// folder and made the level's path absolute), builds the main window,
// makes the level view the loop's heartbeat, opens the level named first on the command line and
// runs the message loop. Returns the exit code.
int runEditor(SmartWin::Application& application);

// Everything of runEditor but the loop; returns the main window (the kit owns it).
MainWinClass* startEditor(SmartWin::Application& application);

// The folder of the running executable, where the editor's data files lie.
std::string executableFolder();

// Where the editor's data files lie: the installed data folder (KORV_INSTALL_EDITOR_DATA_FROM_BIN,
// relative to the executable's folder) when it exists, else the executable's own folder (the
// build tree).
std::string editorDataFolder();

// A command-line path as the user meant it: relative to the folder the program was started in.
// Call it before the current folder changes.
std::string fromStartFolder(const std::string& path);
