#pragma once

#include <mutex>
#include <string>
#include <sys/types.h>

// A log the program writes a line at a time (Ogre's log, CEGUI's log). Each run starts a new file
// (WholeFile::startNew), put in place of whatever lay at the name: a link or a FIFO left there is
// replaced, never written through or waited on. A log that cannot be made (a folder at its name,
// a folder that takes no new file, no folder at all for it) is not kept, and why() says why; its
// lines go nowhere.
class LogFile {
public:
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isKept() const { return fd >= 0; }
    // "it is a folder", "its folder may not be written: <the system's reason>", "there is no folder
    // to keep it in" or the system's reason; empty when kept.
    const std::string& why() const { return reason; }
    // Appends the line and a line break, at once (a crash loses no line already written). Lines
    // come from several threads (Ogre logs from its work queue's), each whole after the one before.
    void write(const std::string& line);

private:
    int fd = -1;
    std::mutex writing;  // over length and the write at it
    off_t length = 0;    // what is written so far
    std::string reason;
};
