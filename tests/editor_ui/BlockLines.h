// The block lines of a saved level's text, for tests that judge an edit by the bytes it saved.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The block lines of a saved level, in its order (none when the text has no "blocks:" line).
inline std::vector<std::string> blockLines(const std::string& level) {
    std::vector<std::string> lines;
    const std::size_t start = level.find("blocks:");
    if (start == std::string::npos)
        return lines;
    std::istringstream in(level.substr(start));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        if (!line.empty() && line != "\r")
            lines.push_back(line);
    return lines;
}
