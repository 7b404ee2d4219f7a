#pragma once

#include <cstdint>
#include <string>

// The one way the game reads a file that comes from outside the program: configuration files, the
// text table, level files, the campaign list, the profile, the layout and creature files and the
// level pictures. A file no game file can be (larger than MaxBytes) is refused from its size alone,
// before a byte is read, with a message that names it: read as text, a file of a gigabyte took
// minutes and gigabytes of memory only to end in a wrong value or a missing key.
namespace BoundedRead {

// Far beyond any file the game ships or writes; the editor holds its files to the same limit.
constexpr std::uint64_t MaxBytes = 64ull << 20;

// "File \"<path>\" is larger than 64 MiB: it is no file of the game." The message a refused file
// is thrown with.
std::string tooLargeMessage(const std::string& path);

// Reads the whole file into bytes. False when it cannot be read: missing, not readable, or no plain
// file (a folder, a FIFO or a device, which are never waited on or read without end). Throws
// tooLargeMessage(path) when it holds more than MaxBytes, also when it grows past them while it is
// read. Each caller keeps its own rule for a file it cannot read.
bool readWhole(const std::string& path, std::string& bytes);

// The same checks without reading: true for a readable plain file within MaxBytes, false when it
// cannot be read, and throws tooLargeMessage(path) for a larger one. For files that another
// library reads itself (sounds) and for readers that only check a file before they use it.
bool isReadable(const std::string& path);

}  // namespace BoundedRead
