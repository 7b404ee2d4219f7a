// Keeps a run-time library loaded. Loads are counted per library name for the whole process, so a
// library is loaded from disk only once however many loaders ask for it.
#pragma once

#include "platform/win32/win32.h"

#include <string>

namespace SmartWin {

class LibraryLoader {
public:
    LibraryLoader() = default;
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // Throws xCeption when called twice on one loader or when the library cannot be loaded.
    void load(const std::string& name);
    bool isLoaded() const { return !name_.empty(); }

    // How many loaders hold the library (0 when none).
    static int useCount(const std::string& name);

private:
    std::string name_;
};

}  // namespace SmartWin
