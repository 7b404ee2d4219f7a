#include "common/WholeFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {
const char* const TempMark = ".tmp";
constexpr std::size_t TempLetters = 6;  // mkstemp's

// A new file of a unique name beside the path, with the mode less the process's umask; -1 with
// failure set to errno when the folder refuses it.
int makeTemporary(const std::string& path, std::string& temp, int& failure, mode_t mode) {
    temp = path + TempMark + std::string(TempLetters, 'X');
    // mkstemp makes a new file (O_EXCL): whatever lies at a name already is passed over.
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        failure = errno;
        return -1;
    }
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, mode & ~mask) != 0) {
        failure = errno;
        close(fd);
        unlink(temp.c_str());
        return -1;
    }
    return fd;
}
}  // namespace

bool writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;  // nothing written and no error: no room
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + TempMark;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + TempLetters || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool letters = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            letters = letters && std::isalnum(static_cast<unsigned char>(name[i]));
        struct stat info;
        const std::string file = (slash == std::string::npos ? "" : folder) + name;
        if (letters && lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlink(file.c_str());
    }
    closedir(dir);
}

bool isFolderRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

bool rewriteInPlace(const std::string& path, const std::string& old, const std::string& content) {
    const int fd = openExisting(path);
    if (fd < 0)
        return false;
    // Written in one piece over the old bytes, the new content never leaves a piece of the old one
    // behind it: a shorter one is padded with spaces to the old length (a blank last line, which
    // the reader passes over), and only then is the file cut to the new length. A kill between any
    // two steps leaves the old profile, the new one padded, or the new one.
    std::string padded = content;
    if (padded.size() < old.size())
        padded.append(old.size() - padded.size(), ' ');
    const bool done = writeAll(fd, padded.data(), padded.size(), 0) && fsync(fd) == 0;
    if (done) {
        // A file that cannot be cut keeps the padding, which reads as nothing.
        if (padded.size() > content.size() && ftruncate(fd, static_cast<off_t>(content.size())) == 0)
            fsync(fd);
    } else {
        // The old bytes fit where they were: restore them so a full disk loses no record.
        writeAll(fd, old.data(), old.size(), 0);
        if (ftruncate(fd, static_cast<off_t>(old.size())) == 0)
            fsync(fd);
    }
    close(fd);
    return done;
}

int openExisting(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // A regular file writes the same either way; blocking writes are the usual kind.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int startNew(const std::string& path, int& failure, mode_t mode) {
    std::string temp;
    const int fd = makeTemporary(path, temp, failure, mode);
    if (fd < 0)
        return -1;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        failure = errno;
        close(fd);
        unlink(temp.c_str());
        return -1;
    }
    return fd;
}

bool write(const std::string& path, const std::string& content, int& failure, mode_t mode) {
    std::string temp;
    const int fd = makeTemporary(path, temp, failure, mode);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, content.data(), content.size(), 0) && fsync(fd) == 0;
    // A failed write is the disk's refusal (ENOSPC, EIO), not the folder's. A refused rename is the
    // folder's.
    failure = written ? 0 : errno;
    const bool closed = close(fd) == 0;
    if (written && !closed)
        failure = errno;
    if (written && closed) {
        if (std::rename(temp.c_str(), path.c_str()) == 0)
            return true;
        failure = errno;
    }
    unlink(temp.c_str());
    return false;
}

}  // namespace WholeFile
