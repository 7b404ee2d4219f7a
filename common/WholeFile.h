#pragma once

#include <string>
#include <sys/types.h>

// Writing a file whole: the content goes to a temporary file of a unique name beside it
// ("<name>.tmp" and six letters, made by mkstemp), is synced, and that file then replaces the old
// one by a rename, so a reader never meets half a file and a failed write leaves what was stored
// untouched. Nothing but a regular file is ever written through: the temporary file is new (a
// FIFO, a link or anything else already lying at a name is never opened, never waited on), and a
// file rewritten where it stands is opened without following a link or waiting and checked after
// it is opened.
namespace WholeFile {

// False when the file could not be written; failure is then the errno of the call that failed:
// creating or renaming the temporary file (the folder refused it, see isFolderRefusal), or writing,
// syncing or closing it (the disk refused it: ENOSPC, EIO), 0 when no call said why. The temporary
// file is removed after a failure.
bool write(const std::string& path, const std::string& content, int& failure, mode_t mode = 0644);

// For a file written a piece at a time (a log): a new, empty file of the given mode made under a
// unique temporary name and renamed to the path, so whatever lay there (a link, a FIFO, an old
// file) is replaced, never opened; a folder there stays and the file is not made. Returns the new
// file's descriptor, open for writing, or -1 with failure set as write() sets it.
int startNew(const std::string& path, int& failure, mode_t mode = 0644);

// Removes the temporary files that writes of the file killed before their rename left beside it:
// plain files of this user named as write() names them. Only for a caller that holds the file's
// FileLock, under which no other write of the file is under way.
void removeStaleTemporaries(const std::string& path);

// Opens an existing file for writing where it stands: -1, with errno set, when it cannot be opened
// or is no regular file (ELOOP for a link, EINVAL for a FIFO, a device or a folder).
int openExisting(const std::string& path);

// Errors of creating the temporary file that say the folder (not the disk or the name) refused it.
bool isFolderRefusal(int error);

// For a file in a folder that refuses new files but that is writable itself: writes the content
// over the old bytes (what the file held, read by the caller) so that a kill at any moment leaves
// the old content, the new one, or the new one padded with blanks to the old length (a blank last
// line, which the game's readers pass over). False when the file cannot be written; the old bytes
// are then put back.
bool rewriteInPlace(const std::string& path, const std::string& old, const std::string& content);

// Writes the whole buffer from the offset on, through short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size, off_t offset);

}  // namespace WholeFile
