#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// Writing a file whole: the content goes to a temporary file of a unique name beside it (the file's
// name, a mark such as ".tmp" and six letters, made by mkstemp), is synced, and that file then
// replaces the old one by a rename, after which the folder is synced too, so a reader never meets
// half a file, a failed write leaves what was stored untouched and a crash after the write keeps
// it. Nothing but a regular file is ever written through: the temporary file is new (a FIFO, a link
// or anything else already lying at a name is never opened, never waited on), the rename replaces
// the name itself and never what a link there leads to, and a file rewritten where it stands is
// opened without following a link or waiting and checked after it is opened.
namespace WholeFile {

// The letters mkstemp puts after a temporary file's mark.
constexpr std::size_t TempLetters = 6;

// How a write names its temporary file and treats the file it replaces. The game's own files take
// the defaults; a file its user named and keeps (the editor's levels) keeps its owner and mode.
struct Rules {
    // The temporary file's name: the file's name, this mark and TempLetters letters or digits.
    const char* tempMark = ".tmp";
    // A new file's permissions, less the process's umask.
    mode_t mode = 0644;
    // A regular file replaced passes its permissions on to the new file, and its owner and group
    // where this user may give them (a user's file saved by an administrator stays the user's).
    bool keepsOwnerAndMode = false;
    // removeStaleTemporaries takes a temporary file for a killed write's only once it has been left
    // untouched this many seconds: a write that holds no FileLock of the file may be making it
    // right now. 0 for files written only under their FileLock.
    int staleSeconds = 0;
};

// Where a write failed and the errno of the call that failed (0 when no call said why).
struct Failure {
    enum class Step {
        None,
        Create,   // making the temporary file (the folder refused it, see isFolderRefusal)
        Write,    // writing, syncing or closing it (the disk refused it: ENOSPC, EIO)
        Replace,  // renaming it over the file (the folder refused it)
    };
    Step step = Step::None;
    int error = 0;
};

// False when the file could not be written, with `failure` saying where and why. The temporary
// file is removed after a failure. While it is written, the temporary file is held locked, which
// tells removeStaleTemporaries that its write is under way.
bool write(const std::string& path, const std::string& content, const Rules& rules, Failure& failure);
// The same with the default rules and a new file's mode; `failure` is then the errno alone.
bool write(const std::string& path, const std::string& content, int& failure, mode_t mode = 0644);

// The name pattern mkstemp fills in for a temporary file of the path: the mark and TempLetters Xs.
std::string temporaryTemplate(const std::string& path, const Rules& rules = Rules());

// For a file written a piece at a time (a log): a new, empty file of the given mode made under a
// unique temporary name and renamed to the path, so whatever lay there (a link, a FIFO, an old
// file) is replaced, never opened; a folder there stays and the file is not made. Returns the new
// file's descriptor, open for writing, or -1 with failure set as write() sets it.
int startNew(const std::string& path, int& failure, mode_t mode = 0644);

// Removes the temporary files that writes of the file killed before their rename left beside it:
// plain files of this user named as write() names them under the rules, left untouched for the
// rules' staleSeconds and not held locked by a write under way. Anything else is left alone.
void removeStaleTemporaries(const std::string& path, const Rules& rules = Rules());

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
