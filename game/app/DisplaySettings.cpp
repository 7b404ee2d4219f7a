#include "game/app/DisplaySettings.h"

#include "common/RegularFile.h"
#include "common/WholeFile.h"

#include <OgreConfigFile.h>
#include <OgreDataStream.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
const char* const RenderSystemKey = "Render System";
const char* const VideoModeKey = "Video Mode";

void sayReplaced(std::ostream& said, const std::string& file, const std::string& key,
                 const std::string& value, const std::string& replacement) {
    said << "korvanth: " << file << ": \"" << key << "=" << value << "\" cannot be used; "
         << (replacement.empty() ? "it is left out" : "taking \"" + key + "=" + replacement + "\" instead")
         << "." << std::endl;
}

// A window of any size can be made, so a mode the dialog does not list is still taken when it reads
// as "W x H" (with the frequency or colour depth Ogre may add after an "@").
bool isVideoMode(const std::string& value) {
    static const std::regex mode("\\s*([0-9]{1,5})\\s*x\\s*([0-9]{1,5})\\s*(@.*)?");
    std::smatch size;
    if (!std::regex_match(value, size, mode))
        return false;
    const int width = std::stoi(size[1].str()), height = std::stoi(size[2].str());
    return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

bool isUsable(const Ogre::ConfigOption& option, const std::string& value) {
    if (option.name == VideoModeKey && !option.immutable && isVideoMode(value))
        return true;
    const Ogre::StringVector& offered = option.possibleValues;
    return offered.empty() ? !option.immutable || value == option.currentValue
                           : std::find(offered.begin(), offered.end(), value) != offered.end();
}

// The files already said to be beyond keeping this run: their lines are not said again.
std::set<std::string>& unkept() {
    static std::set<std::string> files;
    return files;
}

// Reads a settings file where it stands: a link there is not followed (the game replaces it with a
// file of its own when it saves).
bool readOwn(const std::string& file, std::string& text, std::string& problem, bool& missing) {
    RegularFile::Stream in(file, RegularFile::Links::Refused);
    missing = in.isMissing();
    if (in.isOpen() && in.readAll(text))
        return true;
    const std::string& reason = in.refusal();
    problem = reason.compare(0, 3, "is ") == 0 ? reason : "cannot be read (" + reason + ")";
    return false;
}

// The file's text. A file that is empty or cannot be read takes the copy's text, or else none.
std::string savedText(const std::string& file, std::ostream& said) {
    std::string text, problem = "is empty";
    bool missing = false;
    if (readOwn(file, text, problem, missing) && text.find_first_not_of(" \t\r\n") != std::string::npos)
        return text;
    if (missing)
        return "";
    struct stat info;
    // A folder cannot be replaced by the file the game saves: the settings chosen now are not kept.
    const bool folder = lstat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    const std::string keeping = folder ? ", which are not kept" : "";
    if (folder)
        unkept().insert(file);
    const std::string copy = DisplaySettings::copyOf(file);
    std::string kept, ignored;
    if (readOwn(copy, kept, ignored, missing) && kept.find_first_not_of(" \t\r\n") != std::string::npos) {
        said << "korvanth: " << file << " " << problem << "; taking the settings kept in " << copy << keeping
             << "." << std::endl;
        return kept;
    }
    said << "korvanth: " << file << " " << problem << "; taking the default settings" << keeping << "."
         << std::endl;
    return "";
}

// What Ogre itself would write: the render system chosen, then each loaded system's options.
std::string settingsText(Ogre::Root& root) {
    std::ostringstream text;
    text << RenderSystemKey << "=" << (root.getRenderSystem() ? root.getRenderSystem()->getName() : "")
         << "\n";
    for (Ogre::RenderSystem* system : root.getAvailableRenderers()) {
        text << "\n[" << system->getName() << "]\n";
        for (const auto& option : system->getConfigOptions())
            text << option.first << "=" << option.second.currentValue << "\n";
    }
    return text.str();
}
}  // namespace

