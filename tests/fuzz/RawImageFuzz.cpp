// The raw indexed image reader on arbitrary bytes, and its picture through a full palette.
#include "editor/framework/ImagePalette.h"
#include "editor/framework/TVFImage.h"

#include "MemoryFile.h"
#include "QuietReports.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietReports();
    static ImagePalette palette = [] {
        ImagePalette p;
        p.count = 255;
        p.entries.assign(256 * 4, 0x80);
        return p;
    }();
    const std::string& path = MemoryFile::shared().fill(data, size);
    TVFImage image(path, CBitmap::Report::Silent);
    image.expand(palette);
    return 0;
}
