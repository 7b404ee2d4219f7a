#include "game/core/profile/Profile.h"

#include "game/core/FileError.h"
#include "game/core/FileLock.h"
#include "game/core/GamePaths.h"
#include "game/core/PlayerFiles.h"
#include "game/core/RegularFile.h"
#include "game/core/TextLines.h"
#include "game/core/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <locale>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
// The first word of a line; empty when it has none.
std::string_view firstWordOf(std::string_view line) {
    std::size_t begin = 0;
    while (begin < line.size() && TextLines::isBlank(line[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < line.size() && !TextLines::isBlank(line[end]))
        ++end;
    return line.substr(begin, end - begin);
}

// Where the record's numbers begin when the line is the key's record, else npos. A key is one word
// on its line; a custom level's file name may hold blanks, and its line then starts with the whole
// name, as store writes it.
std::string_view::size_type recordOf(std::string_view line, std::string_view key) {
    if (std::none_of(key.begin(), key.end(), TextLines::isBlank)) {
        const std::string_view word = firstWordOf(line);
        return !word.empty() && word == key
                   ? static_cast<std::size_t>(word.data() + word.size() - line.data())
                   : std::string_view::npos;
    }
    if (line.substr(0, key.size()) != key)
        return std::string_view::npos;
    return line.size() == key.size() || TextLines::isBlank(line[key.size()]) ? key.size()
                                                                             : std::string_view::npos;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

template <typename T>
bool readNumber(std::istream& in, T& field) {
    T value;
    if (!(in >> value))
        return false;
    field = value;
    return true;
}

// Reads the numbers of a record line, from where its key ends, in order, into the record.
void readRecord(std::string_view line, std::string_view::size_type end, ProfileRecord& record) {
    std::istringstream numbers{std::string(line.substr(end))};
    numbers.imbue(std::locale::classic());
    readNumber(numbers, record.bestTime) && readNumber(numbers, record.starMedal) &&
        readNumber(numbers, record.timeMedal) && readNumber(numbers, record.birdMedal);
}

// A line of nothing but spaces at the end of the file: what an in-place rewrite of a shorter
// profile pads the file with until it cuts it off.
bool isPadding(const std::string& line) {
    return !line.empty() && line.find_first_not_of(' ') == std::string::npos;
}

// The records this copy of the game has stored but could not write yet, per profile file, in the
// order they were stored.
using Records = std::vector<std::pair<std::string, ProfileRecord>>;
Records& unwritten(const std::string& path) {
    static std::map<std::string, Records> all;
    return all[path];
}

const ProfileRecord* find(const Records& records, const std::string& key) {
    for (const auto& entry : records)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

// Calls `line` with every line of the file, without its end, until it returns false. The file is
// read in pieces, never held whole: a profile of tens of megabytes is scanned in a small fraction
// of the time it takes to read it into memory. False when it cannot be read; a file too large to be
// a profile throws FileError with RegularFile's message.
bool forEachLine(const std::string& path, const std::function<bool(std::string_view)>& line) {
    RegularFile::Stream in(path);
    if (in.isTooLarge())
        throw FileError(path, RegularFile::tooLargeMessage(path));
    if (!in.isOpen())
        return false;
    TextLines::skipBom(in);
    std::vector<char> chunk(1 << 16);
    std::string carried;  // the start of a line the piece before ended in
    std::size_t total = 0;
    bool more = true;
    while (more) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        more = got == chunk.size();
        total += got;
        if (total > RegularFile::MaxBytes)
            throw FileError(path, RegularFile::tooLargeMessage(path));
        const std::string_view piece(chunk.data(), got);
        std::size_t at = 0;
        // Any CR or LF ends a line; the empty line between CR and LF is no record.
        for (std::size_t end; (end = piece.find_first_of("\r\n", at)) != std::string_view::npos;
             at = end + 1) {
            bool goOn;
            if (carried.empty()) {
                goOn = line(piece.substr(at, end - at));
            } else {
                carried.append(piece.data() + at, end - at);
                goOn = line(carried);
                carried.clear();
            }
            if (!goOn)
                return true;
        }
        carried.append(piece.data() + at, piece.size() - at);
    }
    if (!carried.empty())
        line(carried);
    return true;
}

}  // namespace

// The first record line of each key a page asked for at once.
struct Profile::Snapshot {
    std::unordered_set<std::string> keys;
    std::unordered_map<std::string, std::string> firstLines;
};

void Profile::readFor(const std::vector<std::string>& keys) const {
    auto read = std::make_shared<Snapshot>();
    // The keys not found yet by their first word: a line is matched whole only against those.
    std::unordered_map<std::string_view, std::vector<std::string_view>> wanted;
    std::size_t left = 0;
    for (const std::string& key : keys) {
        std::vector<std::string_view>& same = wanted[firstWordOf(key)];
        if (std::find(same.begin(), same.end(), key) == same.end()) {
            same.push_back(key);
            ++left;
        }
    }
    forEachLine(path, [&](std::string_view line) {
        const std::string_view word = firstWordOf(line);
        const auto same = word.empty() ? wanted.end() : wanted.find(word);
        if (same == wanted.end())
            return true;
        for (auto key = same->second.begin(); key != same->second.end(); ++key)
            if (recordOf(line, *key) != std::string_view::npos) {
                read->firstLines.emplace(std::string(*key), std::string(line));
                same->second.erase(key);
                --left;
                break;
            }
        return left > 0;
    });
    read->keys.insert(keys.begin(), keys.end());
    snapshot = read;
}

bool Profile::lookup(const std::string& key, ProfileRecord& record) const {
    bool found = false;
    if (snapshot && snapshot->keys.count(key)) {
        const auto line = snapshot->firstLines.find(key);
        if (line != snapshot->firstLines.end()) {
            readRecord(line->second, recordOf(line->second, key), record);
            found = true;
        }
    } else {
        forEachLine(path, [&](std::string_view line) {
            const std::string_view::size_type end = recordOf(line, key);
            if (end == std::string_view::npos)
                return true;
            readRecord(line, end, record);
            found = true;
            return false;
        });
    }
    if (const ProfileRecord* mine = find(unwritten(path), key)) {
        record = found ? betterOf(record, *mine) : *mine;
        found = true;
    }
    return found;
}

bool Profile::store(const std::string& key, const ProfileRecord& record, std::string& error) const {
    Records& mine = unwritten(path);
    bool known = false;
    for (auto& entry : mine)
        if (entry.first == key) {
            entry.second = betterOf(entry.second, record);
            known = true;
        }
    if (!known)
        mine.emplace_back(key, record);
    // What this object read before is no longer what the file holds.
    snapshot.reset();
    return writeMerged(error);
}

bool Profile::writeMerged(std::string& error) const {
    Records& mine = unwritten(path);
    const FileLock lock(path);
    if (lock.state() == FileLock::State::Busy) {
        error = "Could not write profile file \"" + path + "\": its lock is " + lock.describe() +
                ". The record is kept and written with the next one.";
        return false;
    }
    if (lock.state() == FileLock::State::Held)
        WholeFile::removeStaleTemporaries(path);
    std::string old;
    const bool exists = fileExists(path);
    std::vector<std::string> lines;
    if (exists) {
        bool read = false;
        try {
            read = RegularFile::readWhole(path, old);
        } catch (const FileError& tooLarge) {
            error = tooLarge.what();
            return false;
        }
        if (!read) {
            // Rewriting a profile we cannot read would throw its records away.
            error = "Could not read profile file \"" + path + "\".";
            return false;
        }
        // A profile the player made read-only is not replaced behind their back.
        if (access(path.c_str(), W_OK) != 0) {
            error = "Could not open profile file \"" + path + "\" for writing.";
            return false;
        }
        std::istringstream in(old);
        TextLines::skipBom(in);
        std::string line;
        while (TextLines::next(in, line))
            lines.push_back(line);
        if (!lines.empty() && isPadding(lines.back()))
            lines.pop_back();
    }

    std::ostringstream text;
    text.imbue(std::locale::classic());
    const auto recordLine = [&](const std::string& key, const ProfileRecord& record) {
        text << key << ' ' << record.bestTime << ' ' << record.starMedal << ' ' << record.timeMedal << ' '
             << record.birdMedal << "\r\n";
    };
    std::vector<bool> placed(mine.size(), false);
    for (const std::string& line : lines) {
        bool replaced = false;
        for (std::size_t i = 0; i < mine.size() && !replaced; ++i) {
            if (placed[i] || recordOf(line, mine[i].first) == std::string_view::npos)
                continue;
            ProfileRecord onDisk;
            readRecord(line, recordOf(line, mine[i].first), onDisk);
            recordLine(mine[i].first, betterOf(onDisk, mine[i].second));
            placed[i] = replaced = true;
        }
        if (!replaced)
            text << line << "\r\n";
    }
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!placed[i])
            recordLine(mine[i].first, mine[i].second);

    const std::string content = text.str();
    // A profile in a folder the player cannot write (a shared install whose profile file alone is
    // left writable) cannot be replaced, only rewritten where it stands.
    int tempError = 0;
    if (WholeFile::write(path, content, tempError) ||
        (WholeFile::isFolderRefusal(tempError) && exists && WholeFile::rewriteInPlace(path, old, content))) {
        mine.clear();
        return true;
    }
    error = "Could not write profile file \"" + path + "\".";
    return false;
}

ProfileRecord Profile::betterOf(const ProfileRecord& a, const ProfileRecord& b) {
    ProfileRecord better;
    better.bestTime = a.bestTime <= 0   ? b.bestTime
                      : b.bestTime <= 0 ? a.bestTime
                                        : std::min(a.bestTime, b.bestTime);
    better.starMedal = std::max(a.starMedal, b.starMedal);
    better.timeMedal = std::max(a.timeMedal, b.timeMedal);
    better.birdMedal = std::max(a.birdMedal, b.birdMedal);
    return better;
}

std::string Profile::defaultPath() {
    return PlayerFiles::profile();
}

std::string Profile::keyForLevelPath(const std::string& levelPath) {
    std::vector<std::string> folders = PlayerFiles::customFolders();
    folders.insert(folders.begin(), GamePaths::campaignFolder());
    for (const std::string& folder : folders)
        if (levelPath.compare(0, folder.size(), folder) == 0)
            return levelPath.substr(folder.size());
    return levelPath;
}

MedalGrades earnedMedals(int seconds, int difficulty, int medalTime, bool goldBirdFound) {
    MedalGrades grades;
    grades.starMedal = static_cast<std::int16_t>(difficulty);
    grades.timeMedal = medalTime > 0 && seconds < medalTime ? static_cast<std::int16_t>(difficulty) : 0;
    grades.birdMedal = goldBirdFound ? 3 : 0;
    return grades;
}

ScoreUpdate decideScoreUpdate(const ProfileRecord& stored, int seconds, const MedalGrades& earned) {
    ScoreUpdate update;
    update.newRecord = stored.bestTime == 0 || seconds < stored.bestTime;
    update.starImproved = earned.starMedal > stored.starMedal;
    update.timeImproved = earned.timeMedal > stored.timeMedal;
    update.birdImproved = earned.birdMedal > stored.birdMedal;
    update.write = update.newRecord || update.starImproved || update.timeImproved || update.birdImproved;
    update.record.bestTime = update.newRecord ? seconds : stored.bestTime;
    update.record.starMedal = update.starImproved ? earned.starMedal : stored.starMedal;
    update.record.timeMedal = update.timeImproved ? earned.timeMedal : stored.timeMedal;
    update.record.birdMedal = update.birdImproved ? earned.birdMedal : stored.birdMedal;
    return update;
}
