// The level-picture generator on any level file: header and blocks read, the map drawn in memory.
#include "game/core/level/LevelFileReader.h"
#include "game/core/profile/MapList.h"
#include "tools/levelpictures/LevelPicture.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream header(text);
    MapInfo info;
    MapList::scanHeader(header, info, "", 0);
    std::istringstream blocks(text);
    LevelPicture(LevelFileReader::readBlocks(blocks), 66, 48).draw();
    return 0;
}
