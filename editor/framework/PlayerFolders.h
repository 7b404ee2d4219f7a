// The designer's own folders, after the XDG base directories, shared with the game.
#pragma once

#include <string>

namespace PlayerFolders {

// The player's own level folder, whose levels the game's Custom Maps page lists:
// $XDG_DATA_HOME/korvanth/UserCreated, else ~/.local/share/korvanth/UserCreated. It is made (each
// missing step with mode 0700) when asked for. Empty when there is no home or it cannot be made,
// with the reason in `problem` when given (naming the folder and the system's reason).
std::string levelFolder(std::string* problem = nullptr);

// The editor's settings folder: $XDG_CONFIG_HOME/korvanth, else ~/.config/korvanth (not made here).
// Empty when there is no home.
std::string configFolder();

}  // namespace PlayerFolders
