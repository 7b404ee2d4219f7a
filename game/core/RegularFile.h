#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

// Reading a file whose name comes from outside the game (a level list, a folder listing, a level's
// header): only a regular file is read. A FIFO, a device or a folder is refused at once: opening
// never waits for a writer, and the type is checked on the opened file itself, so nothing swapped in
// after a check can be read instead.
namespace RegularFile {

// Opens the file for reading; -1 when it cannot be opened or is no regular file, with the reason in
// `reason` ("is a folder", "is no regular file (a FIFO, a socket or a device)" or the system's own)
// and in `missing` whether there is no file of that name at all.
int open(const std::string& path, std::string& reason, bool& missing);

// The stream buffer of an opened descriptor, which it closes.
class Buffer : public std::streambuf {
public:
    explicit Buffer(int descriptor) : fd(descriptor) {}
    ~Buffer() override;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

private:
    int fd;
    char data[8192];
};

// The opened file and why it was refused; built before the stream that reads it.
struct Opened {
    explicit Opened(const std::string& path) : buffer(RegularFile::open(path, reason, missing)) {}
    std::string reason;
    bool missing = false;
    Buffer buffer;
};

// A regular file opened for reading as a stream. When it was refused the stream reads nothing and
// `isOpen()` is false.
class Stream : private Opened, public std::istream {
public:
    explicit Stream(const std::string& path);
    bool isOpen() const { return opened; }
    const std::string& refusal() const { return reason; }
    // Refused because no file has that name.
    bool isMissing() const { return missing; }

    // Reads the rest of the file into bytes. False, with the reason in refusal(), when the file was
    // refused or holds more than maxBytes.
    bool readAll(std::string& bytes, std::size_t maxBytes);

private:
    bool opened;
};

}  // namespace RegularFile
