#include "tools/icongen/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Rgba kClear{0, 0, 0, 0};

bool inRoundedSquare(float x, float y, float inset, float radius) {
    const float lo = inset, hi = 1 - inset;
    if (x < lo || x > hi || y < lo || y > hi)
        return false;
    const float cx = std::clamp(x, lo + radius, hi - radius);
    const float cy = std::clamp(y, lo + radius, hi - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool inCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A thrown bird seen from the front: two crescent wings and a round body.
bool inBird(float x, float y) {
    const float wingY = 0.40f, wingR = 0.13f;
    for (float cx : {0.385f, 0.615f})
        if (inCircle(x, y, cx, wingY, wingR) && !inCircle(x, y, cx, wingY + 0.05f, wingR) && y < wingY)
            return true;
    return inCircle(x, y, 0.5f, 0.335f, 0.035f);
}

// An evening sky over one flip platform, its gold ring lit, with a bird in flight above it.
Rgba gamePoint(float x, float y) {
    if (!inRoundedSquare(x, y, 0.03f, 0.18f))
        return kClear;
    if (!inRoundedSquare(x, y, 0.075f, 0.14f))
        return {0.95f, 0.78f, 0.45f, 1};  // the rim
    if (inBird(x, y))
        return {0.98f, 0.97f, 0.92f, 1};
    // The platform: a diamond top face with two darker sides below it.
    const float cx = 0.5f, cy = 0.66f, halfW = 0.34f, halfH = 0.15f, depth = 0.08f;
    const float top = std::fabs(x - cx) / halfW + std::fabs(y - cy) / halfH;
    if (top <= 1) {
        const float ring = std::fabs(x - cx) / (halfW * 0.55f) + std::fabs(y - cy) / (halfH * 0.55f);
        if (ring > 0.8f && ring < 1.0f)
            return {1.0f, 0.80f, 0.25f, 1};
        const float shade = 0.78f - 0.18f * (y - cy) / halfH;
        return {shade * 0.82f, shade * 0.80f, shade * 0.75f, 1};
    }
    const float below = std::fabs(x - cx) / halfW + std::fabs(y - depth - cy) / halfH;
    if (std::fabs(x - cx) <= halfW && y > cy && below <= 1 && top > 1)
        return x < cx ? Rgba{0.42f, 0.38f, 0.36f, 1} : Rgba{0.30f, 0.27f, 0.27f, 1};
    // The sky: deep blue above, orange at the horizon.
    const float t = std::clamp((y - 0.1f) / 0.8f, 0.0f, 1.0f);
    return {0.16f + 0.80f * t * t, 0.14f + 0.38f * t * t, 0.36f - 0.12f * t, 1};
}

}  // namespace

Image gameIcon(int size) {
    Image image(size, size);
    constexpr int kSamples = 4;  // per axis: small sizes keep smooth edges
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c =
                        gamePoint((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const float a = sum.a / (kSamples * kSamples);
            image.at(px, py) = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : kClear;
        }
    }
    return image;
}
