// The editor's bitmap font: "font3.txt" and its glyph sheet "images/font3.png", rendered from
// Debian's DejaVu Sans Bold. Glyphs are white (the text colour tints them) with a dark one-pixel
// rim so block labels stay readable over any block picture.
#include "tools/editorgen/Generators.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <sstream>
#include <vector>

namespace editorgen {
namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const int kPixelSize = 13;
const int kSheetWidth = 256;
const int kRim = 1;

struct Glyph {
    char character;
    int width;                 // box width, also the pen advance
    std::vector<float> cover;  // width x line height coverage, row 0 at the top
};

// Coverage of one glyph in a box one line high, with room for the rim on both sides.
Glyph renderGlyph(FT_Face face, char ch, int lineHeight, int ascender) {
    Glyph g{ch, 0, {}};
    if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
        return g;
    const FT_GlyphSlot slot = face->glyph;
    g.width = static_cast<int>((slot->advance.x + 32) >> 6) + 2 * kRim;
    g.cover.assign(static_cast<size_t>(g.width) * lineHeight, 0.0f);
    const FT_Bitmap& bm = slot->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
            const int x = kRim + slot->bitmap_left + static_cast<int>(col);
            const int y = ascender - slot->bitmap_top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= g.width || y >= lineHeight)
                continue;
            g.cover[static_cast<size_t>(y) * g.width + x] = bm.buffer[row * bm.pitch + col] / 255.0f;
        }
    return g;
}

void paintGlyph(Canvas& sheet, const Glyph& g, int ox, int oy, int lineHeight) {
    auto cover = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= g.width || y >= lineHeight)
            return 0.0f;
        return g.cover[static_cast<size_t>(y) * g.width + x];
    };
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < g.width; ++x) {
            float rim = 0;
            for (int dy = -kRim; dy <= kRim; ++dy)
                for (int dx = -kRim; dx <= kRim; ++dx)
                    rim = std::max(rim, cover(x + dx, y + dy));
            sheet.blend(ox + x, oy + y, rgb(16, 20, 28), rim * 0.85f);
            sheet.blend(ox + x, oy + y, rgb(255, 255, 255), cover(x, y));
        }
}

void makeFont(const Output& out) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFontFile, 0, &face)) {
        out.fail(std::string("cannot open the font ") + kFontFile);
        if (lib)
            FT_Done_FreeType(lib);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int lineHeight = ascender + descender + 1;

    int spaceWidth = 4;
    if (!FT_Load_Char(face, ' ', FT_LOAD_DEFAULT))
        spaceWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);

    std::vector<Glyph> glyphs;
    for (int ch = 33; ch < 127; ++ch) {
        Glyph g = renderGlyph(face, static_cast<char>(ch), lineHeight, ascender);
        if (g.width > 0)
            glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // Shelf packing, then a power-of-two sheet height so the texture needs no resampling.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0;
    for (const Glyph& g : glyphs) {
        if (x + g.width > kSheetWidth) {
            x = 0;
            y += lineHeight + 1;
        }
        places.push_back({x, y});
        x += g.width + 1;
    }
    int sheetHeight = 1;
    while (sheetHeight < y + lineHeight)
        sheetHeight *= 2;

    Canvas sheet(kSheetWidth, sheetHeight);
    std::ostringstream desc;
    desc << "images/font3.png " << spaceWidth << " " << lineHeight << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        paintGlyph(sheet, g, places[i].x, places[i].y, lineHeight);
        // The box's lower edge sits on the pen; the rim column left of the letter hangs back.
        desc << g.character << " " << places[i].x << " " << places[i].y << " " << g.width << " " << lineHeight
             << " " << -kRim << " 0\n";
    }
    out.png("images/font3.png", sheet);
    out.text("font3.txt", desc.str());
}

GeneratorRegistration reg("bitmap font", &makeFont);

}  // namespace
}  // namespace editorgen
