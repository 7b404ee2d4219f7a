// A small RGBA drawing surface for the generated editor pictures. Shapes are given as signed
// distance functions so every edge is anti-aliased the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace editorgen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba rgb(int r, int g, int b, int a = 255);
// Linear mix of two colours, t in [0, 1].
Rgba mix(Rgba from, Rgba to, float t);

// Signed distance to a shape in pixels: negative inside, positive outside.
using Shape = std::function<float(float x, float y)>;

Shape circle(float cx, float cy, float radius);
Shape roundRect(float x0, float y0, float x1, float y1, float radius);
Shape segment(float x0, float y0, float x1, float y1, float halfWidth);
Shape polygon(std::vector<std::pair<float, float>> corners);  // convex or not, any winding
Shape ring(Shape inner, float halfWidth);                     // the outline of a shape

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = rgb(0, 0, 0, 0));

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Row 0 is the top row.
    Rgba& at(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const Rgba& at(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // Source-over blend of one pixel, coverage scaling the colour's alpha.
    void blend(int x, int y, Rgba colour, float coverage = 1.0f);
    void fill(const Shape& shape, Rgba colour);
    // Fill with a colour per pixel (gradients, textures).
    void fill(const Shape& shape, const std::function<Rgba(float x, float y)>& paint);
    // Copies another canvas onto this one at (x, y), blending.
    void draw(const Canvas& other, int x, int y);

    // PNG keeps the alpha channel; BMP is written as 24-bit colour (alpha dropped against the
    // given matte). Parent folders are created. Returns false and prints why on failure.
    bool savePng(const std::string& path) const;
    bool saveBmp24(const std::string& path, Rgba matte = rgb(0, 0, 0)) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

}  // namespace editorgen
