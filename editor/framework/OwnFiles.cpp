/*
 * Works out what lies at a path with lstat, reads a file through RegularFile with links refused
 * and sorts a failed read into Absent or Kept, and makes a file's folder step by step before
 * WholeFile writes the content.
 */
#include "editor/framework/OwnFiles.h"

#include "common/RegularFile.h"
#include "common/WholeFile.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace OwnFiles {

std::string otherThanAFile(const std::string& path) {
    struct stat info {};
    // A failed lstat, including a missing name, gives the same empty answer as a regular file.
    if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return "";
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        // readlink does not end its output with a null; a target that fills the whole buffer may
        // be cut off, so then no target is named.
        return n > 0 && n < static_cast<ssize_t>(sizeof target)
                   ? "a symbolic link to \"" + std::string(target, static_cast<std::size_t>(n)) + "\""
                   : "a symbolic link";
    }
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISFIFO(info.st_mode))
        return "a FIFO";
    return S_ISSOCK(info.st_mode) ? "a socket" : "a device";
}

ReadResult read(const std::string& file, std::size_t maxBytes, std::string& content, std::string& problem) {
    content.clear();
    problem.clear();
    RegularFile::Stream in(file, RegularFile::Links::Refused);
    if (in.readAll(content, maxBytes))
        return ReadResult::Read;
    struct stat info {};
    // Besides a missing file, anything lstat shows as neither a regular file nor a folder, such as
    // a link or a FIFO, counts as absent and may be replaced.
    if (in.isMissing() ||
        (lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)))
        return ReadResult::Absent;
    const std::string& reason = in.refusal();
    // The reader's own reasons read on from the name ("is a folder"); the system's are quoted.
    problem = reason.compare(0, 3, "is ") == 0 ? reason : "cannot be read (" + reason + ")";
    return ReadResult::Kept;
}

bool makeFolder(const std::string& folder, std::string& problem) {
    // The search starts after position 0, so an absolute path's root is never made: "/a/b" tries
    // "/a", then "/a/b" once slash is npos and substr takes the whole string.
    for (std::string::size_type slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        struct stat info {};
        // EEXIST lets a folder that appeared between the stat and the mkdir pass on to the check
        // below.
        if (stat(step.c_str(), &info) != 0 && mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make the folder \"" + step + "\": " + std::strerror(errno);
            return false;
        }
        // Something else may be in the way: a file, a FIFO, a link that leads nowhere.
        if (stat(step.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            const std::string there = otherThanAFile(step);
            problem = "cannot make the folder \"" + step + "\": " + (there.empty() ? "a file" : there) +
                      " is in its place";
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

bool write(const std::string& file, const std::string& content, std::string& problem) {
    const std::string::size_type slash = file.rfind('/');
    // slash > 0 skips a file directly under the root, and a name without a slash needs no folder.
    if (slash != std::string::npos && slash > 0 && !makeFolder(file.substr(0, slash), problem)) {
        problem = "cannot be written: " + problem;
        return false;
    }
    int failure = 0;
    if (!WholeFile::write(file, content, failure)) {
        problem = "cannot be written" + (failure ? std::string(" (") + std::strerror(failure) + ")" : "");
        return false;
    }
    problem.clear();
    return true;
}

}  // namespace OwnFiles
