// The program's module, the libraries it may load at run time, and the current directory.
#include "platform/win32/AsciiCase.h"
#include "platform/win32/detail.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace win32::detail;

namespace {

// Load state of one library. uses counts LoadLibraryA calls not yet matched by FreeLibrary; loads
// counts how many times uses rose from zero. The handle is kept after the last free, so a library
// loaded again gets the same handle.
struct Library {
    HMODULE handle = nullptr;
    bool available = true;
    int uses = 0;
    int loads = 0;
};

// The libraries this platform provides itself.
std::map<std::string, Library>& libraries() {
    // Built once, on first use, with lower-case keys because every lookup lowers the name first.
    // setLibraryAvailable adds a defaulted entry for an unlisted name, and LoadLibraryA then
    // accepts that name too.
    static std::map<std::string, Library> libs = [] {
        std::map<std::string, Library> m;
        m["riched20.dll"] = Library{};
        m["comctl32.dll"] = Library{};
        return m;
    }();
    return libs;
}

// One handle, made on the first call and returned for every later call; GetModuleHandleA(nullptr)
// gives it.
HMODULE programModule() {
    static HMODULE module = newHandle<HMODULE>();
    return module;
}

}  // namespace

namespace win32 {

void setLibraryAvailable(const std::string& name, bool available) {
    libraries()[AsciiCase::lower(name)].available = available;
}

int libraryLoads(const std::string& name) {
    auto it = libraries().find(AsciiCase::lower(name));
    return it == libraries().end() ? 0 : it->second.loads;
}

}  // namespace win32

HMODULE GetModuleHandleA(LPCSTR name) {
    if (!name)
        return programModule();
    auto it = libraries().find(AsciiCase::lower(name));
    // A listed library counts as loaded only while uses is above zero, so after its last
    // FreeLibrary this returns null even though the handle is kept.
    return it != libraries().end() && it->second.uses > 0 ? it->second.handle : nullptr;
}

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    char path[4096];
    // readlink does not terminate its output; n is the byte count, and one byte of path stays
    // spare.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return 0;
    // Cut to the buffer as the system does, always terminated.
    const DWORD copied = std::min<DWORD>(static_cast<DWORD>(n), size - 1);
    std::memcpy(buffer, path, copied);
    buffer[copied] = '\0';
    return copied;
}

HMODULE LoadLibraryA(LPCSTR name) {
    auto it = name ? libraries().find(AsciiCase::lower(name)) : libraries().end();
    if (it == libraries().end() || !it->second.available) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    Library& lib = it->second;
    // Only a load from zero uses counts a load, makes the handle (once ever) and registers the
    // rich edit class; nested loads only raise uses.
    if (lib.uses++ == 0) {
        ++lib.loads;
        if (!lib.handle)
            lib.handle = newHandle<HMODULE>();
        if (it->first == "riched20.dll")
            registerRichEditClass();
    }
    return lib.handle;
}

BOOL FreeLibrary(HMODULE module) {
    // The library is found by handle. An unknown handle, or one whose uses are already zero, gives
    // FALSE.
    for (auto& [name, lib] : libraries()) {
        if (lib.handle == module && lib.uses > 0) {
            --lib.uses;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    return path && chdir(path) == 0 ? TRUE : FALSE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 0;
    const DWORD n = static_cast<DWORD>(std::strlen(cwd));
    // Too small gives the needed size with the terminator: for "/tmp" a size of 4 returns 5. With
    // size 5 the text is copied and 4 is returned.
    if (!buffer || size <= n)
        return n + 1;
    std::memcpy(buffer, cwd, n + 1);
    return n;
}
