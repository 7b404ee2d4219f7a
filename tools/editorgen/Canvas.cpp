/*
 * Builds colours, signed-distance shapes and an RGBA canvas that rasterises them. Each shape
 * builder returns a closure giving the signed distance in pixels from a point to the shape.
 * Canvas::fill samples that closure at every pixel centre, turns the distance into a coverage
 * value and composites the paint source-over through blend. draw composites a whole canvas through
 * the same blend. save writes rows bottom-up into a FreeImage bitmap, flattening alpha against a
 * matte for 24-bit output.
 */
#include "tools/editorgen/Canvas.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace editorgen {

Rgba rgb(int r, int g, int b, int a) {
    auto c = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return Rgba{c(r), c(g), c(b), c(a)};
}

Rgba mix(Rgba from, Rgba to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The channel difference is computed in int, so it may be negative; for example 0 to 255 at t
    // = 0.5 gives lround(127.5) = 128.
    auto m = [t](std::uint8_t a, std::uint8_t b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return rgb(m(from.r, to.r), m(from.g, to.g), m(from.b, to.b), m(from.a, to.a));
}

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape roundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // These are the half extents of the inner box, shrunk by the radius, so the distance to that
    // box minus the radius rounds the corners; for example roundRect(1, 1, 49, 49, 6) gives cx =
    // 25 and hx = 24 - 6 = 18.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](float x, float y) {
        const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
        const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    };
}

Shape segment(float x0, float y0, float x1, float y1, float halfWidth) {
    return [=](float x, float y) {
        const float vx = x1 - x0, vy = y1 - y0;
        const float len2 = vx * vx + vy * vy;
        // This projects the point onto the segment. A zero-length segment keeps t = 0, which
        // measures the distance to a point.
        float t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy)) - halfWidth;
    };
}

Shape polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        // Distance to the nearest edge, negative when the even-odd rule puts the point inside.
        float best = 1e9f;
        bool inside = false;
        // Each vertex is paired with the previous one, starting with the last, so the closing edge
        // is included.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            best = std::min(best, segment(xi, yi, xj, yj, 0)(x, y));
            // The crossing test skips horizontal edges, because yi and yj then fall on the same
            // side of y, so the division never sees yj == yi.
            if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi))
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape ring(Shape inner, float halfWidth) {
    // Folding the sign makes a band 2 * halfWidth wide, centred on the inner shape's edge.
    return [inner, halfWidth](float x, float y) { return std::fabs(inner(x, y)) - halfWidth; };
}

Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
        return;
    Rgba& d = at(x, y);
    // Coverage above 1 is capped. An opaque source at 0.5 coverage over an opaque pixel gives sa =
    // 0.5, da = 1 and oa = 1, so the channels average.
    const float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    // When both the source and the destination are fully transparent, oa is 0; returning here
    // avoids dividing by it.
    if (oa <= 0) {
        d = rgb(0, 0, 0, 0);
        return;
    }
    auto ch = [&](std::uint8_t s, std::uint8_t t) {
        return static_cast<int>(std::lround((s * sa + t * da * (1 - sa)) / oa));
    };
    d = rgb(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<int>(std::lround(oa * 255)));
}

void Canvas::fill(const Shape& shape, Rgba colour) {
    fill(shape, [colour](float, float) { return colour; });
}

void Canvas::fill(const Shape& shape, const std::function<Rgba(float, float)>& paint) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // This gives a one-pixel ramp: a centre on the edge gets 0.5, a centre half a pixel
            // inside gets 1, and a centre half a pixel outside gets 0.
            const float coverage = 0.5f - shape(px, py);
            if (coverage > 0)
                blend(x, y, paint(px, py), coverage);
        }
}

// Pixels that land outside this canvas are dropped by blend's bounds check.
void Canvas::draw(const Canvas& other, int ox, int oy) {
    for (int y = 0; y < other.height(); ++y)
        for (int x = 0; x < other.width(); ++x)
            blend(ox + x, oy + y, other.at(x, y));
}

namespace {

bool save(const Canvas& c, const std::string& path, FREE_IMAGE_FORMAT format, int bpp, Rgba matte) {
    std::error_code ec;
    // Errors here are ignored; if the folder is missing, the save fails and reports.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FIBITMAP* dib = FreeImage_Allocate(c.width(), c.height(), bpp);
    if (!dib) {
        std::cerr << "editorgen: cannot allocate " << path << "\n";
        return false;
    }
    const int step = bpp / 8;
    for (int y = 0; y < c.height(); ++y) {
        // FreeImage keeps the bottom row first.
        BYTE* line = FreeImage_GetScanLine(dib, c.height() - 1 - y);
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.at(x, y);
            if (bpp == 24)
                p = mix(matte, rgb(p.r, p.g, p.b), p.a / 255.0f);
            BYTE* out = line + x * step;
            out[FI_RGBA_RED] = p.r;
            out[FI_RGBA_GREEN] = p.g;
            out[FI_RGBA_BLUE] = p.b;
            if (bpp == 32)
                out[FI_RGBA_ALPHA] = p.a;
        }
    }
    const bool ok = FreeImage_Save(format, dib, path.c_str(), 0) != 0;
    // The bitmap is released whether or not the save succeeded.
    FreeImage_Unload(dib);
    if (!ok)
        std::cerr << "editorgen: cannot write " << path << "\n";
    return ok;
}

}  // namespace

bool Canvas::savePng(const std::string& path) const {
    return save(*this, path, FIF_PNG, 32, rgb(0, 0, 0));
}

bool Canvas::saveBmp24(const std::string& path, Rgba matte) const {
    return save(*this, path, FIF_BMP, 24, matte);
}

}  // namespace editorgen
