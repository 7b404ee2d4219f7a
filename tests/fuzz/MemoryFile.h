#pragma once
// The fuzz input as a file that the path-taking readers can open, held in memory (a file on the
// tmpfs /dev/shm where there is one that may be written) so that fuzzing writes nothing to disk; a
// TMPDIR that is set comes first (a package build keeps its scratch files in its own tree). It is a plain file at
// a plain path: the readers of the programs' own files (profile, options, recent levels) take no
// link, so /proc/self/fd/N of a memfd would read as nothing. The path stays the same for the whole
// run; each input replaces the content (and so the file's size and times, which the config
// reader's cache watches).
#include "common/FileError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class MemoryFile {
public:
    MemoryFile()
        : path(folder() + "/korv-fuzz-input-" + std::to_string(getpid())),
          fd(open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {}
    ~MemoryFile() {
        close(fd);
        unlink(path.c_str());
    }

    const std::string& fill(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) == 0 && size > 0) {
            size_t done = 0;
            while (done < size) {
                const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
        }
        return path;
    }

    static MemoryFile& shared() {
        static MemoryFile file;
        return file;
    }

private:
    static std::string folder() {
        const char* chosen = std::getenv("TMPDIR");
        if (chosen && chosen[0] == '/')
            return chosen;
        struct stat info;
        return stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK | X_OK) == 0
                   ? "/dev/shm"
                   : "/tmp";
    }

    std::string path;
    int fd;
};

// Runs a reader call whose refusals (thrown as FileErrors) are expected on fuzzed input.
template <typename Call>
void ignoringRefusal(Call call) {
    try {
        call();
    } catch (const FileError&) {
    }
}
