#pragma once

#include <string>
#include <sys/types.h>

// Writing a file whole: the content goes to "<path>.tmp", is synced, and that file then replaces
// the old one by a rename, so a reader never meets half a file and a failed write leaves what was
// stored untouched.
namespace WholeFile {

// False when the file could not be written; failure is then the errno of creating or renaming the
// temporary file (the folder refused it), or 0 when anything else went wrong. The temporary file
// is removed after a failure.
bool write(const std::string& path, const std::string& content, int& failure, mode_t mode = 0644);

// Writes the whole buffer from the offset on, through short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size, off_t offset);

}  // namespace WholeFile
