#include "game/core/profile/KeptOptions.h"

#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "common/WholeFile.h"

#include <cstring>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace KeptOptions {

namespace {
const char* onOff(bool on) {
    return on ? "on" : "off";
}

// What this copy of the game last read from or wrote to each options file: an option that differs
// from it now is one the player changed in this copy.
std::map<std::string, GameOptions>& lastKept() {
    static std::map<std::string, GameOptions> kept;
    return kept;
}

bool readFile(const std::string& path, GameOptions& options) {
    std::string bytes;
    // Read where it stands: a link there is no file of the player's (the next write replaces it).
    if (!RegularFile::readWhole(path, bytes, RegularFile::Links::Refused))
        return false;
    std::istringstream in(bytes);
    TextLines::skipBom(in);
    std::string line;
    while (TextLines::next(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        if (!(words >> key >> value) || (value != "on" && value != "off"))
            continue;
        bool* option = key == "shadows:" ? &options.shadows
                       : key == "music:" ? &options.music
                       : key == "sound:" ? &options.sound
                                         : nullptr;
        if (option)
            *option = value == "on";
    }
    return true;
}
}  // namespace

bool read(const std::string& path, GameOptions& options) {
    if (!readFile(path, options))
        return false;
    lastKept()[path] = options;
    return true;
}

bool write(const std::string& path, const GameOptions& options, std::string& error) {
    const FileLock lock(path);
    if (lock.state() == FileLock::State::Busy) {
        error = "Could not write the options file \"" + path + "\": its lock is " + lock.describe() + ".";
        return false;
    }
    if (lock.state() == FileLock::State::Held)
        WholeFile::removeStaleTemporaries(path);
    // Another copy of the game may have changed other options since this one read the file: only
    // the options changed here replace what the file holds now.
    GameOptions kept = options;
    const auto last = lastKept().find(path);
    try {
        if (last != lastKept().end() && readFile(path, kept)) {
            if (options.shadows != last->second.shadows)
                kept.shadows = options.shadows;
            if (options.music != last->second.music)
                kept.music = options.music;
            if (options.sound != last->second.sound)
                kept.sound = options.sound;
        }
    } catch (const FileError&) {
        kept = options;  // a file too large to be the options is replaced by this copy's
    }
    std::ostringstream text;
    text << "shadows: " << onOff(kept.shadows) << "\nmusic: " << onOff(kept.music)
         << "\nsound: " << onOff(kept.sound) << "\n";
    int failure = 0;
    bool written = WholeFile::write(path, text.str(), failure);
    // A writable file in a folder that takes no new file is rewritten where it stands.
    std::string old;
    try {
        if (!written && WholeFile::isFolderRefusal(failure) &&
            RegularFile::readWhole(path, old, RegularFile::Links::Refused))
            written = WholeFile::rewriteInPlace(path, old, text.str());
    } catch (const FileError&) {
        // too large to be the options: not rewritten
    }
    if (written) {
        lastKept()[path] = options;
        return true;
    }
    error = "Could not write the options file \"" + path + "\"" +
            (failure ? std::string(": ") + std::strerror(failure) : std::string()) + ".";
    return false;
}

std::string describe(const GameOptions& options) {
    return std::string("shadows ") + onOff(options.shadows) + ", music " + onOff(options.music) + ", sound " +
           onOff(options.sound);
}

}  // namespace KeptOptions
