/*
 * Loads a bitmap font from a text description and turns strings into textured quads. readFontText
 * parses the header and glyph lines into a CFontText without touching the GL or the world. load
 * applies that result, replacing the metrics only when they are non-zero and fetching the sheet
 * from the world's textures. layout walks a string with a pen, looking up each byte with
 * findGlyph, and drawText sends those quads to the GL. textWidth and textHeight measure with the
 * same scaled advances.
 */
#include "editor/framework/CFont.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/TextLines.h"
#include "editor/framework/ErrorReports.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Scaled advances and running sums are worked out wide and saturate at the 32-bit range, so no
// size or scale makes the conversion to int overflow.
std::int32_t clamped(double value) {
    // Only NaN compares unequal to itself; it measures 0.
    if (!(value == value))
        return 0;
    // Saturates: 3e9 gives INT32_MAX, -3e9 gives INT32_MIN.
    return static_cast<std::int32_t>(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, value)));
}

std::int64_t scaled(std::int64_t value, float scale) {
    // Truncates toward zero: a width of 7 at scale 1.5 gives 10.5, so 10; at 0.1 it gives 0.7, so
    // 0.
    return clamped(std::trunc(static_cast<double>(static_cast<float>(value) * scale)));
}

}  // namespace

bool readFontText(std::istream& in, CFontText& out, std::string& error) {
    out = CFontText();
    std::int32_t space = 0, height = 0;
    out.named = static_cast<bool>(in >> out.imageName);
    out.headerRead = out.named && (in >> space) && (in >> height);
    // An incomplete header is not refused: it yields no glyphs and zero metrics, plus the sheet
    // name if one was read.
    if (!out.headerRead)
        return true;
    // Widened before abs so that INT32_MIN does not overflow.
    if (std::abs(static_cast<std::int64_t>(space)) > kMaxFontMetric ||
        std::abs(static_cast<std::int64_t>(height)) > kMaxFontMetric) {
        error = "the space width or line height is out of range";
        return false;
    }
    out.spaceWidth = space;
    out.lineHeight = height;

    std::string line;
    while (readTextLine(in, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word))
            continue;  // blanks only: nothing to define
        // Numbers after the first one that does not read stay 0, and the glyph is kept.
        long long v[6] = {0, 0, 0, 0, 0, 0};
        // The first number that fails to read and all after it stay 0, so "A 1 2 3" gives x 1, y
        // 2, width 3, height 0 and zero offsets.
        for (long long& value : v)
            if (!(fields >> value)) {
                value = 0;
                break;
            }
        // A glyph lies inside a sheet: its place and size are never negative nor larger than an image.
        for (int i = 0; i < 4; ++i) {
            // Only place and size are checked; offsets are kept whatever they read.
            if (v[i] < 0 || v[i] > kMaxFontMetric) {
                error = "the glyph of \"" + word.substr(0, 1) + "\" has a place or size out of range";
                return false;
            }
        }
        CFontGlyph g;
        // Only the first byte of the word names the glyph, so "Ab 0 0 4 4" defines 'A'.
        g.character = word[0];
        g.x = static_cast<std::uint32_t>(v[0]);
        g.y = static_cast<std::uint32_t>(v[1]);
        g.width = static_cast<std::uint32_t>(v[2]);
        g.height = static_cast<std::uint32_t>(v[3]);
        // Keeps the low 16 bits and reads them as signed: -3 stays -3, and 70000 becomes 4464.
        g.xOffset = static_cast<std::int16_t>(static_cast<std::uint16_t>(v[4] & 0xffff));
        g.yOffset = static_cast<std::int16_t>(static_cast<std::uint16_t>(v[5] & 0xffff));
        out.glyphs.push_back(g);
    }
    return true;
}

CFont::CFont(const std::string& path) {
    load(path);
}

void CFont::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ErrorReports::report("Couldn't open font file.");
        return;
    }
    CFontText text;
    std::string error;
    if (!readFontText(in, text, error)) {
        // Refused whole: the font keeps its defaults and draws nothing, as when the file is missing.
        ErrorReports::report("Couldn't read the font file \"" + path + "\": " + error + ".");
        return;
    }
    // A zero, as from a short header, keeps the defaults of 6 and 32.
    if (text.spaceWidth != 0)
        spaceWidth = text.spaceWidth;
    if (text.lineHeight != 0)
        lineHeight = text.lineHeight;
    // A sheet is looked up whenever a name was read, even when the rest of the header was not.
    if (text.named)
        image = CWorld::instance()->getTexture(dataPath(text.imageName));
    // Reached only on success, so a failed reload keeps the glyphs and sheet already loaded.
    glyphs = std::move(text.glyphs);
}

