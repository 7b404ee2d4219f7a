#pragma once
// The fuzz input as a file that the path-taking readers can open, held in memory (memfd) so that
// fuzzing writes nothing to disk. The path stays the same for the whole run; each input replaces
// the content (and so the file's size and times, which the config reader's cache watches).
#include "game/core/FileError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
public:
    MemoryFile() : fd(memfd_create("korv-fuzz-input", 0)), path("/proc/self/fd/" + std::to_string(fd)) {}
    ~MemoryFile() { close(fd); }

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
    int fd;
    std::string path;
};

// Runs a reader call whose refusals (thrown as FileErrors) are expected on fuzzed input.
template <typename Call>
void ignoringRefusal(Call call) {
    try {
        call();
    } catch (const FileError&) {
    }
}
