#include "editor/framework/CFont.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/TextLines.h"
#include "editor/framework/showError.h"

#include <GL/gl.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

std::int32_t scaled(std::int64_t value, float scale)
{
    return static_cast<std::int32_t>(static_cast<float>(value) * scale);
}

}  // namespace

CFont::CFont(const std::string& path)
{
    load(path);
}

void CFont::load(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        showError("Couldn't open font file.");
        return;
    }
    std::string imageName;
    std::int32_t space = 0, height = 0;
    const bool named = static_cast<bool>(in >> imageName);
    const bool headerRead = named && (in >> space) && (in >> height);
    if (headerRead) {
        if (space != 0)
            spaceWidth = space;
        if (height != 0)
            lineHeight = height;
    }
    if (named)
        image = CWorld::instance()->getTexture(dataPath(imageName));
    if (!headerRead)
        return;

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
        for (long long& value : v)
            if (!(fields >> value)) {
                value = 0;
                break;
            }
        CFontGlyph g;
        g.character = word[0];
        g.x = static_cast<std::uint32_t>(v[0]);
        g.y = static_cast<std::uint32_t>(v[1]);
        g.width = static_cast<std::uint32_t>(v[2]);
        g.height = static_cast<std::uint32_t>(v[3]);
        g.xOffset = static_cast<std::int16_t>(v[4]);
        g.yOffset = static_cast<std::int16_t>(v[5]);
        glyphs.push_back(g);
    }
}

const CFontGlyph* CFont::findGlyph(char c) const
{
    for (std::size_t i = glyphs.size(); i-- > 0;)
        if (glyphs[i].character == c)
            return &glyphs[i];
    return nullptr;
}

std::vector<CGlyphQuad> CFont::layout(const std::string& text, float scale) const
{
    std::vector<CGlyphQuad> quads;
    const float W = image ? static_cast<float>(image->getWidth()) : 0.0f;
    const float H = image ? static_cast<float>(image->getHeight()) : 0.0f;
    std::int32_t penX = 0, penY = 0, column = 0;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            penX = 0;
            penY -= scaled(lineHeight, scale);
            column = 0;
        } else if (c == ' ') {
            penX += scaled(spaceWidth, scale);
        } else if (c == '\t') {
            penX = (column / 4) * spaceWidth * 16;
        } else if (const CFontGlyph* g = findGlyph(c)) {
            CGlyphQuad q;
            // A sheet that failed to load has no size; its quads keep texel coordinates.
            q.u0 = W > 0 ? static_cast<float>(g->x) / W : 0.0f;
            q.u1 = W > 0 ? q.u0 + static_cast<float>(g->width) / W : 0.0f;
            q.vTop = H > 0 ? -(static_cast<float>(g->y) / H) : 0.0f;
            q.vBottom = H > 0 ? q.vTop - static_cast<float>(g->height) / H : 0.0f;
            q.left = static_cast<float>(penX) + static_cast<float>(g->xOffset) * scale;
            q.right = q.left + static_cast<float>(g->width) * scale;
            q.bottom = static_cast<float>(penY) + static_cast<float>(g->yOffset) * scale;
            q.top = q.bottom - static_cast<float>(g->height) * scale;
            quads.push_back(q);
            penX += scaled(g->width, scale);
        }
    }
    return quads;
}

void CFont::drawText(const std::string& text, std::int32_t x, std::int32_t y, float scale)
{
    if (!image || !glContextCurrent())
        return;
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

std::int32_t CFont::textWidth(const std::string& text, float scale) const
{
    std::int32_t running = 0, widest = 0;
    for (char c : text) {
        if (c == '\n') {
            running = 0;
        } else if (c == ' ') {
            running += scaled(spaceWidth, scale);
        } else if (const CFontGlyph* g = findGlyph(c)) {
            running += scaled(g->width, scale);
            widest = std::max(widest, running);
        }
    }
    return widest;
}

std::int32_t CFont::textHeight(const std::string& text, float scale) const
{
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    return static_cast<std::int32_t>(breaks) * scaled(lineHeight, scale);
}