const CFontGlyph* CFont::findGlyph(char c) const {
    // Searches from the end so that the last definition of a byte wins.
    for (std::size_t i = glyphs.size(); i-- > 0;)
        if (glyphs[i].character == c)
            return &glyphs[i];
    return nullptr;
}

std::vector<CGlyphQuad> CFont::layout(const std::string& text, float scale) const {
    std::vector<CGlyphQuad> quads;
    const float W = image ? static_cast<float>(image->getWidth()) : 0.0f;
    const float H = image ? static_cast<float>(image->getHeight()) : 0.0f;
    std::int64_t penX = 0, penY = 0, column = 0;
    for (char c : text) {
        // column counts the bytes of the current line, the tab included; a newline sets it to 0.
        ++column;
        if (c == '\n') {
            penX = 0;
            // Each newline lowers penY by the scaled line height: at height 32 and scale 1 the
            // second line starts at -32.
            penY -= scaled(lineHeight, scale);
            column = 0;
        } else if (c == ' ') {
            penX += scaled(spaceWidth, scale);
        } else if (c == '\t') {
            // With spaceWidth 6, a tab as the fourth byte of a line gives column 4 and puts the
            // pen at 1*6*16 = 96; a tab among the first three bytes puts it at 0.
            penX = (column / 4) * spaceWidth * 16;
        } else if (const CFontGlyph* g = findGlyph(c)) {
            CGlyphQuad q;
            // A sheet that failed to load has no size; its quads keep texel coordinates.
            q.u0 = W > 0 ? static_cast<float>(g->x) / W : 0.0f;
            q.u1 = W > 0 ? q.u0 + static_cast<float>(g->width) / W : 0.0f;
            // v is negated: a glyph at y 32 with height 16 in a 256-high sheet gives vTop -0.125
            // and vBottom -0.1875.
            q.vTop = H > 0 ? -(static_cast<float>(g->y) / H) : 0.0f;
            q.vBottom = H > 0 ? q.vTop - static_cast<float>(g->height) / H : 0.0f;
            q.left = static_cast<float>(penX) + static_cast<float>(g->xOffset) * scale;
            q.right = q.left + static_cast<float>(g->width) * scale;
            q.bottom = static_cast<float>(penY) + static_cast<float>(g->yOffset) * scale;
            q.top = q.bottom - static_cast<float>(g->height) * scale;
            quads.push_back(q);
            // Bytes without a glyph, and control bytes other than newline and tab, advance
            // nothing.
            penX += scaled(g->width, scale);
        }
    }
    return quads;
}

void CFont::drawText(const std::string& text, std::int32_t x, std::int32_t y, float scale) {
    if (!image || !glContextCurrent())
        return;
    // Depth test is off so that glyphs are not hidden, and it is switched on again at the end.
    glDisable(GL_DEPTH_TEST);
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    glBindTexture(GL_TEXTURE_2D, image->getTexture(nullptr));
    for (const CGlyphQuad& q : layout(text, scale)) {
        glBegin(GL_QUADS);
        glTexCoord2f(q.u0, q.vBottom);
        glVertex2f(q.left, q.bottom);
        glTexCoord2f(q.u1, q.vBottom);
        glVertex2f(q.right, q.bottom);
        glTexCoord2f(q.u1, q.vTop);
        glVertex2f(q.right, q.top);
        glTexCoord2f(q.u0, q.vTop);
        glVertex2f(q.left, q.top);
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
}

std::int32_t CFont::textWidth(const std::string& text, float scale) const {
    std::int64_t running = 0, widest = 0;
    for (char c : text) {
        if (c == '\n') {
            running = 0;
        } else if (c == ' ') {
            running += scaled(spaceWidth, scale);
        } else if (const CFontGlyph* g = findGlyph(c)) {
            running += scaled(g->width, scale);
            // widest grows only after a glyph, so trailing spaces add nothing: "ab " with widths 5
            // and 7 at scale 1 measures 12. Tabs add nothing here.
            widest = std::max(widest, running);
        }
    }
    return clamped(static_cast<double>(widest));
}

std::int32_t CFont::textHeight(const std::string& text, float scale) const {
    // Counts line breaks, not lines: "a" measures 0, and "a\nb" at line height 32 and scale 1
    // measures 32.
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    return clamped(static_cast<double>(breaks) * static_cast<double>(scaled(lineHeight, scale)));
}
