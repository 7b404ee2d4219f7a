#include "editor/framework/PlayerFolders.h"

#include "editor/framework/OwnFiles.h"
#include "common/PlayerFiles.h"

#include <cstdlib>

namespace PlayerFolders {

namespace {
bool locate(PlayerFiles::Folders& folders, std::string& error) {
    return PlayerFiles::locate([](const char* name) { return std::getenv(name); }, folders, error);
}
}  // namespace

std::string levelFolder(std::string* problem) {
    PlayerFiles::Folders folders;
    std::string error;
    if (!locate(folders, error)) {
        if (problem)
            *problem = "neither XDG_DATA_HOME nor HOME names a folder for it";
        return "";
    }
    // The game makes the same folders at its start; one it could not write stops only the game.
    PlayerFiles::create(folders, error);
    // Made already, or not: then why not, as the system says it.
    const std::string folder = folders.data + "/UserCreated";
    if (OwnFiles::makeFolder(folder, error))
        return folder;
    if (problem)
        *problem = error;
    return "";
}

std::string configFolder() {
    PlayerFiles::Folders folders;
    std::string error;
    return locate(folders, error) ? folders.config : "";
}

}  // namespace PlayerFolders
