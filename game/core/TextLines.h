#pragma once

#include <istream>
#include <string>

// Line helpers shared by the readers of the game's text files, which may come with CR LF or LF ends.
namespace TextLines {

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
