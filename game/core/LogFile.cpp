/*
 * Opens a new log at construction and keeps a reason when it cannot. Each line is then written at
 * a tracked offset under a mutex, so lines from different threads never interleave.
 */
#include "game/core/LogFile.h"

#include "common/WholeFile.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

LogFile::LogFile(const std::string& path) {
    if (path.empty()) {
        reason = "there is no folder to keep it in";
        return;
    }
    int failure = 0;
    fd = WholeFile::startNew(path, failure);
    if (fd >= 0)
        return;
    // lstat judges a link at the name itself rather than what it points to, and a folder there
    // gets its own message before the errno is read.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        reason = "it is a folder";
    else if (WholeFile::isFolderRefusal(failure))
        reason = std::string("its folder may not be written: ") + std::strerror(failure);
    else
        reason = failure ? std::strerror(failure) : "it cannot be written";
}

LogFile::~LogFile() {
    if (fd >= 0)
        close(fd);
}

void LogFile::write(const std::string& line) {
    if (fd < 0)
        return;
    const std::string text = line + '\n';
    const std::lock_guard<std::mutex> one(writing);
    // A full disk loses the line; the game goes on.
    if (WholeFile::writeAll(fd, text.data(), text.size(), length))
        length += static_cast<off_t>(text.size());
}
