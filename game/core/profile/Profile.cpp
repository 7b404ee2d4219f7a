#include "game/core/profile/Profile.h"

#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/GamePaths.h"
#include "common/PlayerFiles.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "common/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// The next word of the text from `at` on; `at` is left after it. False when none is left.
bool nextWord(std::string_view text, std::size_t& at, std::string_view& word) {
    while (at < text.size() && TextLines::isBlank(text[at]))
        ++at;
    if (at == text.size())
        return false;
    const std::size_t begin = at;
    while (at < text.size() && !TextLines::isBlank(text[at]))
        ++at;
    word = text.substr(begin, at - begin);
    return true;
}

bool isWholeNumber(std::string_view word) {
    std::size_t i = word.size() > 1 && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (i == word.size())
        return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9')
            return false;
    return true;
}

int hexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
}

const char Quote = '"';
const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// How a record line names its level, its key. A key that is one plain word is written as it is, as
// profiles always held it. Any other key is written in double quotes: one that holds a blank (a file
// name may), a control character, or starts with a quote or a byte-order mark (which the reader
// passes over at the file's start). Inside the quotes a quote and a backslash take a backslash before
// them, and a control character is written \xHH. So no two keys are written alike, and reading a
// line (keyOfLine) gives back the key it was written for: no name can read, replace or hide the
// record of another.
bool isPlainKey(std::string_view key) {
    if (key.empty() || key[0] == Quote || key.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        return false;
    return std::none_of(key.begin(), key.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) == 0x7f;
    });
}

std::string writtenKey(const std::string& key) {
    if (isPlainKey(key))
        return key;
    std::string written(1, Quote);
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == Quote || c == '\\') {
            written += '\\';
            written += c;
        } else if (byte < ' ' || byte == 0x7f) {
            static const char digits[] = "0123456789ABCDEF";
            written += "\\x";
            written += digits[byte >> 4];
            written += digits[byte & 15];
        } else {
            written += c;
        }
    }
    return written + Quote;
}

// A quoted key at the line's start, followed by a blank or the line's end: the key and where it ends.
bool quotedKey(std::string_view line, std::string& key, std::size_t& end) {
    if (line.empty() || line[0] != Quote)
        return false;
    key.clear();
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == Quote) {
            end = i + 1;
            return end == line.size() || TextLines::isBlank(line[end]);
        }
        if (line[i] != '\\') {
            key += line[i];
        } else if (i + 1 < line.size() && (line[i + 1] == Quote || line[i + 1] == '\\')) {
            key += line[++i];
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && hexValue(line[i + 2]) >= 0 &&
                   hexValue(line[i + 3]) >= 0) {
            key += static_cast<char>(hexValue(line[i + 2]) * 16 + hexValue(line[i + 3]));
            i += 3;
        } else {
            return false;
        }
    }
    return false;
}

// The key whose record the line holds, and where the record's numbers begin; false for a line
// without one (empty or blank). In this order, a line names:
// - the quoted key it starts with (see isPlainKey);
// - its first word, when that stands at the line's start and is followed by no more than four
//   whole numbers: every line written for a plain key;
// - else, when it ends in four whole numbers, everything before the blank before them: the record
//   of a name with blanks as earlier versions wrote it, unquoted ("level3.klf 0 3 3 3.klf 12 1 0 0"
//   is that name's record, never level3.klf's);
// - else its first word, whatever follows (a record whose numbers cannot be read, or with more
//   words after them).
bool keyOfLine(std::string_view line, std::string& key, std::size_t& fields) {
    if (quotedKey(line, key, fields))
        return true;
    std::size_t afterFirst = 0;
    std::string_view first;
    if (!nextWord(line, afterFirst, first))
        return false;
    if (first.data() == line.data()) {
        std::size_t at = afterFirst;
        std::string_view word;
        int numbers = 0;
        bool plain = true;
        while (plain && nextWord(line, at, word))
            plain = ++numbers <= 4 && isWholeNumber(word);
        if (plain) {
            key.assign(first);
            fields = afterFirst;
            return true;
        }
    }
    std::size_t begin = line.size();
    int numbers = 0;
    while (numbers < 4) {
        while (begin > 0 && TextLines::isBlank(line[begin - 1]))
            --begin;
        const std::size_t end = begin;
        while (begin > 0 && !TextLines::isBlank(line[begin - 1]))
            --begin;
        if (begin == end || !isWholeNumber(line.substr(begin, end - begin)))
            break;
        ++numbers;
    }
    if (numbers == 4 && begin > 1) {
        key.assign(line.substr(0, begin - 1));
        fields = begin - 1;
        return true;
    }
    key.assign(first);
    fields = afterFirst;
    return true;
}

