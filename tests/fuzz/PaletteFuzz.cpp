// The palette reader on arbitrary bytes.
#include "editor/framework/ImagePalette.h"

#include "MemoryFile.h"
#include "QuietReports.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietReports();
    const std::string& path = MemoryFile::shared().fill(data, size);
    ImagePalette palette(path);
    // Four bytes per counted entry: a palette reporting 16 entries must hold 64 bytes, or the run
    // traps.
    if (palette.entries.size() != palette.entryCount() * 4u)
        __builtin_trap();
    return 0;
}
