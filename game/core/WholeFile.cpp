#include "game/core/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace WholeFile {

bool writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool write(const std::string& path, const std::string& content, int& failure, mode_t mode) {
    const std::string temp = path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        failure = errno;
        return false;
    }
    const bool written = writeAll(fd, content.data(), content.size(), 0) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    // A failed write is the disk's refusal, not the folder's. A refused rename is the folder's (a
    // temporary file left there writable from an earlier run).
    failure = 0;
    if (written && closed) {
        if (std::rename(temp.c_str(), path.c_str()) == 0)
            return true;
        failure = errno;
    }
    unlink(temp.c_str());
    return false;
}

}  // namespace WholeFile
