#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One level's saved progress: best time in whole seconds and the three medal grades (0 none,
// 1 bronze, 2 silver, 3 gold). A time of 0 s is a time, the best a level can have; a record has
// none only when its line holds no time (or a negative one), which reads as NoTime.
struct ProfileRecord {
    static constexpr std::int32_t NoTime = -1;
    std::int32_t bestTime = NoTime;
    std::int16_t starMedal = 0;
    std::int16_t timeMedal = 0;
    std::int16_t birdMedal = 0;
};

// The player's profile file: one line "key best star time bird" for every finished level, keyed by
// the level's path without its list folder. There is no header; other lines are kept as they are.
// A key that is one plain word is written as it is; any other (a file name with blanks, control
// characters, or a quote or byte-order mark at its start) is written in double quotes with
// backslash escapes, so that no name's line can be read as another's record (Profile.cpp,
// keyOfLine, says how a line is read, old profiles included).
class Profile {
public:
    // The player's profile (PlayerFiles::profile).
    static std::string defaultPath();

    Profile() : path(defaultPath()) {}
    explicit Profile(std::string path) : path(std::move(path)) {}

    const std::string& getPath() const { return path; }

    // Finds the first line that names the key and reads its numbers into the record, in order; a
    // number that cannot be read leaves that field and the ones after it as they were. A record
    // this copy of the game could not write yet counts as well (the better of the two). False when
    // the file cannot be read or no line has the key. A profile too large to be read has no records
    // (readFailure says so). A key given to readFor is found in memory; any other is looked for in
    // the file.
    bool lookup(const std::string& key, ProfileRecord& record) const;

    // Reads the file once for the lookups of all the keys (a page of a thousand levels would
    // otherwise read it a thousand times), keeping only their lines. While the file is as it was
    // at this object's last read (the same file, size and times) and the keys were among those
    // read, it is not read again: a profile read ahead (on another thread, handed over whole)
    // serves the page. A profile too large to be read gives no records, as for lookup.
    void readFor(const std::vector<std::string>& keys) const;
    // Why the last readFor or lookup found no records in the file although it is there (RegularFile's
    // message for a profile larger than the game reads); empty otherwise.
    const std::string& readFailure() const { return failedRead; }

    // Merges the record into the key's line. Another copy of the game may write the same profile:
    // the store takes the profile's lock (FileLock), reads the file as it is on disk then, and
    // puts in place of each key's first line (or after every line when the key is new) the better
    // of the record on disk and this copy's (the lower best time, each higher medal), keeping all
    // other lines. The file is written whole to a temporary file that then replaces it, so a
    // failed write leaves the stored profile untouched; when the folder refuses the temporary file
    // but the profile itself is writable, the profile is rewritten in place so that a kill at any
    // moment leaves the old or the new profile whole. A read-only or unreadable profile is
    // refused, and so is a write that would make the profile larger than the game reads
    // (RegularFile::MaxBytes). On failure returns false and sets error to a message naming the file
    // and why; the record is then kept by this copy and written with the next store or
    // writeUnwritten. A profile of no path (no folder could be had for it) is never written. A link, a FIFO
    // or another file that is no regular file at the profile's name is read as no profile and
    // replaced by the written one.
    bool store(const std::string& key, const ProfileRecord& record, std::string& error) const;

    // Writes the records this copy of the game could not write yet (its last store found the lock
    // held by another copy, or failed), waiting up to waitMilliseconds for the lock. True when none
    // is left; false with error as store sets it.
    bool writeUnwritten(std::string& error, int waitMilliseconds = DefaultLockWait) const;
    // Whether records of this copy wait to be written to the profile.
    bool hasUnwritten() const;
    // Whether the last store or writeUnwritten of this object failed because another copy of the
    // game held the profile's lock for the whole wait (its records are then kept, not lost).
    bool wasBusy() const { return busy; }
    // Whether the last store or writeUnwritten of this object failed because the profile is, or
    // with the records would be, larger than the game reads (its records are then kept).
    bool wasFull() const { return full; }

    // How long a store waits for another copy's lock before it keeps its record for later.
    static constexpr int DefaultLockWait = 1000;
    // How long the last write at the program's end waits: longer than another copy takes to write
    // the largest profile the game reads (RegularFile::MaxBytes), measured on a loaded machine
    // (docs/performance.md).
    static constexpr int LastLockWait = 20000;

    // The record key of a level path: the path without the campaign folder or the custom-level
    // folder it lies in (the install's or the player's own); any other path is its own key.
    static std::string keyForLevelPath(const std::string& levelPath);

    // The better of two records of one level: the lower best time (NoTime counts as none) and each
    // higher medal.
    static ProfileRecord betterOf(const ProfileRecord& a, const ProfileRecord& b);

private:
    struct Snapshot;
    bool writeMerged(std::string& error, int waitMilliseconds) const;

    std::string path;
    mutable bool busy = false;
    mutable bool full = false;
    mutable std::string failedRead;
    // The lines of the keys readFor was given.
    mutable std::shared_ptr<const Snapshot> snapshot;
};

// The medals a finished level earns: T whole seconds on difficulty d (1 to 3).
struct MedalGrades {
    std::int16_t starMedal = 0;
    std::int16_t timeMedal = 0;
    std::int16_t birdMedal = 0;
};
MedalGrades earnedMedals(int seconds, int difficulty, int medalTime, bool goldBirdFound);

// What the score screen does with a result against the stored record (no time and no medals when
// there is none).
struct ScoreUpdate {
    bool write = false;         // the profile must be rewritten
    bool newRecord = false;     // the time is the new best
    bool starImproved = false;  // each medal whose grade is greater than the stored one
    bool timeImproved = false;
    bool birdImproved = false;
    ProfileRecord record;  // the line to write
};
ScoreUpdate decideScoreUpdate(const ProfileRecord& stored, int seconds, const MedalGrades& earned);
