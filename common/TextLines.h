#pragma once

#include <istream>
#include <string>
#include <sys/stat.h>

// Line helpers shared by the readers of the game's text files, which may come with LF, CR LF or CR ends.
namespace TextLines {

// Skips a UTF-8 byte-order mark at the stream's position (the start of a file saved by editors
// that write one); otherwise the stream is left as it was. Without this the mark would glue itself
// to the file's first word and hide the first key.
inline void skipBom(std::istream& in) {
    static const char bom[] = "\xEF\xBB\xBF";
    if (in.peek() != static_cast<unsigned char>(bom[0]))
        return;
    const std::istream::pos_type start = in.tellg();
    char read[3] = {};
    if (in.read(read, 3) && read[1] == bom[1] && read[2] == bom[2])
        return;
    in.clear();
    in.seekg(start);
}

// Only regular files are read as text: a folder opens without complaint on Linux and reads as
// nothing, which would turn into a misleading message later.
inline bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads the next line without its end. A line ends at a line feed, a carriage return and line
// feed, or a carriage return alone: files saved with the old Mac line ends read line by line as
// well, and the editor splits every level file the same way. False at the end of the stream.
inline bool next(std::istream& in, std::string& line) {
    line.clear();
    const std::istream::sentry ok(in, true);
    if (!ok)
        return false;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // As getline: a last line without its end still counts; nothing at all fails.
            in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            return true;
        }
        line += static_cast<char>(c);
    }
}

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Finds the first run of non-blank characters: [begin, end). False when the line is all blanks.
inline bool firstWord(const std::string& line, std::string::size_type& begin, std::string::size_type& end) {
    begin = 0;
    while (begin < line.size() && isBlank(line[begin]))
        ++begin;
    if (begin == line.size())
        return false;
    end = begin;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    return true;
}

}  // namespace TextLines
