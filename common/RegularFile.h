#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

// The one way the game reads a file from outside the program (configuration files, the text table,
// level files and lists, the profile, the layout and creature files, level pictures): only a regular
// file is read, and only up to MaxBytes. A FIFO, a device or a folder is refused at once: opening
// never waits for a writer, and the type is checked on the opened file itself, so nothing swapped in
// after a check can be read instead. A file larger than any file of the game is refused from its
// size alone, before a byte is read: read as text, a file of a gigabyte took minutes and gigabytes
// of memory only to end in a wrong value or a missing key.
namespace RegularFile {

// Far beyond any file the game ships or writes; the editor holds its files to the same limit.
constexpr std::size_t MaxBytes = std::size_t(64) << 20;

// Whether a symbolic link at the path is followed. The game's data may be reached through links
// (an install may link its fonts or levels elsewhere). A file the programs write themselves and
// read back (settings, logs, the profile, the options, the recent levels) is read only where it
// stands: a link there is no file of theirs, and is refused as "is a symbolic link".
enum class Links { Followed, Refused };

// "File \"<path>\" is larger than 64 MiB: it is no file of the game." What a reader that ends the
// game on a bad file throws for one over MaxBytes.
std::string tooLargeMessage(const std::string& path);

// Opens the file for reading; -1 when it cannot be opened, is no regular file or holds more than
// MaxBytes, with the reason in `reason` ("is a folder", "is no regular file (a FIFO, a socket or a
// device)", "is a symbolic link", "is larger than 64 MiB" or the system's own), in `missing`
// whether there is no file of that name at all and in `tooLarge` whether it was refused for its size.
int open(const std::string& path, std::string& reason, bool& missing, bool& tooLarge,
         Links links = Links::Followed);

// The stream buffer of an opened descriptor, which it closes.
class Buffer : public std::streambuf {
public:
    explicit Buffer(int descriptor) : fd(descriptor) {}
    ~Buffer() override;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    // The errno of a read that failed (which ends the stream as its end would), 0 when none did.
    int readError() const { return error; }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

private:
    int fd;
    int error = 0;
    char data[8192];
};

// The opened file and why it was refused; built before the stream that reads it.
struct Opened {
    Opened(const std::string& path, Links links)
        : buffer(RegularFile::open(path, reason, missing, tooLarge, links)) {}
    std::string reason;
    bool missing = false;
    bool tooLarge = false;
    Buffer buffer;
};

// A regular file opened for reading as a stream. When it was refused the stream reads nothing and
// `isOpen()` is false.
class Stream : private Opened, public std::istream {
public:
    explicit Stream(const std::string& path, Links links = Links::Followed);
    bool isOpen() const { return opened; }
    const std::string& refusal() const { return reason; }
    // Refused because no file has that name.
    bool isMissing() const { return missing; }
    // Refused because it holds more than MaxBytes, or, after readAll, more than its bound.
    bool isTooLarge() const { return tooLarge; }

    // Reads the rest of the file into bytes. False, with the reason in refusal(), when the file was
    // refused, holds more than maxBytes (also when it grows past them while it is read) or could not
    // be read to its end (the system's reason): never a part of the file taken for the whole.
    bool readAll(std::string& bytes, std::size_t maxBytes = MaxBytes);

private:
    bool opened;
};

// The whole file. False when it cannot be read (missing, unreadable, no regular file); each caller
// keeps its own rule for such a file. Throws a FileError of tooLargeMessage(path) for a file over
// MaxBytes.
bool readWhole(const std::string& path, std::string& bytes, Links links = Links::Followed);

// The same checks without reading: for a file another library reads itself (a sound) or that a
// reader checks before it uses it. Throws a FileError of tooLargeMessage(path) for a file over
// MaxBytes.
bool isReadable(const std::string& path);

}  // namespace RegularFile
