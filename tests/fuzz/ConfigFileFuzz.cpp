// A key-and-value configuration file, read through every getter, with and without kept files.
#include "MemoryFile.h"

#include "game/core/ConfigReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = MemoryFile::shared().fill(data, size);
    // Even input sizes turn caching on and odd ones turn it off, so a 10-byte input is read with
    // caching and an 11-byte one without.
    ConfigReader::setCaching(size % 2 == 0);
    ignoringRefusal([&] {
        ConfigReader config(path);
        for (const char* key : {"speedRun", "Range", "castShadows", "", "a"}) {
            config.hasKey(key);
            // Each getter has its own ignoringRefusal call, so the outer call covers only the
            // constructor and hasKey.
            ignoringRefusal([&] { config.getFloat(key); });
            ignoringRefusal([&] { config.getInt(key); });
            ignoringRefusal([&] { config.getBool(key); });
            ignoringRefusal([&] { config.getString(key); });
        }
    });
    return 0;
}
