/*
 * Loads a raw indexed image into rows stored bottom first, then makes one GL texture for each
 * palette it is drawn with. load checks the header's sizes against the file's length before
 * allocating; expand maps the indices to RGBA; getTexture uploads once per palette address and
 * caches the name, and the destructor deletes the cached textures.
 */
#include "editor/framework/TVFImage.h"

#include "editor/framework/GLContext.h"
#include "editor/framework/ImagePalette.h"
#include "editor/framework/ErrorReports.h"

#include <GL/gl.h>

#include <cstring>
#include <fstream>

namespace {

std::int32_t readInt32(const unsigned char* b) {
    // Little-endian: b[0] is the lowest byte, so the bytes 10 00 00 00 give 16.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

bool powerOfTwo(std::int32_t v) {
    // A power of two has one bit set and v & (v - 1) clears it: 8 & 7 is 0, while 6 & 5 is 4.
    return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

TVFImage::TVFImage(const std::string& file, Report report) {
    if (!load(file, 0) && report == Report::Errors)
        ErrorReports::report("Error loading TVF file " + file);
}

TVFImage::~TVFImage() {
    // Textures are deleted only while a context is current; without one, the names are dropped.
    if (glContextCurrent())
        for (PaletteTexture& t : paletteTextures)
            if (t.texture != 0)
                glDeleteTextures(1, &t.texture);
    paletteTextures.clear();
    freeData();
}

bool TVFImage::load(const std::string& file, int) {
    // A second load of the same image is refused and keeps the first picture.
    if (loaded)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    unsigned char header[8];
    if (!in.read(reinterpret_cast<char*>(header), 8))
        return false;
    const std::int32_t w = readInt32(header);
    const std::int32_t h = readInt32(header + 4);
    if (w <= 0 || h <= 0)
        return false;
    // The sizes come from the file: a product that overflows, or more pixels than the file
    // holds, marks a broken file and is refused before anything is allocated.
    in.seekg(0, std::ios::end);
    const std::streamoff available = static_cast<std::streamoff>(in.tellg()) - 8;
    const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    // For example, 4 x 3 needs 12 bytes after the header; a 15-byte file leaves 7, so it is
    // refused.
    if (available < 0 || pixels > static_cast<std::uint64_t>(available))
        return false;
    in.seekg(8);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pixels));
    if (!in.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(pixels)))
        return false;

    // Bottom row first in memory, like the decoded images.
    data.resize(rows.size());
    // Row i takes the file's row h - 1 - i: with h = 3, the file's top row ends up at index 2.
    for (std::int32_t i = 0; i < h; ++i)
        std::memcpy(&data[static_cast<std::size_t>(i) * w], &rows[static_cast<std::size_t>(h - 1 - i) * w],
                    static_cast<std::size_t>(w));
    width = w;
    height = h;
    depth = 1;
    loaded = true;
    path = file;  // only now: a raw image that failed keeps an empty path
    return true;
}

std::vector<std::uint8_t> TVFImage::expand(const ImagePalette& palette) const {
    std::vector<std::uint8_t> out;
    if (!palette.hasEntries() || data.empty())
        return out;
    out.resize(data.size() * 4);
    const unsigned entries = palette.entryCount();
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::uint8_t* p = &out[i * 4];
        const unsigned index = data[i];
        // entryCount is N + 1, so N is the highest index a palette can give.
        if (index < entries) {
            std::memcpy(p, &palette.entries[index * 4], 4);
        } else {
            p[0] = 255;
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    return out;
}

unsigned TVFImage::getTexture(ImagePalette* palette) {
    if (!palette)
        return 0;
    for (const PaletteTexture& t : paletteTextures)
        if (t.palette == palette)
            return t.texture;
    // Without a context nothing is cached, so the texture is made once a context exists.
    if (!glContextCurrent())
        return 0;
    const std::vector<std::uint8_t> rgba = expand(*palette);
    if (rgba.empty())
        return 0;
    // mipmaps is true only when a side is not a power of two: 64 x 48 gives true, 64 x 64 gives
    // false.
    const bool mipmaps = !(powerOfTwo(width) && powerOfTwo(height));
    const unsigned name = uploadTexture(rgba.data(), width, height, GL_RGBA, mipmaps);
    // The name is cached under the palette's address, so later calls with that palette return it
    // without another upload.
    paletteTextures.push_back({name, true, palette});
    return name;
}
