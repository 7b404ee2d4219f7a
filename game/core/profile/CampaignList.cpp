#include "game/core/profile/CampaignList.h"

#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/level/LevelFileReader.h"

#include <algorithm>

CampaignList::CampaignList(const std::string& listPath, const std::string& levelFolder)
    : folder(levelFolder) {
    RegularFile::Stream list(listPath);
    // A list no list can be ends the game with its name, not as a list of no levels.
    if (list.isTooLarge())
        throw FileError(listPath, RegularFile::tooLargeMessage(listPath));
    names = LevelFileReader::readMapList(list);
}

std::string CampaignList::after(const std::string& levelPath) const {
    if (levelPath.compare(0, folder.size(), folder) != 0)
        return "";
    const auto listed = std::find(names.begin(), names.end(), levelPath.substr(folder.size()));
    if (listed == names.end() || listed + 1 == names.end())
        return "";
    return pathOf(*(listed + 1));
}
