// The level-picture generator on any level file: the level read once, the map drawn in memory.
#include "common/level/LevelFileReader.h"
#include "tools/levelpictures/LevelPicture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LevelFile level = LevelFileReader::read(text);
    LevelFileReader::isSafeRelativeName(level.header.text(LevelKey::Image));
    LevelPicture(level.blocks, 66, 48).draw();
    return 0;
}
