#include "editor/framework/PlayerFolders.h"

#include "common/PlayerFiles.h"

#include <boost/filesystem.hpp>

#include <cstdlib>

namespace PlayerFolders {

namespace {
bool locate(PlayerFiles::Folders& folders) {
    std::string error;
    return PlayerFiles::locate([](const char* name) { return std::getenv(name); }, folders, error);
}
}  // namespace

std::string levelFolder() {
    PlayerFiles::Folders folders;
    if (!locate(folders))
        return "";
    // The game makes the same folders at its start; one it could not write stops only the game.
    std::string error;
    PlayerFiles::create(folders, error);
    const std::string folder = folders.data + "/UserCreated";
    boost::system::error_code failure;
    return boost::filesystem::is_directory(folder, failure) ? folder : "";
}

std::string configFolder() {
    PlayerFiles::Folders folders;
    return locate(folders) ? folders.config : "";
}

}  // namespace PlayerFolders
