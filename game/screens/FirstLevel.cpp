/*
 * Reads the campaign list from a folder taken relative to the working directory, loads its first
 * map into Level on difficulty 1 and returns a new play screen, without a level card.
 */
#include "game/screens/FirstLevel.h"

#include "game/core/level/LevelFileReader.h"
#include "game/level/Level.h"
#include "game/screens/PlayState.h"

#include <fstream>

namespace {
const std::string CampaignFolder = "../data/levels/Campaign/";
}

GameState* startFirstLevel() {
    const std::string listPath = CampaignFolder + "campaign.maps";
    std::ifstream list(listPath, std::ios::binary);
    const std::vector<std::string> maps = LevelFileReader::readMapList(list);
    // One message covers both a list that did not open and one that names no map.
    if (maps.empty())
        throw std::string("File \"" + listPath + "\" couldn't be opened or names no level.");
    Level* level = Level::instance();
    level->setDifficulty(1);
    level->load(CampaignFolder + maps.front(), true);
    return new PlayState();
}
