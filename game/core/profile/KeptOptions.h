#pragma once

#include <string>

// The player's choices on the options page.
struct GameOptions {
    bool shadows = true;
    bool music = true;
    bool sound = true;
};

// The options kept between runs in a small text file of "key: value" lines ("shadows: off").
// Reading is forgiving: a missing or unreadable file (a link or a FIFO there is not read), an
// unknown line or a value that is neither "on" nor "off" keeps what the options held. The file is
// written whole (temporary file, rename, which replaces a link or a FIFO at the name),
// under the file's lock (FileLock); an option this copy of the game did not change since it last
// read or wrote the file keeps what another copy may have written there since.
namespace KeptOptions {

// False when there was no file to read (the options are left as they were). A file too large to be
// one is refused with RegularFile's message, thrown.
bool read(const std::string& path, GameOptions& options);
// False, with a message naming the file, when it could not be written; the old file then stays.
bool write(const std::string& path, const GameOptions& options, std::string& error);
// "shadows on, music off, sound on", for the log.
std::string describe(const GameOptions& options);

}  // namespace KeptOptions
