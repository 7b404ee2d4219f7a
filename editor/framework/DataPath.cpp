#include "editor/framework/DataPath.h"

#include <boost/filesystem.hpp>

std::string dataPath(const std::string& relative) {
    // initial_path() remembers the directory of its first call; the editor's entry calls it
    // before anything can change the current directory.
    return (boost::filesystem::initial_path() / relative).string();
}
