// What keeps a save from destroying a level file: knowing which file is open and whether it was
// read whole, noticing when another program changed it since, finding out why a path cannot be
// opened or a name cannot be saved, and clearing away the temporary files of saves that never
// finished.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/WholeFile.h"

// What tells one state of a file from another: which file the path names (a save that replaces it
// makes a new one), its size, its modification time and its change time. The change time cannot
// be set back by a program, so a file rewritten in place with its old size and modification time
// still tells.
struct FileStamp {
    bool exists = false;
    bool regular = false;  // a regular file, not a link, a FIFO, a folder ...
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;

    // What lies at the path now, itself: a link there is stamped as the link, never as the file
    // it leads to. `exists` false when there is nothing.
    static FileStamp of(const std::string& path);
    bool sameFileAs(const FileStamp& other) const;
    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// What a save under the guard came to: the level was written, there is a question to ask first
// (nothing was written), or the write failed (and said why itself).
enum class GuardedSave { Saved, Ask, Failed };

// The level file the editor has open, as it was when it was opened or last saved, and whether it
// was read whole. Before a save writes to that file, it says what would be lost.
class LevelFileGuard {
public:
    // Saves the level to the path through `write` with the check and the write made together: both
    // under an advisory lock that every save of the editor takes on the file's folder (the file
    // itself is replaced by each save), so that of two editors saving one level at the same
    // moment, the second finds the first one's file and asks. Without `replace`, a question from
    // questionBeforeWriting (or another save that holds the lock for seconds) is returned in
    // `question` and nothing is written; with it, the level is written whatever the file holds.
    GuardedSave save(const std::string& path, bool replace, const std::function<bool()>& write,
                     std::string& question);

    // A level was opened from the path (or started there when the file did not exist yet), with
    // the file as the stamp says it was when it was read. `notUnderstood` lists what the read left
    // out ("" when it read the file whole).
    void opened(const std::string& path, const FileStamp& stamp, const std::string& notUnderstood);
    // The level was written to the path: the file there now holds exactly the level.
    void saved(const std::string& path);
    // No file is open (a new level).
    void forget();

    // The question to ask before the level is written to the path, "" when nothing would be lost:
    // the open file was not read whole, or was changed or created by another program since it was
    // opened or saved. A path that names another file has nothing to ask, and neither has one
    // where something other than a regular file lies now (a link swapped in, a FIFO): the save
    // refuses that and says what is there.
    std::string questionBeforeWriting(const std::string& path) const;

private:
    bool isTracked(const std::string& path) const;

    std::string path;
    std::string canonicalPath;
    FileStamp stamp;
    std::string notUnderstood;
    bool sinceSave = false;
};

// Why a level path from the command line can be neither opened nor saved to, "" when it can: it
// names something (which the reader then opens or refuses with its own message), or nothing yet
// in a folder that exists (a new level to be saved there). Otherwise a link loop, a link to
// nothing, a folder on the way that cannot be entered or does not exist, and the like.
std::string levelPathProblem(const std::string& path);

// The file a symbolic link at the path leads to (a chain followed), or the path itself when no link
// is there. A level opened through a link is edited as the file it leads to, under that file's
// own name: its saves replace that file in its own folder and leave the link as it is, since a
// save never writes through a link.
std::string linkedFileOf(const std::string& path);

// Why the level or export cannot be saved under the path's file name, "" when it can: a line
// break, a tab or another control character (the game's level list leaves such a name out), or a
// name longer than the folder's file system takes once a save's temporary name is made of it.
std::string fileNameProblem(const std::string& path);

// How a save writes a level or export file whole (WholeFile): its temporary file is the file's name,
// ".saving~" and six letters or digits; a new file gets the permissions the umask leaves of 0666, a
// file replaced keeps its owner and permissions; a temporary file is a killed save's once nobody
// has touched it for a few seconds.
const WholeFile::Rules& saveRules();

// The name pattern of the temporary file a save of the file writes before it renames it over the
// file (mkstemp's).
std::string saveTempTemplate(const std::string& file);

// Removes the temporary files that earlier saves of the level at the path left behind when they
// were killed: files in its folder named exactly by saveTempTemplate, plain files of this user,
// untouched for a few seconds and not held by a save in progress (which keeps its temporary file
// locked). Anything else is left alone.
void removeStaleSaveFiles(const std::string& path);
