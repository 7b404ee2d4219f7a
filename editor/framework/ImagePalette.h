// The palette of a raw indexed image (file kind "tvp"): one byte N, then N + 1 entries of four
// bytes red, green, blue, alpha. The world owns palettes; images only point at them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ImagePalette {
public:
    ImagePalette() = default;
    // Reads the file; a file that cannot be opened leaves the palette empty (no entries, no path).
    explicit ImagePalette(const std::string& path);

    bool load(const std::string& path);
    bool hasEntries() const { return !entries.empty(); }
    // Number of entries, N + 1; 0 when no file was read.
    unsigned entryCount() const { return hasEntries() ? count + 1u : 0u; }

    std::vector<std::uint8_t> entries;  // (N + 1) x 4 bytes; empty when no file was read
    std::string path;                   // set only when the file was read
    std::uint8_t count = 0;             // N exactly as stored
};