// Where the record's numbers begin when the line is the key's record, else npos.
std::string_view::size_type recordOf(std::string_view line, const std::string& key) {
    std::string found;
    std::size_t fields = 0;
    return keyOfLine(line, found, fields) && found == key ? fields : std::string_view::npos;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

// Closes a descriptor when it goes.
struct Descriptor {
    const int fd;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};

// Calls `line` with every line of the file, without its end, until it returns false. Any CR or LF
// ends a line (the empty line between CR and LF is no record). The file is read in large pieces,
// never held whole: a profile of tens of megabytes is scanned in a small fraction of the time it
// takes to read it into memory. A link at the profile's name is not followed (it is no profile of
// the player's). False when it cannot be read; a file too large to be a profile throws FileError
// with RegularFile's message.
template <typename Line>
bool forEachLine(const std::string& path, Line line) {
    std::string reason;
    bool missing = false, tooLarge = false;
    const Descriptor file{RegularFile::open(path, reason, missing, tooLarge, RegularFile::Links::Refused)};
    if (tooLarge)
        throw FileError(path, RegularFile::tooLargeMessage(path));
    if (file.fd < 0)
        return false;
    std::vector<char> chunk(1 << 20);
    std::string carried;  // the start of a line the piece before ended in
    std::size_t total = 0;
    bool first = true;
    // False when the caller has seen enough.
    const auto give = [&](std::string_view text) {
        if (first) {
            first = false;
            if (text.substr(0, 3) == "\xEF\xBB\xBF")
                text.remove_prefix(3);
        }
        return line(text);
    };
    for (;;) {
        ssize_t got;
        do
            got = read(file.fd, chunk.data(), chunk.size());
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
        if (total > RegularFile::MaxBytes)
            throw FileError(path, RegularFile::tooLargeMessage(path));
        const char* at = chunk.data();
        const char* const end = at + got;
        while (at < end) {
            // Lines end in LF or CR LF almost always: memchr finds the LF, a CR is then looked for
            // within the line only.
            const char* lf =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* stop = lf ? lf : end;
            const char* cr =
                static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(stop - at)));
            const char* lineEnd = cr ? cr : lf;
            if (!lineEnd) {
                carried.append(at, static_cast<std::size_t>(end - at));
                break;
            }
            const std::string_view piece(at, static_cast<std::size_t>(lineEnd - at));
            bool goOn;
            if (carried.empty()) {
                goOn = give(piece);
            } else {
                carried.append(piece.data(), piece.size());
                goOn = give(carried);
                carried.clear();
            }
            if (!goOn)
                return true;
            at = lineEnd + 1;
        }
    }
    if (!carried.empty())
        give(carried);
    return true;
}

// What tells one content of a file from another without reading it: every write of the profile
// (a new file renamed into place, or a rewrite in place) changes one of these. Absent when there is
// no file.
struct FileIdentity {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    explicit FileIdentity(const std::string& path) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            return;
        present = true;
        device = info.st_dev;
        inode = info.st_ino;
        size = info.st_size;
        modified = info.st_mtim;
        changed = info.st_ctim;
    }
    bool operator==(const FileIdentity& o) const {
        return present == o.present && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

}  // namespace

