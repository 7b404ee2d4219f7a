#pragma once

#include <string>

// An advisory lock that copies of the game take before they rewrite one of the player's files (the
// profile, the kept options), so that two copies run by one player never write at once and each
// reads what the other wrote before it writes. The lock is taken on the file's folder: the file
// itself is replaced by every write (a lock on it would stay with the old file), and a folder the
// player may not write to cannot hold a lock file. Released when the object goes.
class FileLock {
public:
    enum class State {
        Held,         // the lock is ours
        Busy,         // another copy held it for longer than the wait
        Unavailable,  // the folder cannot be opened for a lock: the write goes on without one
    };

    // Waits up to waitMilliseconds for the lock of the file's folder.
    explicit FileLock(const std::string& file, int waitMilliseconds = 1000);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return current; }
    // "Held", "busy: another copy of the game is writing it", "unavailable (<reason>)", for the log.
    const std::string& describe() const { return description; }

    // The folder a file lies in ("." for a bare name).
    static std::string folderOf(const std::string& file);

private:
    int fd = -1;
    State current = State::Unavailable;
    std::string description;
};
