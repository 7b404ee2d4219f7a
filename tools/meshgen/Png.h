#pragma once
// Generated textures: an RGBA image with a few drawing helpers, written as PNG.

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    float r, g, b, a;
};

class Image {
public:
    Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, Rgba{0, 0, 0, 1}) {}
    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
    // Writes 8-bit RGBA PNG; throws std::string on failure.
    void savePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// Smooth value noise in [0,1], tileable with the given period (in lattice cells).
float valueNoise(float x, float y, int period, unsigned seed);
// Sum of octaves of value noise in [0,1].
float fractalNoise(float x, float y, int period, unsigned seed, int octaves);
Rgba mix(const Rgba& a, const Rgba& b, float t);
