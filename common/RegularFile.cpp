/*
 * Opens a file from a path read-only, without waiting on a FIFO, and checks on the opened
 * descriptor itself that it is a regular file no larger than MaxBytes. Buffer then owns that
 * descriptor: it reads it in 8192-byte chunks and closes it. Stream first builds Opened, a base
 * listed before std::istream, so the descriptor and the refusal reason exist before the istream
 * attaches to the buffer. readAll takes the rest of the file under a byte bound. readWhole and
 * isReadable throw a FileError for a file over the bound and give false for any other refusal.
 */
#include "common/RegularFile.h"

#include "common/FileError.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

std::string tooLargeMessage(const std::string& path) {
    return "File \"" + path + "\" is larger than 64 MiB: it is no file of the game.";
}

// Both flags are reset first, so a caller that reuses its variables never sees a value left from
// an earlier file.
int open(const std::string& path, std::string& reason, bool& missing, bool& tooLarge, Links links) {
    missing = false;
    tooLarge = false;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                            (links == Links::Refused ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int error = errno;
        // ENOTDIR counts as missing: some part of the path is a file, so nothing of that name can
        // exist.
        missing = error == ENOENT || error == ENOTDIR;
        struct stat info;
        // O_NOFOLLOW tells a link by ELOOP, which a loop of links also gives.
        reason = links == Links::Refused && error == ELOOP && lstat(path.c_str(), &info) == 0 &&
                         S_ISLNK(info.st_mode)
                     ? "is a symbolic link"
                     : std::strerror(error);
        return -1;
    }
    struct stat info;
    // The checks below run on the descriptor, so they judge the very file that was opened,
    // whatever is at the name later.
    if (fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "is a folder" : "is no regular file (a FIFO, a socket or a device)";
        ::close(fd);
        return -1;
    }
    // MaxBytes is 64 << 20 = 67108864, so a file of 67108865 bytes is refused here before a byte
    // is read.
    if (static_cast<std::uint64_t>(info.st_size) > MaxBytes) {
        reason = "is larger than 64 MiB";
        tooLarge = true;
        ::close(fd);
        return -1;
    }
    // A regular file reads the same with O_NONBLOCK as without: it stays (clearing it would cost
    // two more system calls for each of a thousand levels a page lists).
    reason.clear();
    return fd;
}

Buffer::~Buffer() {
    if (fd >= 0)
        ::close(fd);
}

// Up to 8192 bytes are read per refill, retrying when a signal interrupts the read. A failed read
// is kept in `error` but ends the stream like its end, so readAll tells the two apart through
// readError.
Buffer::int_type Buffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (fd < 0)
        return traits_type::eof();
    ssize_t n;
    do
        n = ::read(fd, data, sizeof data);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        error = errno;
    if (n <= 0)
        return traits_type::eof();
    setg(data, data, data + n);
    return traits_type::to_int_type(*gptr());
}

Buffer::pos_type Buffer::seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) {
    if (fd < 0)
        return pos_type(off_type(-1));
    if (dir == std::ios_base::cur)
        offset -= egptr() - gptr();  // what is buffered has not been read by the caller yet
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd, offset, whence);
    if (at < 0)
        return pos_type(off_type(-1));
    // The buffer is emptied so that the next underflow reads from the new position, not stale
    // bytes.
    setg(data, data, data);
    return pos_type(at);
}

Buffer::pos_type Buffer::seekpos(pos_type position, std::ios_base::openmode mode) {
    return seekoff(off_type(position), std::ios_base::beg, mode);
}

Stream::Stream(const std::string& path, Links links)
    : Opened(path, links), std::istream(&buffer), opened(reason.empty()) {
    if (!opened)
        setstate(std::ios_base::failbit);
}

bool Stream::readAll(std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (!opened)
        return false;
    char chunk[65536];
    for (;;) {
        // At the end of the file, read sets failbit but still reports the bytes of a short last
        // chunk in gcount.
        read(chunk, sizeof chunk);
        const std::size_t got = static_cast<std::size_t>(gcount());
        // The bound is checked before appending. Example: maxBytes 100 and a 150-byte file: the
        // first chunk holds 150, so 0 + 150 > 100 refuses it.
        if (bytes.size() + got > maxBytes) {
            reason = "is larger than " + std::to_string(maxBytes) + " bytes";
            tooLarge = true;
            bytes.clear();
            return false;
        }
        bytes.append(chunk, got);
        if (*this)
            continue;
        // A short chunk means either the end or a failed read; the buffer's recorded errno decides
        // which.
        if (buffer.readError() == 0)
            return true;
        reason = std::strerror(buffer.readError());
        bytes.clear();
        return false;
    }
}

bool readWhole(const std::string& path, std::string& bytes, Links links) {
    Stream in(path, links);
    // A stream refused for its size is not open, so readAll would only return false; the check
    // here turns that case into the throw.
    if (in.isTooLarge())
        throw FileError(path, tooLargeMessage(path));
    if (!in.readAll(bytes)) {
        // Opened within the bound, it grew past it while it was read.
        if (in.isTooLarge())
            throw FileError(path, tooLargeMessage(path));
        return false;
    }
    return true;
}

bool isReadable(const std::string& path) {
    // The file is opened and closed at once, so it passes exactly the checks a later read would.
    const Stream in(path);
    if (in.isTooLarge())
        throw FileError(path, tooLargeMessage(path));
    return in.isOpen();
}

}  // namespace RegularFile
