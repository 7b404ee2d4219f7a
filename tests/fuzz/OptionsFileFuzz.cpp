// The player's options file, and the UTF-8 reading that every caption of a level file goes through.
#include "MemoryFile.h"

#include "common/Utf8.h"
#include "game/core/profile/KeptOptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameOptions options;
    KeptOptions::read(MemoryFile::shared().fill(data, size), options);
    KeptOptions::describe(options);

    // Whatever the bytes, the repaired text is valid UTF-8 of the same characters.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string repaired = Utf8::repaired(text);
    if (Utf8::repaired(repaired) != repaired || Utf8::decode(repaired) != Utf8::decode(text))
        std::abort();
    return 0;
}
