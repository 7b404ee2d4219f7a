#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvtest {

// The level names a campaign list file names, in order: the first word of each line that has one.
inline std::vector<std::string> campaignListNames(const std::string& listPath) {
    std::vector<std::string> names;
    std::ifstream list(listPath);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name)
            names.push_back(name);
    }
    return names;
}

}  // namespace korvtest
