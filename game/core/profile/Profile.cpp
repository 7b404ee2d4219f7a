#include "game/core/profile/Profile.h"

#include "game/core/GamePaths.h"
#include "game/core/PlayerFiles.h"
#include "game/core/RegularFile.h"
#include "game/core/TextLines.h"
#include "game/core/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <locale>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Where the record's numbers begin when the line is the key's record, else npos. A key is one word
// on its line; a custom level's file name may hold blanks, and its line then starts with the whole
// name, as store writes it.
std::string::size_type recordOf(const std::string& line, const std::string& key) {
    if (std::none_of(key.begin(), key.end(), TextLines::isBlank)) {
        std::string::size_type begin, end;
        return TextLines::firstWord(line, begin, end) && line.compare(begin, end - begin, key) == 0
                   ? end
                   : std::string::npos;
    }
    if (line.compare(0, key.size(), key) != 0)
        return std::string::npos;
    return line.size() == key.size() || TextLines::isBlank(line[key.size()]) ? key.size() : std::string::npos;
}

// Errors of creating a file that say the folder (not the disk or the name) refused it.
bool isFolderRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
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
}  // namespace

bool Profile::lookup(const std::string& key, ProfileRecord& record) const {
    std::string bytes;
    if (!RegularFile::readWhole(path, bytes))
        return false;
    std::istringstream in(bytes);
    TextLines::skipBom(in);
    std::string line;
    while (TextLines::next(in, line)) {
        const std::string::size_type end = recordOf(line, key);
        if (end == std::string::npos)
            continue;
        std::istringstream numbers(line.substr(end));
        numbers.imbue(std::locale::classic());
        readNumber(numbers, record.bestTime) && readNumber(numbers, record.starMedal) &&
            readNumber(numbers, record.timeMedal) && readNumber(numbers, record.birdMedal);
        return true;
    }
    return false;
}

bool Profile::store(const std::string& key, const ProfileRecord& record, std::string& error) const {
    std::vector<std::string> lines;
    if (fileExists(path)) {
        std::string bytes;
        bool read = false;
        try {
            read = RegularFile::readWhole(path, bytes);
        } catch (const std::string& tooLarge) {
            error = tooLarge;
            return false;
        }
        if (!read) {
            // Rewriting a profile we cannot read would throw its records away.
            error = "Could not read profile file \"" + path + "\".";
            return false;
        }
        std::istringstream in(bytes);
        // A profile the player made read-only is not replaced behind their back.
        if (access(path.c_str(), W_OK) != 0) {
            error = "Could not open profile file \"" + path + "\" for writing.";
            return false;
        }
        TextLines::skipBom(in);
        std::string line;
        while (TextLines::next(in, line))
            lines.push_back(line);
    }

    std::ostringstream text;
    text.imbue(std::locale::classic());
    bool replaced = false;
    const auto recordLine = [&] {
        text << key << ' ' << record.bestTime << ' ' << record.starMedal << ' ' << record.timeMedal << ' '
             << record.birdMedal << "\r\n";
    };
    for (const std::string& line : lines) {
        if (!replaced && recordOf(line, key) != std::string::npos) {
            recordLine();
            replaced = true;
        } else {
            text << line << "\r\n";
        }
    }
    if (!replaced)
        recordLine();

    const std::string content = text.str();
    // A profile in a folder the player cannot write (a shared install whose profile file alone is
    // left writable) cannot be replaced, only rewritten where it stands.
    int tempError = 0;
    if (WholeFile::write(path, content, tempError))
        return true;
    if (isFolderRefusal(tempError) && fileExists(path) && access(path.c_str(), W_OK) == 0) {
        if (rewriteInPlace(content))
            return true;
    }
    error = "Could not write profile file \"" + path + "\".";
    return false;
}

bool Profile::rewriteInPlace(const std::string& content) const {
    // The old content as it is on disk, to put back when the new one cannot be written whole.
    std::string old;
    try {
        if (!RegularFile::readWhole(path, old))
            return false;
    } catch (const std::string&) {
        return false;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool done = WholeFile::writeAll(fd, content.data(), content.size(), 0) &&
                (content.size() >= old.size() || ftruncate(fd, static_cast<off_t>(content.size())) == 0) &&
                fsync(fd) == 0;
    if (!done) {
        // The old bytes fit where they were: restore them so a full disk loses no record.
        WholeFile::writeAll(fd, old.data(), old.size(), 0);
        if (ftruncate(fd, static_cast<off_t>(old.size())) == 0)
            fsync(fd);
    }
    close(fd);
    return done;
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
