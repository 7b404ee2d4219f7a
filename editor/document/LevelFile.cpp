#include "editor/document/LevelFile.h"

#include "editor/document/LevelFileSafety.h"
#include "game/core/level/LevelFileReader.h"
#include "platform/win32/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool containsNoCase(const std::string& text, const std::string& lowerNeedle) {
    return AsciiCase::lower(text).find(lowerNeedle) != std::string::npos;
}

// A single-line value may never carry a line break into the file: it would start a new line
// that the readers take for a key or a block line.
std::string singleLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

// A header value as its line holds it. The reader drops the blanks before a value, so they are
// not written either: a value read back then saves to the same bytes again (a leading CR would
// otherwise turn into a blank on one save and vanish on the next).
std::string headerLine(const std::string& value) {
    std::string line = singleLine(value);
    line.erase(0, line.find_first_not_of(' '));
    return line;
}

// The LF count written before a multiline value must match the lines that follow it. The readers
// end a line at LF, at CR LF and at a CR alone, so each of these becomes one LF first.
std::string multiline(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r') {
            if (i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += '\n';
            continue;
        }
        out += value[i];
    }
    return out;
}

std::size_t lineFeeds(const std::string& value) {
    std::size_t n = 0;
    for (char c : value)
        n += c == '\n';
    return n;
}

void appendValues(std::string& out, const BlockRecord& record) {
    for (const AttrValue& v : record.values()) {
        if (v.choice >= 0)
            out += std::to_string(v.choice);
        else if (v.isText)
            out += singleLine(v.text) + '\0';
        else
            out += formatNumber(v.number);
        out += ' ';
    }
}

std::string cell(std::int32_t n) {
    return std::to_string(static_cast<std::uint32_t>(n));
}

// Splits text into lines at LF, CR LF or a CR alone (a file saved with old Mac line ends reads
// whole, as the game reads it). A final line without a line end counts.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::int64_t bounded(long long value, std::int64_t low, std::int64_t high) {
    return value < low ? low : value > high ? high : value;
}

// Reads the items of one block line the way a text stream reads them: once a read fails, every
// later number reads as 0. One reader serves every line of a list: making a stream and its
// locale for each of thousands of lines cost more than reading them.
class LineReader {
public:
    LineReader() { m_in.imbue(std::locale::classic()); }

    void start(const std::string& line) {
        m_in.clear();
        m_in.str(line);
    }

    // False when no whole number could be read; v is then 0. Out-of-range numbers saturate.
    bool whole(long long& v) {
        v = 0;
        if (m_in >> v)
            return true;
        if (v == std::numeric_limits<long long>::max() || v == std::numeric_limits<long long>::min())
            return true;
        v = 0;
        return false;
    }

    long long whole() {
        long long v = 0;
        whole(v);
        return v;
    }

    float number() {
        double v = 0;
        if (!(m_in >> v) || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return 0.0f;
        return static_cast<float>(v);
    }

    // Up to the next NUL (consumed) or the end of the line, less the separating blank.
    std::string text() {
        std::string s;
        std::getline(m_in, s, '\0');
        return s.empty() ? s : s.substr(1);
    }

private:
    std::istringstream m_in;
};

}  // namespace

LevelFormat levelFormatOf(const std::string& path) {
    if (containsNoCase(path, ".klf"))
        return LevelFormat::Level;
    if (containsNoCase(path, ".oed"))
        return LevelFormat::Export;
    return LevelFormat::None;
}

std::string formatNumber(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << static_cast<double>(value);
    return out.str();
}

std::string levelFileText(const std::vector<LevelInfoItem>& header, const BlockList& blocks) {
    std::string out;
    for (const LevelInfoItem& item : header) {
        if (item.kind == LevelInfoItem::Multiline) {
            std::string value = multiline(item.value);
            out += item.name + ": " + std::to_string(lineFeeds(value)) + '\n' + value + '\n';
        } else {
            out += item.name + ": " + headerLine(item.value) + '\n';
        }
    }
    out += '\n';
    return out + blockListText(blocks);
}

std::string blockLine(const BlockRecord& record) {
    std::string out = cell(record.type) + ' ' + cell(record.gx) + ' ' + cell(record.gy) + ' ';
    appendValues(out, record);
    return out + '\n';
}

std::string blockListText(const BlockList& blocks) {
    std::string out = "blocks:\n";
    for (const BlockRecord& record : blocks)
        out += blockLine(record);
    return out;
}