// The first record line of each key a page asked for at once, and the file they were read from.
struct Profile::Snapshot {
    std::unordered_set<std::string> keys;
    std::unordered_map<std::string, std::string> firstLines;
    FileIdentity identity;  // before the read
    bool settled = false;   // the file was the same after the read
    std::string failure;    // why the file gave no records (too large), or nothing
    explicit Snapshot(const std::string& path) : identity(path) {}
};

void Profile::readFor(const std::vector<std::string>& keys) const {
    auto read = std::make_shared<Snapshot>(path);
    // This object's last read serves while the file is as it was then and the keys were read.
    if (snapshot && snapshot->settled && snapshot->identity == read->identity &&
        std::all_of(keys.begin(), keys.end(),
                    [&](const std::string& key) { return snapshot->keys.count(key) > 0; }))
        return;
    // The keys not found yet. A line is read whole only when it starts with a quote or its first
    // word is the first word of one of them: most lines of a large profile are passed over by the
    // length of their first word alone, without a look-up.
    std::unordered_set<std::string> left(keys.begin(), keys.end());
    std::unordered_set<std::string_view> firstWords;
    std::vector<bool> lengths;
    for (const std::string& key : keys) {
        const std::string_view word = firstWordOf(key);
        firstWords.insert(word);
        if (lengths.size() <= word.size())
            lengths.resize(word.size() + 1, false);
        lengths[word.size()] = true;
    }
    std::string key;
    std::size_t fields = 0;
    failedRead.clear();
    try {
        forEachLine(path, [&](std::string_view line) {
            if (line.empty())
                return true;
            if (line[0] != Quote) {
                const std::string_view word = firstWordOf(line);
                if (word.empty() || word.size() >= lengths.size() || !lengths[word.size()] ||
                    !firstWords.count(word))
                    return true;
            }
            if (!keyOfLine(line, key, fields))
                return true;
            const auto wanted = left.find(key);
            if (wanted == left.end())
                return true;
            read->firstLines.emplace(key, std::string(line));
            left.erase(wanted);
            return !left.empty();
        });
    } catch (const FileError& tooLarge) {
        read->firstLines.clear();
        failedRead = tooLarge.what();
    }
    read->keys.insert(keys.begin(), keys.end());
    // A file that changed while it was read is read again by the next readFor.
    read->settled = FileIdentity(path) == read->identity;
    read->failure = failedRead;
    snapshot = read;
}

