#include "editor/ui/RecentLevels.h"

#include "editor/framework/OwnFiles.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Eight paths take far less; anything larger is not this list.
constexpr std::size_t kLargestFile = 64 * 1024;

}  // namespace

RecentLevels::RecentLevels(std::string path) : file(std::move(path)) {
    // Read where it stands, without waiting: a link, a FIFO or the like there is no list of the
    // editor's (the next write replaces it). A list that cannot be read (a file this user may not
    // read, a folder) is kept as it is, and each write says so.
    std::string text;
    if (file.empty() || OwnFiles::read(file, kLargestFile, text, unreadable) != OwnFiles::ReadResult::Read)
        return;
    std::istringstream in(text);
    std::string line;
    while (list.size() < kKept && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && std::find(list.begin(), list.end(), line) == list.end())
            list.push_back(line);
    }
}

std::string RecentLevels::defaultFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    boost::filesystem::path folder;
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return std::string();
        folder = boost::filesystem::path(home) / ".config";
    }
    return (folder / "korvanth" / "recent-levels").string();
}

bool RecentLevels::add(const std::string& path) {
    // One path a line: a name with a line break in it cannot be listed.
    if (path.find_first_of("\r\n") != std::string::npos)
        return true;
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > kKept)
        list.resize(kKept);
    return store();
}

bool RecentLevels::store() {
    if (file.empty()) {
        lastProblem = "neither XDG_CONFIG_HOME nor HOME names a folder for it";
        return false;
    }
    if (!unreadable.empty()) {
        lastProblem = "\"" + file + "\" " + unreadable + ", and it is left as it is";
        return false;
    }
    std::string text;
    for (const std::string& p : list)
        text += p + '\n';
    // Written whole under a temporary name of its own, so two editors saving at once never meet.
    if (OwnFiles::write(file, text, lastProblem))
        return true;
    lastProblem = "\"" + file + "\" " + lastProblem;
    return false;
}
