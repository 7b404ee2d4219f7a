/*
 * Reads a palette file: its first byte sets the entry count, and four bytes are kept for each
 * entry.
 */
#include "editor/framework/ImagePalette.h"

#include <fstream>

ImagePalette::ImagePalette(const std::string& path) {
    load(path);
}

bool ImagePalette::load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    char n = 0;
    in.read(&n, 1);
    // A stored 255 gives 256 entries, 1024 bytes; a stored 0 gives one entry.
    count = static_cast<std::uint8_t>(n);
    // Entries missing from a short file stay 0 (black, fully transparent).
    entries.assign((count + 1u) * 4u, 0);
    in.read(reinterpret_cast<char*>(entries.data()), static_cast<std::streamsize>(entries.size()));
    path = file;
    return true;
}
