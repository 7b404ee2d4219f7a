/*
 * Renders the two icons from code: iconPixels samples one of two shape functions, each mapping a
 * unit-square point to a colour, on a 4 x 4 grid per pixel and averages the samples into RGBA
 * bytes. The shape functions test regions from the outside in and return at the first match. Each
 * colour they give is either opaque or fully clear, so soft edges come only from the sampling.
 */
#include "editor/ui/EditorIcons.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};

// Inside a rectangle with rounded corners; coordinates in the unit square.
bool inRoundedRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1)
        return false;
    // Clamping to the rectangle shrunk by the radius finds its nearest point, and only corner
    // points can lie farther than the radius from it. For the editor plate, (0.03, 0.03) clamps to
    // (0.21, 0.21), a squared distance of 0.0648 against 0.0324, so it falls outside.
    const float cx = std::clamp(x, x0 + radius, x1 - radius);
    const float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The editor: a night-blue plate holding a 3 x 3 field of stone tiles, one of them picked out in
// gold as the brush is, framed by a light rim.
Rgba editorPoint(float x, float y) {
    if (!inRoundedRect(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.18f))
        return kClear;
    if (!inRoundedRect(x, y, 0.08f, 0.08f, 0.92f, 0.92f, 0.14f))
        return {0.78f, 0.84f, 0.92f, 1};
    const float cell = 0.84f / 3.0f;
    // Each of the three cells spans 0.28; min keeps x = 0.92, which divides to exactly 3, in the
    // last column.
    const int col = std::min(2, static_cast<int>((x - 0.08f) / cell));
    const int row = std::min(2, static_cast<int>((y - 0.08f) / cell));
    const float fx = (x - 0.08f) / cell - col;
    const float fy = (y - 0.08f) / cell - row;
    const float t = 0.2f + 0.8f * y;  // the plate darkens toward the bottom
    const Rgba plate{0.10f * t + 0.05f, 0.22f * t + 0.08f, 0.42f * t + 0.12f, 1};
    // The outer 12% of each cell on every side shows the plate as grout between the tiles.
    if (fx < 0.12f || fx > 0.88f || fy < 0.12f || fy > 0.88f)
        return plate;
    if (col == 1 && row == 1)
        return {1.0f, 0.78f - 0.2f * fy, 0.22f, 1};
    const float light = 0.85f - 0.25f * fy - 0.08f * ((col + row) % 2);
    return {light * 0.82f, light * 0.80f, light * 0.76f, 1};
}

// A level file: a pale page with a folded corner and the same tile field, smaller.
Rgba levelFilePoint(float x, float y) {
    const float left = 0.16f, right = 0.84f, top = 0.04f, bottom = 0.96f, fold = 0.22f;
    if (x < left || x > right || y < top || y > bottom)
        return kClear;
    const float cornerX = right - fold, cornerY = top + fold;
    if (x > cornerX && y < cornerY) {
        // The fold's diagonal runs from (0.62, 0.04) to (0.84, 0.26); (0.80, 0.10) lies 0.18
        // across but only 0.06 down, so it is cut away.
        if ((x - cornerX) > (y - top))
            return kClear;  // cut away above the fold
        return {0.70f, 0.76f, 0.84f, 1};
    }
    const bool rim = x < left + 0.05f || x > right - 0.05f || y > bottom - 0.05f || y < top + 0.05f;
    if (rim)
        return {0.38f, 0.46f, 0.58f, 1};
    if (x > 0.28f && x < 0.72f && y > 0.38f && y < 0.82f) {
        const float cell = 0.44f / 2.0f;
        const float fx = std::fmod((x - 0.28f) / cell, 1.0f);
        const float fy = std::fmod((y - 0.38f) / cell, 1.0f);
        if (fx < 0.1f || fx > 0.9f || fy < 0.1f || fy > 0.9f)
            return {0.15f, 0.27f, 0.48f, 1};
        return {0.74f, 0.72f, 0.68f, 1};
    }
    return {0.97f, 0.97f, 0.95f, 1};
}

}  // namespace

std::vector<std::uint8_t> iconPixels(int group, int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    if (group != kEditorIconGroup && group != kLevelFileIconGroup)
        return rgba;
    constexpr int kSamples = 4;  // per axis, so small sizes keep smooth edges
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid inside the pixel: at size 16,
                    // pixel 0's first sample is at 0.125 / 16.
                    const float x = (px + (sx + 0.5f) / kSamples) / size;
                    const float y = (py + (sy + 0.5f) / kSamples) / size;
                    const Rgba c = group == kEditorIconGroup ? editorPoint(x, y) : levelFilePoint(x, y);
                    // Colour is weighted by alpha and later divided by the total alpha, so the
                    // zero colour of clear samples does not darken edges.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            if (a > 0) {
                out[0] = static_cast<std::uint8_t>(std::lround(255 * r / a));
                out[1] = static_cast<std::uint8_t>(std::lround(255 * g / a));
                out[2] = static_cast<std::uint8_t>(std::lround(255 * b / a));
            }
            // Alpha is the covered share of the samples: 8 of 16 gives lround(127.5) = 128.
            out[3] = static_cast<std::uint8_t>(std::lround(255 * a / (kSamples * kSamples)));
        }
    }
    return rgba;
}
