#include "game/core/ConfigReader.h"

#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "common/TextValue.h"

#include <ctime>
#include <locale>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// Declarations of one file: the declaring word (key and colon) to the rest of its line.
using Declarations = std::unordered_map<std::string, std::string>;

// False when the file cannot be read; throws when it is too large to be one of the game's.
bool parseFile(const std::string& path, Declarations& out) {
    std::string bytes;
    if (!RegularFile::readWhole(path, bytes))
        return false;
    std::istringstream file(bytes);
    TextLines::skipBom(file);
    std::string line;
    while (TextLines::next(file, line)) {
        std::string::size_type begin = 0, end = 0;
        if (!TextLines::firstWord(line, begin, end) || line[end - 1] != ':')
            continue;
        // emplace keeps an existing entry: the first declaration wins.
        out.emplace(line.substr(begin, end - begin), line.substr(end));
    }
    return true;
}

// What tells a changed file from the one parsed: a rewrite changes the size or the times, a
// replacement the inode.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool stampOf(const std::string& path, Stamp& stamp) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = Stamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    return true;
}

// File times tick in coarse steps, so a file rewritten within the same step as it was parsed keeps
// its stamp. A parse is trusted only when the file had not changed for a while before it: a file
// written just now is parsed again on every read until it settles.
bool settledBefore(const Stamp& stamp, const timespec& parsedAt) {
    const time_t settleSeconds = 2;
    const timespec& latest = stamp.changed.tv_sec > stamp.modified.tv_sec ? stamp.changed : stamp.modified;
    return latest.tv_sec + settleSeconds < parsedAt.tv_sec;
}

struct CachedFile {
    Stamp stamp;
    bool settled = false;
    // The load scope in which the stamp was last checked; 0 for none.
    unsigned long checkedInScope = 0;
    std::shared_ptr<const Declarations> declarations;
};

struct Cache {
    std::mutex mutex;
    bool enabled = true;
    int openScopes = 0;
    // Numbers the outermost scopes, so that a file checked in an earlier load is checked again.
    unsigned long scope = 0;
    std::unordered_map<std::string, CachedFile> files;

    // The entry already checked in the open scope; null outside a scope or when there is none.
    const CachedFile* trusted(const std::string& path) const {
        if (!enabled || openScopes == 0)
            return nullptr;
        auto it = files.find(path);
        return it != files.end() && it->second.checkedInScope == scope ? &it->second : nullptr;
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

// The declarations of the file as it is now; null when it cannot be read.
std::shared_ptr<const Declarations> declarationsOf(const std::string& path) {
    Cache& c = cache();
    std::unique_lock<std::mutex> lock(c.mutex);
    if (!c.enabled) {
        lock.unlock();
        auto parsed = std::make_shared<Declarations>();
        return parseFile(path, *parsed) ? parsed : nullptr;
    }
    if (const CachedFile* entry = c.trusted(path))
        return entry->declarations;
    const unsigned long checkedInScope = c.openScopes > 0 ? c.scope : 0;
    Stamp stamp;
    if (!stampOf(path, stamp)) {
        c.files.erase(path);
        return nullptr;
    }
    auto it = c.files.find(path);
    if (it != c.files.end() && it->second.settled && it->second.stamp == stamp) {
        it->second.checkedInScope = checkedInScope;
        return it->second.declarations;
    }

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    auto parsed = std::make_shared<Declarations>();
    if (!parseFile(path, *parsed)) {
        c.files.erase(path);
        return nullptr;
    }
    CachedFile& entry = c.files[path];
    entry.stamp = stamp;
    entry.settled = settledBefore(stamp, now);
    entry.checkedInScope = checkedInScope;
    entry.declarations = parsed;
    return parsed;
}

}  // namespace

ConfigReader::ConfigReader(const std::string& path) : path(path) {
    {
        Cache& c = cache();
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.trusted(path))
            return;
    }
    if (!RegularFile::isReadable(path))
        throw FileError(path, "Config file \"" + path + "\" could not be opened.");
}

void ConfigReader::setCaching(bool on) {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.enabled = on;
    c.files.clear();
}

ConfigReader::LoadScope::LoadScope() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.openScopes++ == 0)
        ++c.scope;
}

ConfigReader::LoadScope::~LoadScope() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    --c.openScopes;
}

bool ConfigReader::isCaching() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.enabled;
}

bool ConfigReader::lookup(const std::string& key, std::string* rest) const {
    const std::shared_ptr<const Declarations> declarations = declarationsOf(path);
    if (!declarations)
        return false;
    auto it = declarations->find(key + ":");
    if (it == declarations->end())
        return false;
    if (rest)
        *rest = it->second;
    return true;
}

std::string ConfigReader::findValue(const std::string& key) const {
    std::string rest;
    if (!lookup(key, &rest))
        throw FileError(path, "Config data \"" + key + "\" not found in file \"" + path + "\".");
    return rest;
}

void ConfigReader::throwBadValue(const std::string& key, const char* kind) const {
    throw FileError(path, "Config data \"" + key + "\" in file \"" + path + "\" is not " + kind + ".");
}

float ConfigReader::getFloat(const std::string& key) const {
    float value = 0.0f;
    if (!readTextValue(findValue(key), value))
        throwBadValue(key, "a number");
    return value;
}

int ConfigReader::getInt(const std::string& key) const {
    int value = 0;
    if (!readTextValue(findValue(key), value))
        throwBadValue(key, "a whole number");
    return value;
}

std::string ConfigReader::getString(const std::string& key) const {
    std::string value;
    readTextValue(findValue(key), value);
    return value;
}

bool ConfigReader::getBool(const std::string& key) const {
    int value = 0;
    if (!readTextValue(findValue(key), value))
        throwBadValue(key, "0 or 1");
    return value != 0;
}

bool ConfigReader::hasKey(const std::string& key) const {
    return lookup(key, nullptr);
}