namespace DisplaySettings {

void restore(Ogre::Root& root, const std::string& file, std::ostream& said) {
    const std::string text = savedText(file, said);
    Ogre::ConfigFile config;
    if (!text.empty()) {
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(text.data()), text.size()));
        config.load(stream, "\t:=", true);
    }
    const Ogre::RenderSystemList& loaded = root.getAvailableRenderers();
    for (Ogre::RenderSystem* system : loaded) {
        const Ogre::ConfigFile::SettingsBySection_& sections = config.getSettingsBySection();
        const auto section = sections.find(system->getName());
        if (section == sections.end())
            continue;
        for (const auto& setting : section->second) {
            const Ogre::ConfigOptionMap& options = system->getConfigOptions();
            const auto option = options.find(setting.first);
            if (option == options.end()) {
                sayReplaced(said, file, setting.first, setting.second, "");
            } else if (!isUsable(option->second, setting.second)) {
                sayReplaced(said, file, setting.first, setting.second, option->second.currentValue);
            } else if (setting.second != option->second.currentValue) {
                system->setConfigOption(setting.first, setting.second);
            }
        }
    }
    if (loaded.empty())
        return;
    const std::string named = config.getSetting(RenderSystemKey);
    Ogre::RenderSystem* chosen = root.getRenderSystemByName(named);
    if (!chosen) {
        chosen = loaded.front();
        if (!text.empty())
            sayReplaced(said, file, RenderSystemKey, named, chosen->getName());
    }
    const Ogre::String refusal = chosen->validateConfigOptions();
    if (!refusal.empty())
        said << "korvanth: " << file << ": " << refusal << std::endl;
    root.setRenderSystem(chosen);
}

void repair(Ogre::RenderSystem& system, const std::string& file, std::ostream& said) {
    // The default of an option is the first value the system offers. Setting an option may make the
    // system list its options again, so the changes are found first.
    std::vector<std::pair<std::string, std::string>> replacements;
    for (const auto& entry : system.getConfigOptions()) {
        const Ogre::ConfigOption& option = entry.second;
        if (isUsable(option, option.currentValue) || option.possibleValues.empty())
            continue;
        sayReplaced(said, file, option.name, option.currentValue, option.possibleValues.front());
        replacements.emplace_back(option.name, option.possibleValues.front());
    }
    for (const auto& replacement : replacements)
        system.setConfigOption(replacement.first, replacement.second);
}

std::string copyOf(const std::string& file) {
    return file + ".previous";
}

void keepCopy(const std::string& file) {
    std::string text, problem;
    bool missing = false;
    if (!readOwn(file, text, problem, missing) || text.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    // Without the copy the game still runs; only the recovery from a torn write is lost.
    int failure = 0;
    WholeFile::write(copyOf(file), text, failure, 0600);
}

void save(Ogre::Root& root, const std::string& file, std::ostream& said) {
    keepCopy(file);
    // Written whole through a temporary file: a link, a FIFO or an unreadable file at the name is
    // replaced, never written through or waited on. A writable file in a folder that takes no new
    // file is rewritten where it stands.
    const std::string text = settingsText(root);
    int failure = 0;
    std::string old, problem;
    bool missing = false;
    if (WholeFile::write(file, text, failure) ||
        (WholeFile::isFolderRefusal(failure) && readOwn(file, old, problem, missing) &&
         WholeFile::rewriteInPlace(file, old, text)))
        return;
    if (!unkept().insert(file).second)
        return;
    struct stat info;
    const std::string why = lstat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? "it is a folder"
                            : failure                                                ? std::strerror(failure)
                                                                                     : "the disk refused it";
    said << "korvanth: " << file << " cannot be written (" << why << "); the settings are used but not kept."
         << std::endl;
}

}  // namespace DisplaySettings
