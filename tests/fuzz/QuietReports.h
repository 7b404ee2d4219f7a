// Fuzz targets feed the readers many broken files: their error boxes are answered at once and
// print nothing, so a run shows only what the fuzzer itself reports.
#pragma once

#include "platform/win32/win32.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

inline void quietReports()
{
    static win32::ScriptedDialogs dialogs;
    static const bool installed = [] {
        dialogs.onUnexpected = [](const win32::DialogCall&) {};
        win32::setDialogProvider(&dialogs);
        return true;
    }();
    static_cast<void>(installed);
    dialogs.calls.clear();
}

// The input as a file that exists only in memory, for readers that take a path: nothing is
// written to disk.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : fd(memfd_create("fuzz-input", 0))
    {
        std::size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile()
    {
        if (fd >= 0)
            close(fd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string path() const { return "/proc/self/fd/" + std::to_string(fd); }

private:
    int fd;
};

}  // namespace fuzzsupport
