#pragma once

#include <string>

// What names a level file, one rule for the game's level lists, the editor's open and save and the
// level-picture tool: a file name that ends in ".klf", in any case, with something before it. So
// "x.klf~", "x.klf.bak" and the editor's own temporary files beside a level are not levels. A path
// is judged by its last part.
inline bool isLevelFileName(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    static const char extension[] = ".klf";
    const std::string::size_type length = sizeof extension - 1;
    if (name.size() <= length)
        return false;
    for (std::string::size_type i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i])
            return false;
    }
    return true;
}
