// The bitmap-font reader on arbitrary text; a font it accepts lays out and measures text at
// several scales without overflow.
#include "editor/framework/CFont.h"

#include "QuietReports.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CFontText text;
    std::string error;
    if (!readFontText(in, text, error))
        return 0;
    // The font built as CFont::load builds it, without a sheet to look up (the empty path only
    // reports that it cannot be opened).
    fuzzsupport::quietReports();
    CFont font("");
    if (text.spaceWidth != 0)
        font.spaceWidth = text.spaceWidth;
    if (text.lineHeight != 0)
        font.lineHeight = text.lineHeight;
    font.glyphs = text.glyphs;
    const std::string sample =
        "Ab c\tq\n" + std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    for (float scale : {1.0f, 0.5f, 3.0f, 1e9f, -1e9f}) {
        font.layout(sample, scale);
        font.textWidth(sample, scale);
        font.textHeight(sample, scale);
    }
    return 0;
}
