// A bitmap font: one glyph-sheet image and the glyph rectangles read from a font description
// file. The first line names the sheet (relative to the initial directory), the space width and
// the line height; every further non-empty line is a character and x, y, width, height,
// xOffset, yOffset. Strings are bytes; the later definition of a character wins.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class CBitmap;

struct CFontGlyph {
    std::uint32_t x = 0;  // left edge in the sheet
    std::uint32_t y = 0;  // top edge in the sheet
    std::uint32_t height = 0;
    std::uint32_t width = 0;  // also the advance
    std::int16_t xOffset = 0;
    std::int16_t yOffset = 0;
    char character = 0;
};

// One glyph as drawText places it, relative to the text's origin.
struct CGlyphQuad {
    float left = 0, right = 0, top = 0, bottom = 0;
    float u0 = 0, u1 = 0, vTop = 0, vBottom = 0;
};

// Largest place, size or metric a font file may give: no glyph sheet is larger.
constexpr std::int64_t kMaxFontMetric = 65535;

// A font description as read from its text, before the sheet is looked up.
struct CFontText {
    bool named = false;       // the header's first word (the sheet) was read
    bool headerRead = false;  // the whole header was read; only then are glyph lines read
    std::string imageName;
    std::int32_t spaceWidth = 0;  // 0 keeps the default
    std::int32_t lineHeight = 0;  // 0 keeps the default
    std::vector<CFontGlyph> glyphs;
};

// Reads a font description. False, with `error` saying why, when a metric, a glyph place or a
// glyph size lies outside 0 to kMaxFontMetric (metrics may be negative): such a file is refused.
bool readFontText(std::istream& in, CFontText& out, std::string& error);

class CFont {
public:
    // Reads the file; a file that cannot be opened reports "Couldn't open font file."
    // (ErrorReports), one with numbers out of range a message naming it, and both leave a font
    // without image and glyphs.
    explicit CFont(const std::string& path);
    ~CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    void load(const std::string& path);
    // Draws at (x, y) of the current model-view matrix, which is left translated there; the
    // current colour tints the glyphs. Later lines stack above the first one.
    void drawText(const std::string& text, std::int32_t x, std::int32_t y, float scale);
    // The quads drawText would draw, relative to (x, y).
    std::vector<CGlyphQuad> layout(const std::string& text, float scale) const;
    std::int32_t textWidth(const std::string& text, float scale) const;
    std::int32_t textHeight(const std::string& text, float scale) const;

    const CFontGlyph* findGlyph(char c) const;  // newest definition first

    CBitmap* image = nullptr;  // owned by the world's texture list
    std::vector<CFontGlyph> glyphs;
    std::int32_t spaceWidth = 6;
    std::int32_t lineHeight = 32;
};
