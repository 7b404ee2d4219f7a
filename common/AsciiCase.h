#pragma once

#include <string>

// A name (a file extension, a setting's value) in lower case alike under every locale:
// std::tolower and Ogre's StringUtil::toLowerCase follow the C locale that a library may have set
// from the environment, and under a Turkish one leave 'I' as it is ("PIC.GIF" became "gIf").
inline std::string asciiLowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
