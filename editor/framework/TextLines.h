// Reading the editor's text files line by line. Files written on Windows end their lines with
// a carriage return before the line feed; it is not part of the line.
#pragma once

#include <istream>
#include <string>

inline bool readTextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
