// The rabbit's and snake's settings files: numbers by position among free words.
#include "MemoryFile.h"

#include "game/creatures/CreatureConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = MemoryFile::shared().fill(data, size);
    ignoringRefusal([&] {
        for (float value : CreatureConfig::readByPosition(path, {2, 4, 6, 8, 10}))
            CreatureConfig::requirePositive(path, "speed", value);
    });
    return 0;
}
