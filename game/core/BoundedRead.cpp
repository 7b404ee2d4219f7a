#include "game/core/BoundedRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoundedRead {

namespace {

// An open file, closed on every way out.
class OpenFile {
public:
    // Non-blocking, so that opening a FIFO does not wait for a writer; a plain file ignores it.
    explicit OpenFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd >= 0)
            close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // False when the file did not open or is no plain file; throws when it is too large.
    bool check(const std::string& path, std::size_t* size = nullptr) const {
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        if (static_cast<std::uint64_t>(info.st_size) > MaxBytes)
            throw tooLargeMessage(path);
        if (size)
            *size = static_cast<std::size_t>(info.st_size);
        return true;
    }

    const int fd;
};

}  // namespace

std::string tooLargeMessage(const std::string& path) {
    return "File \"" + path + "\" is larger than 64 MiB: it is no file of the game.";
}

bool readWhole(const std::string& path, std::string& bytes) {
    bytes.clear();
    const OpenFile file(path);
    std::size_t size = 0;
    if (!file.check(path, &size))
        return false;
    bytes.reserve(size);
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0)
            return true;
        if (bytes.size() + static_cast<std::size_t>(n) > MaxBytes) {
            bytes.clear();
            throw tooLargeMessage(path);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool isReadable(const std::string& path) {
    return OpenFile(path).check(path);
}

}  // namespace BoundedRead
