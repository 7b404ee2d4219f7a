// A level file from anyone, through every reader the game runs on it: the header keys the loader
// asks for, the block list, and the menu's header scan.
#include "MemoryFile.h"

#include "game/core/ConfigReader.h"
#include "game/core/level/LevelFileReader.h"
#include "game/core/profile/MapList.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream in(text);
        for (const BlockLine& line : LevelFileReader::readBlocks(in)) {
            if (line.column < 0 || line.column > LevelFileReader::MaxCell || line.row < 0 ||
                line.row > LevelFileReader::MaxCell)
                __builtin_trap();
            LevelFileReader::isSafeRelativeName(line.word);
        }
    }
    {
        std::istringstream in(text);
        MapInfo info;
        MapList::scanHeader(in, info, "level.klf", 0);
    }
    const std::string& path = MemoryFile::shared().fill(data, size);
    ignoringRefusal([&] {
        ConfigReader header(path);
        for (const char* key : {"startingAmmoEasy", "medalTime", "diffuseLightRed"})
            ignoringRefusal([&] { LevelFileReader::wholeValue(header.getFloat(key)); });
        for (const char* key : {"music", "environment", "movie"})
            ignoringRefusal([&] { header.getString(key); });
        ignoringRefusal([&] { header.getBool("rain"); });
    });
    return 0;
}
