// The levels opened or saved last, newest first, at most eight. They are kept in a small file of
// their own in the user's configuration folder ($XDG_CONFIG_HOME/korvanth/recent-levels, by
// default ~/.config/korvanth/recent-levels), one path a line, written whole (temp + rename).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RecentLevels {
public:
    static constexpr std::size_t kKept = 8;

    // Reads the list from the file; a missing, unreadable or oversized file, or one that is no
    // plain file (a link, a FIFO: never followed or waited on), gives an empty list. A list that
    // cannot be read (a file this user may not read, an oversized one, a folder) is never written
    // over: add() then says so.
    explicit RecentLevels(std::string file = defaultFile());

    // The list's file; empty when neither XDG_CONFIG_HOME (absolute) nor HOME says where.
    static std::string defaultFile();

    const std::vector<std::string>& paths() const { return list; }
    // Puts the level first (and only there) and keeps the newest eight. False when the file could
    // not be written or was not, being unreadable (the list in memory still changed); problem()
    // says why.
    bool add(const std::string& path);
    const std::string& problem() const { return lastProblem; }

private:
    bool store();

    std::string file;
    std::vector<std::string> list;
    std::string lastProblem;
    // Why the list at the file's name could not be read, "" when it was read or none is there.
    std::string unreadable;
};
