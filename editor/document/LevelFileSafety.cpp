#include "editor/document/LevelFileSafety.h"

#include "editor/framework/OwnFiles.h"
#include "common/FileLock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string nameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The path with its folder spelt out (links, "." and ".." resolved; the name itself is kept, a
// link too), so that two spellings of one level compare equal.
std::string canonicalOf(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(FileLock::folderOf(path).c_str(), resolved))
        return path;
    const std::string folder = resolved;
    return (folder == "/" ? folder : folder + "/") + nameOf(path);
}

// A save writes and renames its file within moments; one that holds the lock this long is stuck.
constexpr int kLockWaitMilliseconds = 3000;

}  // namespace

FileStamp FileStamp::of(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(info.st_mode);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
    stamp.changedSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = info.st_ctim.tv_nsec;
    return stamp;
}

bool FileStamp::sameFileAs(const FileStamp& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
}

bool FileStamp::operator==(const FileStamp& other) const {
    if (!exists || !other.exists)
        return exists == other.exists;
    return sameFileAs(other) && size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds && changedSeconds == other.changedSeconds &&
           changedNanoseconds == other.changedNanoseconds;
}

GuardedSave LevelFileGuard::save(const std::string& target, bool replace, const std::function<bool()>& write,
                                 std::string& question) {
    // The lock every save takes on the folder of the file it replaces; a folder that cannot be
    // opened (no read permission) is saved to without it.
    const FileLock lock(target, kLockWaitMilliseconds);
    question.clear();
    if (!replace) {
        question = lock.state() == FileLock::State::Busy
                       ? "\"" + nameOf(target) +
                             "\" is being saved by another program.\nSaving replaces what it saves "
                             "with the level as shown here.\nReplace it?"
                       : questionBeforeWriting(target);
        if (!question.empty())
            return GuardedSave::Ask;
    }
    if (!write())
        return GuardedSave::Failed;
    // Still under the lock: a save of another editor after this one finds this file changed.
    saved(target);
    return GuardedSave::Saved;
}

void LevelFileGuard::opened(const std::string& openedPath, const FileStamp& openedStamp,
                            const std::string& whatWasNotUnderstood) {
    path = openedPath;
    canonicalPath = canonicalOf(openedPath);
    stamp = openedStamp;
    notUnderstood = whatWasNotUnderstood;
    sinceSave = false;
}

void LevelFileGuard::saved(const std::string& savedPath) {
    path = savedPath;
    canonicalPath = canonicalOf(savedPath);
    stamp = FileStamp::of(savedPath);
    notUnderstood.clear();
    sinceSave = true;
}

void LevelFileGuard::forget() {
    *this = LevelFileGuard();
}

bool LevelFileGuard::isTracked(const std::string& target) const {
    if (path.empty())
        return false;
    return canonicalOf(target) == canonicalPath || FileStamp::of(target).sameFileAs(stamp);
}

std::string LevelFileGuard::questionBeforeWriting(const std::string& target) const {
    if (!isTracked(target))
        return "";
    const FileStamp now = FileStamp::of(target);
    // A file that is gone has nothing left to lose; what is no file is not written to at all.
    if (!now.exists || !now.regular)
        return "";
    const std::string name = "\"" + nameOf(target) + "\"";
    std::string question;
    if (!notUnderstood.empty())
        question += name + " was not read whole when it was opened:\n" + notUnderstood +
                    "Saving replaces the file with the level as shown here, without what was not read.\n";
    if (now != stamp) {
        const std::string subject = question.empty() ? name : std::string("The file");
        if (stamp.exists)
            question += subject + " has been changed by another program since it was " +
                        (sinceSave ? "last saved" : "opened") +
                        ".\nSaving replaces those changes with the level as shown here.\n";
        else
            question += subject +
                        " has been created by another program since this level was started under its " +
                        "name.\nSaving replaces that file with the level as shown here.\n";
    }
    return question.empty() ? question : question + "Replace it?";
}

std::string levelPathProblem(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        return "";
    const int error = errno;
    switch (error) {
        case ENOENT: {
            // stat found nothing, lstat a link: one that leads nowhere.
            const std::string link = OwnFiles::otherThanAFile(path);
            if (!link.empty())
                return "it is " + link + ", which does not exist";
            // Nothing there yet: a new level, to be saved in a folder that must exist.
            const std::string folder = FileLock::folderOf(path);
            struct stat folderInfo {};
            if (stat(folder.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode))
                return "";
            return "the folder \"" + folder + "\" does not exist";
        }
        case ELOOP: return "the path runs into a loop of symbolic links";
        case EACCES: return "a folder on the way to it may not be entered (permission denied)";
        case ENOTDIR: return "a part of the path that should be a folder is not one";
        case ENAMETOOLONG: return "the path is too long";
        default: return std::strerror(error);
    }
}

std::string linkedFileOf(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < 40; ++hop) {
        char buffer[4096];
        const ssize_t n = readlink(target.c_str(), buffer, sizeof buffer);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer))
            break;
        std::string link(buffer, static_cast<std::size_t>(n));
        if (link[0] != '/') {
            const std::size_t slash = target.rfind('/');
            link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
        target = link;
    }
    return target;
}

std::string fileNameProblem(const std::string& path) {
    const std::string name = nameOf(path);
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "its file name holds a line break, a tab or another control character, which the "
                   "game's level list leaves out";
    const long longest = pathconf(FileLock::folderOf(path).c_str(), _PC_NAME_MAX);
    const std::size_t fileSystem = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
    const std::size_t temporary = std::strlen(saveRules().tempMark) + WholeFile::TempLetters;
    if (name.size() + temporary > fileSystem)
        return "its file name is " + std::to_string(name.size()) +
               " bytes long, and here a file name may be " + "at most " +
               std::to_string(fileSystem - temporary) + " (the file system takes " +
               std::to_string(fileSystem) + ", and a save first writes under a temporary name " +
               std::to_string(temporary) + " bytes longer)";
    return "";
}

const WholeFile::Rules& saveRules() {
    static const WholeFile::Rules rules = [] {
        WholeFile::Rules r;
        r.tempMark = ".saving~";
        r.mode = 0666;
        r.keepsOwnerAndMode = true;
        // A save writes its temporary file within moments; one that nobody has touched for this
        // long and that no save holds locked belongs to a save that was killed.
        r.staleSeconds = 5;
        return r;
    }();
    return rules;
}

std::string saveTempTemplate(const std::string& file) {
    return WholeFile::temporaryTemplate(file, saveRules());
}

void removeStaleSaveFiles(const std::string& file) {
    WholeFile::removeStaleTemporaries(file, saveRules());
}
