/*
 * Keeps a process-wide, mutex-guarded map from library name to module handle and loader count.
 * load refuses a loader that has already loaded, then either loads the library and records count 1
 * or adds one to the existing entry; useCount reads the count under the same lock.
 */
#include "editor/ui/kit/LibraryLoader.h"

#include "editor/ui/kit/xCeption.h"

#include <map>
#include <mutex>

namespace SmartWin {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, std::pair<HMODULE, int>> libraries;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void LibraryLoader::load(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!name_.empty())
        throw xCeption("Already called load on LibraryLoader object");
    auto it = r.libraries.find(name);
    if (it == r.libraries.end()) {
        HMODULE module = LoadLibraryA(name.c_str());
        if (!module)
            throw xCeption("Error while trying to load library or dll!");
        // The entry is made only after a successful load, so a failed name is never counted.
        r.libraries[name] = {module, 1};
    } else {
        ++it->second.second;
    }
    name_ = name;
}

int LibraryLoader::useCount(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.libraries.find(name);
    return it == r.libraries.end() ? 0 : it->second.second;
}

}  // namespace SmartWin
