// A key-and-value configuration file, read through every getter, with and without kept files.
#include "MemoryFile.h"

#include "game/core/ConfigReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = MemoryFile::shared().fill(data, size);
    ConfigReader::setCaching(size % 2 == 0);
    try {
        ConfigReader config(path);
        for (const char* key : {"speedRun", "Range", "castShadows", "", "a"}) {
            config.hasKey(key);
            try {
                config.getFloat(key);
            } catch (const std::string&) {
            }
            try {
                config.getInt(key);
            } catch (const std::string&) {
            }
            try {
                config.getBool(key);
            } catch (const std::string&) {
            }
            try {
                config.getString(key);
            } catch (const std::string&) {
            }
        }
    } catch (const std::string&) {
    }
    return 0;
}