std::string exportText(const std::vector<LevelInfoItem>& header, const BlockList& blocks) {
    std::string out;
    for (const LevelInfoItem& item : header) {
        if (item.kind == LevelInfoItem::Multiline) {
            std::string value = multiline(item.value);
            out += std::to_string(lineFeeds(value)) + '\n' + value + '\n';
        } else {
            out += singleLine(item.value) + '\n';
        }
    }
    out += '\n';
    for (const BlockRecord& record : blocks) {
        // The link number is the 1-based position of the linked record, found from the end.
        std::size_t link = 0;
        if (record.link) {
            std::size_t position = blocks.size();
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it, --position) {
                if (&*it == record.link) {
                    link = position;
                    break;
                }
            }
        }
        out += cell(record.gx) + ' ' + cell(record.gy) + ' ' + cell(record.type) + ' ' +
               std::to_string(link) + ' ';
        appendValues(out, record);
        out += '\n';
    }
    out += '\n';
    return out;
}

namespace {

std::string reason() {
    return std::strerror(errno);
}

// fsync on a folder makes a rename in it durable; a folder that refuses it is no save failure.
void syncFolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string crlfBytes(const std::string& lfText) {
    std::string bytes;
    bytes.reserve(lfText.size() + lfText.size() / 16);
    for (char c : lfText) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool writeDocumentFile(const std::string& path, const std::string& lfText, std::string& error) {
    const std::string bytes = crlfBytes(lfText);

    const std::string target = savedFileOf(path);
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    mode_t mode = 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        error = "Couldn't save \"" + path + "\": it is not a plain file.";
        return false;
    }
    if (replacing) {
        // A file without any write permission is protected on purpose, even from a user who
        // could override that; replacing it by rename would silently undo the protection.
        if ((old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            error = "Couldn't save \"" + path + "\": the file is write-protected.";
            return false;
        }
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    // Saves killed before they renamed their temporary file leave it behind.
    removeStaleSaveFiles(path);
    std::string temp = saveTempTemplate(target);
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        error = "Couldn't create a temporary file beside \"" + path + "\": " + reason();
        return false;
    }
    // Held until the file is written and closed: a temporary file nobody holds is a stale one.
    flock(fd, LOCK_EX | LOCK_NB);
    auto fail = [&](const std::string& message) {
        error = message;
        close(fd);
        unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, bytes))
        return fail("Couldn't write \"" + path + "\": " + reason());
    if (fchmod(fd, mode) != 0)
        return fail("Couldn't set the permissions of \"" + path + "\": " + reason());
    // Keep the owner of a replaced file where allowed (a user's level saved by an administrator).
    if (replacing && fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Others may not give a file away; the group alone is allowed to a member of it.
        const int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        static_cast<void>(groupOnly);
    }
    // The bytes must be on disk before the name points at them, or a crash could leave an empty level.
    if (fsync(fd) != 0)
        return fail("Couldn't write \"" + path + "\": " + reason());
    if (close(fd) != 0) {
        error = "Couldn't write \"" + path + "\": " + reason();
        unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        error = "Couldn't replace \"" + path + "\": " + reason();
        unlink(temp.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

std::vector<std::vector<AttrValue>> defaultBlockValues(const BrushSetList& catalogue) {
    std::vector<std::vector<AttrValue>> all;
    for (const BrushSet& set : catalogue.sets) {
        std::vector<AttrValue> values;
        for (const BrushAttribute& a : set.attributes) {
            AttrValue v;
            if (a.kind == BrushAttribute::Number) {
                std::istringstream in(a.defaultText);
                in.imbue(std::locale::classic());
                double d = 0;
                if (in >> d && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                    v.number = static_cast<float>(d);
            } else if (a.kind == BrushAttribute::FreeText) {
                v.text = a.defaultText;
                v.isText = true;
            } else {
                v.choice = 0;
                for (std::uint32_t c = 0; c < a.choiceCount(); ++c) {
                    if (a.choices[c].isDefault) {
                        v.choice = static_cast<std::int32_t>(c);
                        break;
                    }
                }
            }
            values.push_back(v);
        }
        all.push_back(values);
    }
    return all;
}

namespace {

// Adds the word to the list unless it is there already.
void noteOnce(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end())
        list.push_back(word);
}

// A header line as a message quotes it: its outer blanks dropped, a long one cut short.
std::string shownLine(const std::string& line, std::size_t begin) {
    const std::size_t end = line.find_last_not_of(" \t\r\v\f") + 1;
    const std::size_t longest = 40;
    return end - begin > longest ? line.substr(begin, longest) + "..." : line.substr(begin, end - begin);
}

// "\"a\", \"b\" and \"c\"", with at most a few of them named.
std::string listed(const std::vector<std::string>& words) {
    const std::size_t shown = std::min<std::size_t>(words.size(), 5);
    std::string out;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            out += i + 1 == shown && shown == words.size() ? " and " : ", ";
        out += "\"" + words[i] + "\"";
    }
    if (shown < words.size())
        out += " and " + std::to_string(words.size() - shown) + " more";
    return out;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string LevelReadReport::notUnderstood() const {
    std::string out;
    if (!blockListFound)
        out += "- no \"blocks:\" line was found, so no blocks were read\n";
    if (!unknownLines.empty())
        out += "- header lines this editor has no property for were left out: " + listed(unknownLines) + "\n";
    if (!repeatedKeys.empty())
        out += "- header keys given more than once, of which only the last value was read: " +
               listed(repeatedKeys) + "\n";
    if (unknownTypes > 0)
        out += "- " + counted(unknownTypes, "block line", "block lines") +
               " of a type this editor does not know " + (unknownTypes == 1 ? "was" : "were") + " skipped\n";
    if (unreadableBlockLines > 0)
        out += "- " + counted(unreadableBlockLines, "block line", "block lines") +
               " not starting with a block type " + (unreadableBlockLines == 1 ? "was" : "were") +
               " skipped\n";
    if (linesAfterBlockList > 0)
        out += "- " + counted(linesAfterBlockList, "line", "lines") +
               " after the empty line that ends the block list " +
               (linesAfterBlockList == 1 ? "was" : "were") + " not read\n";
    return out;
}

std::size_t parseLevelText(const std::string& text, const BrushSetList& catalogue,
                           std::vector<LevelInfoItem>& header, std::vector<LevelBlockLine>& blocks,
                           LevelReadReport* report) {
    LevelReadReport read;
    // A byte-order mark some text editors put first is no part of the first line.
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::vector<std::string> lines = splitLines(bom ? text.substr(3) : text);
    std::size_t next = 0;
    auto more = [&]() { return next < lines.size(); };
    const char* const blanks = " \t\r\v\f";

    // Header: up to the line "blocks:", which never counts inside a description's lines: the
    // game's rules, so both programs read every file alike.
    std::vector<std::string> keysRead;
    while (more()) {
        const std::string& line = lines[next++];
        if (LevelFileReader::isBlockListStart(line)) {
            read.blockListFound = true;
            break;
        }
        std::size_t begin = line.find_first_not_of(blanks);
        if (begin == std::string::npos)
            continue;
        std::size_t end = line.find_first_of(blanks, begin);
        const std::string word =
            line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const std::string rest = end == std::string::npos ? std::string() : line.substr(end);
        bool known = false;
        for (LevelInfoItem& item : header) {
            if (item.name + ":" != word)
                continue;
            known = true;
            if (item.kind == LevelInfoItem::Multiline) {
                // The lines taken are bounded by the file's end, whatever the count says.
                const long long n = LevelFileReader::descriptionLines(rest);
                std::string value;
                for (long long i = 0; i < n && more(); ++i) {
                    if (i > 0)
                        value += '\n';
                    value += lines[next++];
                }
                item.value = value;
            } else {
                std::size_t first = rest.find_first_not_of(' ');
                item.value = first == std::string::npos ? std::string() : rest.substr(first);
            }
        }
        if (!known)
            noteOnce(read.unknownLines, shownLine(line, begin));
        else if (std::find(keysRead.begin(), keysRead.end(), word) != keysRead.end())
            noteOnce(read.repeatedKeys, word);
        else
            keysRead.push_back(word);
    }

    if (read.blockListFound) {
        const std::vector<std::vector<AttrValue>> defaults = defaultBlockValues(catalogue);
        blocks.reserve(blocks.size() + (lines.size() - next));
        LineReader in;
        while (more()) {
            const std::string& line = lines[next++];
            if (line.empty())
                break;
            // A line of blanks holds nothing to lose.
            if (line.find_first_not_of(blanks) == std::string::npos)
                continue;
            in.start(line);
            long long type = 0;
            // The game builds nothing from such a line; a block of type 0 made up here would
            // become a real one at the next save.
            if (!in.whole(type)) {
                ++read.unreadableBlockLines;
                continue;
            }
            in.whole();  // the cells, read as the game reads them below
            in.whole();
            // A type the catalogue does not know has no attributes to read and no tab to show it in.
            if (type < 0 || type >= static_cast<long long>(defaults.size())) {
                ++read.unknownTypes;
                continue;
            }
            LevelBlockLine block;
            block.type = static_cast<std::uint32_t>(type);
            const BlockLine cells = LevelFileReader::parseBlockLine(line);
            block.gx = cells.column;
            block.gy = cells.row;
            block.values = defaults[block.type];
            for (AttrValue& v : block.values) {
                if (v.choice >= 0)
                    v.choice = static_cast<std::int32_t>(
                        bounded(in.whole(), 0, std::numeric_limits<std::int32_t>::max()));
                else if (v.isText)
                    v.text = in.text();
                else
                    v.number = in.number();
            }
            blocks.push_back(std::move(block));
        }
        // The block list ends at its first empty line; whatever follows is not read.
        while (more())
            if (lines[next++].find_first_not_of(blanks) != std::string::npos)
                ++read.linesAfterBlockList;
    }
    if (report)
        *report = read;
    return read.unknownTypes;
}
