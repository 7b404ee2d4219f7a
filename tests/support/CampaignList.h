#pragma once

#include "common/level/LevelFileReader.h"

#include <fstream>
#include <string>
#include <vector>

namespace korvtest {

// The level names a campaign list file names, in order, read as the game reads them.
inline std::vector<std::string> campaignListNames(const std::string& listPath) {
    std::ifstream list(listPath);
    return LevelFileReader::readMapList(list);
}

}  // namespace korvtest
