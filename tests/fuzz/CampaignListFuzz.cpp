// The campaign list: its entries name level files in a folder that does not exist, so nothing
// outside the input is read whatever an entry holds.
#include "MemoryFile.h"

#include "common/level/LevelFileReader.h"
#include "game/core/profile/MapList.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LevelFileReader::readMapList(in);
    const std::string& path = MemoryFile::shared().fill(data, size);
    const Profile noProfile("/nonexistent-korvanth-fuzz/none.profile");
    const std::vector<MapInfo> maps = MapList::loadCampaign(noProfile, path, "/nonexistent-korvanth-fuzz/");
    MapList::firstCampaignSelection(maps, 0);
    MapList::pageSelection(maps, 1);
    return 0;
}
