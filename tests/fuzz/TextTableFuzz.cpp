// The numbered texts of the tutorial signs.
#include "MemoryFile.h"

#include "game/core/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = MemoryFile::shared().fill(data, size);
    // A FileError from opening the table or from a lookup ends this input without failing it.
    ignoringRefusal([&] {
        TextTable table(path);
        // Ids 0, 1, -1 and the largest int probe both ends of the lookup's range.
        for (int id : {0, 1, -1, 2147483647})
            table.getText(id);
    });
    return 0;
}
