#include "common/WholeFile.h"

#include "common/FileLock.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace WholeFile {

namespace {
// A new file of a unique name beside the path, with the mode less the process's umask; -1 with
// failure set to errno when the folder refuses it.
int makeTemporary(const std::string& path, const Rules& rules, std::string& temp, int& failure) {
    temp = temporaryTemplate(path, rules);
    // mkstemp makes a new file (O_EXCL): whatever lies at a name already is passed over.
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        failure = errno;
        return -1;
    }
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, rules.mode & ~mask) != 0) {
        failure = errno;
        close(fd);
        unlink(temp.c_str());
        return -1;
    }
    return fd;
}

// Gives the new file the permissions of the regular file at the path, and its owner and group
// where this user may; true when there is none.
bool takeOwnerAndMode(int fd, const std::string& path) {
    struct stat old {};
    if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return true;
    // Others may not give a file away; a member of the file's group may give it that group.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        static_cast<void>(groupOnly);
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// fsync on a folder makes a rename in it durable; a folder that refuses it is no failed write.
void syncFolderOf(const std::string& path) {
    const int fd = open(FileLock::folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + TempLetters || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Removes the file when it is a plain file of this user, untouched for `staleSeconds` and held by
// no write under way.
void removeIfStale(const std::string& file, int staleSeconds) {
    struct stat info {};
    // Only plain files of this user: never a link, never someone else's file in a shared folder.
    if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
        return;
    if (staleSeconds > 0 && info.st_mtim.tv_sec + staleSeconds > time(nullptr))
        return;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    // A write under way holds its temporary file locked until it has written it whole.
    if (fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlink(file.c_str());
    close(fd);
}
}  // namespace

std::string temporaryTemplate(const std::string& path, const Rules& rules) {
    return path + rules.tempMark + std::string(TempLetters, 'X');
}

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

void removeStaleTemporaries(const std::string& path, const Rules& rules) {
    const std::string folder = FileLock::folderOf(path);
    const std::string::size_type slash = path.rfind('/');
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + rules.tempMark;
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (isTemporaryName(entry->d_name, prefix))
                found.push_back(entry->d_name);
        closedir(dir);
    }
    for (const std::string& name : found)
        removeIfStale(folder + "/" + name, rules.staleSeconds);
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
    Rules rules;
    rules.mode = mode;
    std::string temp;
    const int fd = makeTemporary(path, rules, temp, failure);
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

bool write(const std::string& path, const std::string& content, const Rules& rules, Failure& failure) {
    failure = Failure();
    std::string temp;
    const int fd = makeTemporary(path, rules, temp, failure.error);
    if (fd < 0) {
        failure.step = Failure::Step::Create;
        return false;
    }
    // Held until the file is written and closed: a temporary file nobody holds is a stale one.
    flock(fd, LOCK_EX | LOCK_NB);
    auto fail = [&](Failure::Step step, int error) {
        failure = Failure{step, error};
        unlink(temp.c_str());
        return false;
    };
    if (rules.keepsOwnerAndMode && !takeOwnerAndMode(fd, path)) {
        const int error = errno;
        close(fd);
        return fail(Failure::Step::Create, error);
    }
    // The bytes must be on disk before the name points at them, or a crash could leave an empty file.
    const bool written = writeAll(fd, content.data(), content.size(), 0) && fsync(fd) == 0;
    const int writeError = written ? 0 : errno;
    if (close(fd) != 0 || !written)
        return fail(Failure::Step::Write, written ? errno : writeError);
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return fail(Failure::Step::Replace, errno);
    syncFolderOf(path);
    return true;
}

bool write(const std::string& path, const std::string& content, int& failure, mode_t mode) {
    Rules rules;
    rules.mode = mode;
    Failure failed;
    const bool written = write(path, content, rules, failed);
    failure = failed.error;
    return written;
}

}  // namespace WholeFile
