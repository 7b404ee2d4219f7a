#pragma once

#include <string>

// Letter case of names (file names and extensions, window-class and library names, menu keys)
// folded alike under every locale: std::tolower follows the C locale that a library may have set
// from the environment, and under a Turkish one it leaves 'I' as it is (its lower case there is a
// dotless i, outside one byte).
namespace AsciiCase {

inline char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string lower(std::string s) {
    for (char& c : s)
        c = lower(c);
    return s;
}

}  // namespace AsciiCase
