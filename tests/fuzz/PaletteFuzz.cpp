// The palette reader on arbitrary bytes.
#include "editor/framework/ImagePalette.h"

#include "QuietReports.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::quietReports();
    const fuzzsupport::MemoryFile file(data, size);
    ImagePalette palette(file.path());
    if (palette.entries.size() != palette.entryCount() * 4u)
        __builtin_trap();
    return 0;
}
