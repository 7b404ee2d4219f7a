#include "game/core/profile/KeptOptions.h"

#include "game/core/RegularFile.h"
#include "game/core/TextLines.h"
#include "game/core/WholeFile.h"

#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace KeptOptions {

namespace {
const char* onOff(bool on) {
    return on ? "on" : "off";
}
}  // namespace

bool read(const std::string& path, GameOptions& options) {
    std::string bytes;
    if (!RegularFile::readWhole(path, bytes))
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

bool write(const std::string& path, const GameOptions& options, std::string& error) {
    std::ostringstream text;
    text << "shadows: " << onOff(options.shadows) << "\nmusic: " << onOff(options.music)
         << "\nsound: " << onOff(options.sound) << "\n";
    int failure = 0;
    if (WholeFile::write(path, text.str(), failure))
        return true;
    error = "Could not write the options file \"" + path + "\"" +
            (failure ? std::string(": ") + std::strerror(failure) : std::string()) + ".";
    return false;
}

std::string describe(const GameOptions& options) {
    return std::string("shadows ") + onOff(options.shadows) + ", music " + onOff(options.music) + ", sound " +
           onOff(options.sound);
}

}  // namespace KeptOptions
