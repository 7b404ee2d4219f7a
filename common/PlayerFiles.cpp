#include "common/PlayerFiles.h"

#include "common/FileLock.h"
#include "common/GamePaths.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "common/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace PlayerFiles {

namespace {
const char* const GameFolder = "/korvanth";
const char* const CustomLevelFolder = "UserCreated";
const char* const ProfileFile = "profiles/Default.profile";

// Set once the entry has chosen the player's folders.
Folders& chosen() {
    static Folders folders;
    return folders;
}
bool& used() {
    static bool inUse = false;
    return inUse;
}
// What of the player's files cannot be kept because a folder could not be had (useWhatCanBeHad).
std::vector<std::string>& folderProblems() {
    static std::vector<std::string> problems;
    return problems;
}

bool isAbsolute(const char* value) {
    return value && value[0] == '/';
}

// The folder of one XDG variable: its value when absolute, else HOME with the fallback below it.
bool baseFolder(const Environment& environment, const char* variable, const char* fallback,
                std::string& folder, std::string& error) {
    const char* value = environment(variable);
    if (isAbsolute(value)) {
        folder = value;
        return true;
    }
    const char* home = environment("HOME");
    if (!isAbsolute(home)) {
        error = std::string("Cannot find the folder for the player's files: ") + variable +
                " is not an absolute path and neither is HOME.";
        return false;
    }
    folder = std::string(home) + fallback;
    return true;
}

std::string trimmed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with mode 0700 for every step that has to be made.
bool makeFolder(const std::string& folder, std::string& error) {
    for (std::string::size_type slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        if (!isFolder(step) && mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "the folder \"" + step + "\" cannot be made: " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    // A folder the player cannot write is no reason not to play: what can be kept is kept, and
    // the menu says what cannot (whatCannotBeKept).
    if (!isFolder(folder)) {
        error = "the folder \"" + folder + "\" cannot be made: a file of that name is in the way";
        return false;
    }
    return true;
}

bool canWrite(const std::string& path) {
    return access(path.c_str(), W_OK) == 0;
}

// Whether a regular file or a folder lies at the name (a link, a FIFO or the like is no file of
// the player's: the game's next write replaces it).
bool holdsAFile(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

// Why a file of the player's that the game rewrites whole cannot be kept, "" when it can: it must
// be a readable and writable regular file, or be missing from (or be a link, a FIFO or the like
// in) a folder that takes new files, which the game's write then puts in its place.
std::string whyNotKept(const std::string& file) {
    const std::string folder = file.substr(0, file.rfind('/'));
    const auto systemReason = [] { return std::string(": ") + std::strerror(errno); };
    struct stat info;
    if (lstat(file.c_str(), &info) != 0)
        return canWrite(folder) ? "" : "its folder \"" + folder + "\" may not be written" + systemReason();
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return canWrite(folder)
                   ? ""
                   : std::string(S_ISLNK(info.st_mode) ? "it is a symbolic link" : "it is no regular file") +
                         " and its folder \"" + folder + "\" may not be written" + systemReason();
    if (access(file.c_str(), R_OK) != 0)
        return "it may not be read" + systemReason();
    if (!canWrite(file))
        return "it may not be written" + systemReason();
    return "";
}

std::string inFolder(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

// A file of the player's in one of the chosen folders: none when that folder could not be had.
std::string playerFile(const std::string Folders::*folder, const char* name) {
    const std::string& chosenFolder = chosen().*folder;
    return chosenFolder.empty() ? std::string() : inFolder(chosenFolder, name);
}
}  // namespace

bool locate(const Environment& environment, Folders& folders, std::string& error) {
    Folders found;
    if (!baseFolder(environment, "XDG_CONFIG_HOME", "/.config", found.config, error) ||
        !baseFolder(environment, "XDG_DATA_HOME", "/.local/share", found.data, error) ||
        !baseFolder(environment, "XDG_STATE_HOME", "/.local/state", found.state, error))
        return false;
    found.config = trimmed(found.config) + GameFolder;
    found.data = trimmed(found.data) + GameFolder;
    found.state = trimmed(found.state) + GameFolder;
    folders = found;
    return true;
}

bool create(const Folders& folders, std::string& error) {
    for (const std::string& folder : {folders.config, folders.data, folders.state})
        if (!makeFolder(folder, error))
            return false;
    // Without these the game still plays: no custom level of the player's is listed, and the menu
    // says that the records cannot be kept.
    std::string ignored;
    makeFolder(inFolder(folders.data, CustomLevelFolder), ignored);
    makeFolder(inFolder(folders.data, "profiles"), ignored);
    return true;
}

void use(const Folders& folders) {
    chosen() = folders;
    used() = true;
    folderProblems().clear();
}

void useWhatCanBeHad(const Environment& environment) {
    struct Kind {
        const char* variable;
        const char* fallback;
        std::string Folders::*folder;
        const char* kept;  // what the folder keeps
    };
    const Kind kinds[] = {
        {"XDG_CONFIG_HOME", "/.config", &Folders::config, "Your settings and options"},
        {"XDG_DATA_HOME", "/.local/share", &Folders::data, "Your records and your own levels"},
        {"XDG_STATE_HOME", "/.local/state", &Folders::state, "The logs"},
    };
    Folders folders;
    std::vector<std::string> problems;
    for (const Kind& kind : kinds) {
        std::string folder, error;
        if (!baseFolder(environment, kind.variable, kind.fallback, folder, error)) {
            problems.push_back(std::string(kind.kept) + " cannot be kept: neither " + kind.variable +
                               " nor HOME names a folder by its absolute path.");
            continue;
        }
        folder = trimmed(folder) + GameFolder;
        if (!makeFolder(folder, error)) {
            problems.push_back(std::string(kind.kept) + " cannot be kept: " + error + ".");
            continue;
        }
        folders.*kind.folder = folder;
    }
    // Without the level folder the game still plays: Custom Maps says why the player's levels are
    // not listed.
    if (!folders.data.empty()) {
        std::string error;
        makeFolder(inFolder(folders.data, CustomLevelFolder), error);
        if (!makeFolder(inFolder(folders.data, "profiles"), error))
            problems.push_back("Your records cannot be kept: " + error + ".");
    }
    use(folders);
    folderProblems() = problems;
}

void useWorkingFolder() {
    chosen() = Folders();
    used() = false;
    folderProblems().clear();
}

bool inPlayerFolders() {
    return used();
}

std::string ogreConfig() {
    return inPlayerFolders() ? playerFile(&Folders::config, "ogre.cfg") : "ogre.cfg";
}

std::string ogreLog() {
    return inPlayerFolders() ? playerFile(&Folders::state, "Ogre.log") : "Ogre.log";
}

std::string ceguiLog() {
    return inPlayerFolders() ? playerFile(&Folders::state, "CEGUI.log") : "CEGUI.log";
}

std::string profile() {
    return inPlayerFolders() ? playerFile(&Folders::data, ProfileFile) : shippedProfile();
}

std::string shippedProfile() {
    return GamePaths::data(ProfileFile);
}

std::string options() {
    return inPlayerFolders() ? playerFile(&Folders::config, "options.cfg") : std::string();
}

std::string playerCustomFolder() {
    return inPlayerFolders() && !chosen().data.empty() ? inFolder(chosen().data, CustomLevelFolder) + "/"
                                                       : std::string();
}

std::vector<std::string> customFolders() {
    std::vector<std::string> folders = {GamePaths::installCustomFolder()};
    if (!GamePaths::localCustomFolder().empty())
        folders.push_back(GamePaths::localCustomFolder());
    if (!playerCustomFolder().empty())
        folders.push_back(playerCustomFolder());
    return folders;
}

std::vector<std::string> whatCannotBeKept() {
    std::vector<std::string> notes = folderProblems();
    if (!inPlayerFolders())
        return notes;
    const std::string records = profile().empty() ? "" : whyNotKept(profile());
    if (!records.empty())
        notes.push_back("Your records cannot be kept: the profile \"" + profile() + "\" - " + records + ".");
    const std::string choices = options().empty() ? "" : whyNotKept(options());
    if (!choices.empty())
        notes.push_back("Your options cannot be kept: \"" + options() + "\" - " + choices + ".");
    if (chosen().state.empty())
        return notes;
    if (!canWrite(chosen().state)) {
        notes.push_back("The logs cannot be kept: the folder \"" + chosen().state +
                        "\" may not be written: " + std::strerror(errno) + ".");
        return notes;
    }
    // Each run starts its logs afresh in place of whatever lies at their names, but a folder.
    for (const std::string& log : {ogreLog(), ceguiLog()}) {
        struct stat info;
        if (lstat(log.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            notes.push_back("The log \"" + log + "\" cannot be kept: it is a folder.");
    }
    return notes;
}

bool copyShippedProfile(std::string& error) {
    const std::string target = profile();
    const std::string source = shippedProfile();
    if (target.empty() || target == source || holdsAFile(target) || !TextLines::isRegularFile(source))
        return true;
    std::string content;
    try {
        if (!RegularFile::readWhole(source, content)) {
            error = "Could not read the profile \"" + source + "\".";
            return false;
        }
    } catch (const FileError& tooLarge) {
        error = tooLarge.what();
        return false;
    }
    // Two copies started at once: the one that comes second finds the profile made.
    const FileLock lock(target);
    if (holdsAFile(target))
        return true;
    if (lock.state() == FileLock::State::Held)
        WholeFile::removeStaleTemporaries(target);
    int failure = 0;
    if (!WholeFile::write(target, content, failure)) {
        error = "Could not write the profile \"" + target + "\"" +
                (failure ? std::string(": ") + std::strerror(failure) : std::string()) + ".";
        return false;
    }
    return true;
}

}  // namespace PlayerFiles
