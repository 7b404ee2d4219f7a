/*
 * Takes an exclusive flock on the folder a file lies in, polling without blocking until it holds
 * the lock or the wait is used up. The folder's descriptor stays open while the object lives, and
 * closing it in the destructor drops the lock. State and description are set once, in the
 * constructor.
 */
#include "common/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace {
constexpr int PollMilliseconds = 5;
}  // namespace

// "a/b.cfg" gives "a", "/b.cfg" gives "/", and "b.cfg" gives ".".
std::string FileLock::folderOf(const std::string& file) {
    const std::string::size_type slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

FileLock::FileLock(const std::string& file, int waitMilliseconds) {
    const std::string folder = folderOf(file);
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        description = "unavailable (the folder \"" + folder + "\": " + std::strerror(errno) + ")";
        return;
    }
    // waited counts only the pauses: the default 1000 makes 201 tries, and 0 makes just one.
    for (int waited = 0;; waited += PollMilliseconds) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            current = State::Held;
            description = "held";
            return;
        }
        // Any other failure ends at once as Unavailable, closing the descriptor so the destructor
        // has nothing to close.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            description = std::string("unavailable (") + std::strerror(errno) + ")";
            ::close(fd);
            fd = -1;
            return;
        }
        if (waited >= waitMilliseconds)
            break;
        const timespec pause = {0, PollMilliseconds * 1000000L};
        nanosleep(&pause, nullptr);
    }
    current = State::Busy;
    description = "busy: another copy of the game is writing it";
    ::close(fd);
    fd = -1;
}

FileLock::~FileLock() {
    if (fd >= 0)
        ::close(fd);
}
