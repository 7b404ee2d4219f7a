#pragma once

#include <istream>
#include <string>
#include <sys/stat.h>

// Line helpers shared by the readers of the game's text files, which may come with CR LF or LF ends.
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

// Reads the next line without its line feed and without a carriage return before it.
inline bool next(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Finds the first run of non-blank characters: [begin, end). False when the line is all blanks.
inline bool firstWord(const std::string& line, std::string::size_type& begin,
                      std::string::size_type& end) {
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
