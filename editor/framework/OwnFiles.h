// The files the editor keeps for itself (the recent levels, FLTK's options, screenshots), kept as
// the game keeps the player's files: read where they stand, never through a link or from a FIFO,
// and written whole, a temporary file renamed into place. A link, a FIFO or the like at such a
// name is no file of the editor's: the write puts a file in its place, never writing through it.
// A folder there, or a file the editor cannot read, is kept as it is.
#pragma once

#include <cstddef>
#include <string>

namespace OwnFiles {

// What lies at the path when it is something other than a regular file, as a message names it:
// "a symbolic link to \"<target>\"", "a folder", "a FIFO", "a socket" or "a device"; "" when a
// regular file or nothing lies there. Found with lstat: nothing is followed or opened.
std::string otherThanAFile(const std::string& path);

enum class ReadResult {
    Read,    // read whole
    Absent,  // nothing there, or a link, a FIFO, a socket or a device: a write puts the file there
    Kept,    // a folder, or a file that cannot be read or is too large: never to be written over
};

// Reads the file where it stands, up to maxBytes, without following a link or waiting on a FIFO.
// For Kept, `problem` says why, to follow the file's name ("is a folder", "cannot be read
// (Permission denied)").
ReadResult read(const std::string& file, std::size_t maxBytes, std::string& content, std::string& problem);

// Makes the folder and each missing one on the way, each with mode 0700 (the XDG rules for the
// player's folders). False, with `problem` naming the folder and the system's reason, when one
// cannot be made or something other than a folder is in the way.
bool makeFolder(const std::string& folder, std::string& problem);

// Writes the content whole at the file's name, making its folder when missing. False when it
// cannot, with `problem` to follow the file's name, giving the system's reason for the call that
// failed ("cannot be written (Read-only file system)", "cannot be written: cannot make the folder
// \"<folder>\": Permission denied").
bool write(const std::string& file, const std::string& content, std::string& problem);

}  // namespace OwnFiles
