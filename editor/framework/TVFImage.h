// A raw palette-indexed image (file kind "tvf"): width and height as signed 32-bit little-endian
// numbers, then one palette index per pixel, top row first. It becomes one texture per palette
// it is drawn with; the palettes belong to the world.
#pragma once

#include "editor/framework/CBitmap.h"

#include <vector>

struct PaletteTexture {
    unsigned texture = 0;
    bool ready = false;
    ImagePalette* palette = nullptr;
};

class TVFImage : public CBitmap {
public:
    // Loads the file; on failure reports "Error loading TVF file " + path (ErrorReports) unless silent.
    explicit TVFImage(const std::string& path, Report report = Report::Errors);
    ~TVFImage() override;

    unsigned getTexture(ImagePalette* palette) override;
    bool load(const std::string& path, int unused = 0) override;

    // The picture in RGBA bytes through the palette, row 0 the bottom row; an index past the
    // palette's last entry is opaque red. Empty when the palette or the image has no data.
    std::vector<std::uint8_t> expand(const ImagePalette& palette) const;
    std::size_t paletteTextureCount() const { return paletteTextures.size(); }

private:
    std::vector<PaletteTexture> paletteTextures;
};