bool Profile::lookup(const std::string& key, ProfileRecord& record) const {
    bool found = false;
    if (snapshot && snapshot->keys.count(key)) {
        failedRead = snapshot->failure;
        const auto line = snapshot->firstLines.find(key);
        if (line != snapshot->firstLines.end()) {
            readRecord(line->second, recordOf(line->second, key), record);
            found = true;
        }
    } else {
        failedRead.clear();
        const std::string_view word = firstWordOf(key);
        try {
            forEachLine(path, [&](std::string_view line) {
                if (!line.empty() && line[0] != Quote && firstWordOf(line) != word)
                    return true;
                const std::string_view::size_type end = recordOf(line, key);
                if (end == std::string_view::npos)
                    return true;
                readRecord(line, end, record);
                found = true;
                return false;
            });
        } catch (const FileError& tooLarge) {
            found = false;
            failedRead = tooLarge.what();
        }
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
    // What was read before is no longer what the file holds.
    snapshot.reset();
    return writeMerged(error, DefaultLockWait);
}

bool Profile::writeUnwritten(std::string& error, int waitMilliseconds) const {
    busy = false;
    if (!hasUnwritten())
        return true;
    snapshot.reset();
    return writeMerged(error, waitMilliseconds);
}

bool Profile::hasUnwritten() const {
    return !unwritten(path).empty();
}

bool Profile::writeMerged(std::string& error, int waitMilliseconds) const {
    Records& mine = unwritten(path);
    busy = false;
    full = false;
    // No folder could be had for the profile (PlayerFiles): the records live for this run only.
    if (path.empty()) {
        error = "Could not write the profile: there is no folder to keep it in.";
        return false;
    }
    const FileLock lock(path, waitMilliseconds);
    if (lock.state() == FileLock::State::Busy) {
        busy = true;
        error = "Could not write profile file \"" + path + "\": its lock is " + lock.describe() + ".";
        return false;
    }
    if (lock.state() == FileLock::State::Held)
        WholeFile::removeStaleTemporaries(path);
    std::string old;
    // Only a regular file holds records: a link, a FIFO or anything else at the name is replaced
    // by the profile written here (never read through, never waited on). A folder is refused by
    // the write.
    const bool exists = isRegularFile(path);
    std::vector<std::string> lines;
    if (exists) {
        RegularFile::Stream in(path, RegularFile::Links::Refused);
        const bool readWhole = in.readAll(old);
        // Opened within the bound, it may grow past it while it is read.
        if (in.isTooLarge()) {
            full = true;
            error = RegularFile::tooLargeMessage(path);
            return false;
        }
        if (!readWhole) {
            // Rewriting a profile we cannot read to its end would throw its records away.
            error = "Could not read profile file \"" + path + "\": " + in.refusal() + ".";
            return false;
        }
        // A profile the player made read-only is not replaced behind their back.
        if (access(path.c_str(), W_OK) != 0) {
            error = "Could not open profile file \"" + path + "\" for writing: " + std::strerror(errno) + ".";
            return false;
        }
        std::istringstream text(old);
        TextLines::skipBom(text);
        std::string line;
        while (TextLines::next(text, line))
            lines.push_back(line);
        if (!lines.empty() && isPadding(lines.back()))
            lines.pop_back();
    }

    std::ostringstream text;
    text.imbue(std::locale::classic());
    const auto recordLine = [&](const std::string& key, const ProfileRecord& record) {
        text << writtenKey(key) << ' ' << record.bestTime << ' ' << record.starMedal << ' '
             << record.timeMedal << ' ' << record.birdMedal << "\r\n";
    };
    std::vector<bool> placed(mine.size(), false);
    std::string key;
    std::size_t fields = 0;
    for (const std::string& line : lines) {
        bool replaced = false;
        if (keyOfLine(line, key, fields))
            for (std::size_t i = 0; i < mine.size() && !replaced; ++i) {
                if (placed[i] || mine[i].first != key)
                    continue;
                ProfileRecord onDisk;
                readRecord(line, fields, onDisk);
                recordLine(key, betterOf(onDisk, mine[i].second));
                placed[i] = replaced = true;
            }
        if (!replaced)
            text << line << "\r\n";
    }
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!placed[i])
            recordLine(mine[i].first, mine[i].second);

    const std::string content = text.str();
    // Never a profile the game would refuse to read back: the records wait in memory instead.
    if (content.size() > RegularFile::MaxBytes) {
        full = true;
        error = "Could not write profile file \"" + path +
                "\": with the new records it would be larger than " +
                std::to_string(RegularFile::MaxBytes >> 20) + " MiB, more than the game reads.";
        return false;
    }
    // A profile in a folder the player cannot write (a shared install whose profile file alone is
    // left writable) cannot be replaced, only rewritten where it stands.
    int failure = 0;
    if (WholeFile::write(path, content, failure) ||
        (WholeFile::isFolderRefusal(failure) && exists && WholeFile::rewriteInPlace(path, old, content))) {
        mine.clear();
        return true;
    }
    struct stat info;
    error = "Could not write profile file \"" + path + "\"" +
            (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ": it is a folder."
             : failure ? ": " + std::string(std::strerror(failure)) + "."
                       : ".");
    return false;
}

ProfileRecord Profile::betterOf(const ProfileRecord& a, const ProfileRecord& b) {
    ProfileRecord better;
    better.bestTime = a.bestTime < 0   ? (b.bestTime < 0 ? ProfileRecord::NoTime : b.bestTime)
                      : b.bestTime < 0 ? a.bestTime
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
    update.newRecord = stored.bestTime < 0 || seconds < stored.bestTime;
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
