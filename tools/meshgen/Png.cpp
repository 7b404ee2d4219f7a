/*
 * Writes an Image as an 8-bit RGBA PNG and supplies the tileable noise and colour blending used to
 * paint images. savePng turns the float pixels into scanlines, compresses them with zlib, wraps
 * them in IHDR, IDAT and IEND chunks after the PNG signature, and writes through a temporary file.
 * fractalNoise sums octaves of valueNoise, which blends hash values at wrapped lattice corners.
 */
#include "tools/meshgen/Png.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<unsigned char>(v >> s));
}

// A chunk is its length, its four-byte type, its data and a CRC-32 over the type and data only, so
// start is taken after the length is written.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

// Clamps to [0,1] and rounds to nearest: 0.5 gives 127.5 + 0.5, truncated to 128.
unsigned char byte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Keeps the low 24 bits of the mixed hash, so the result lies in [0,1].
float hash(int x, int y, unsigned seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
}  // namespace

void Image::savePng(const std::string& path) const {
    std::vector<unsigned char> raw;
    raw.reserve(size_t(h_) * (w_ * 4 + 1));
    for (int y = 0; y < h_; ++y) {
        // Each scanline starts with filter type 0 (none), so raw holds h_ rows of 4 * w_ + 1
        // bytes.
        raw.push_back(0);
        for (int x = 0; x < w_; ++x) {
            const Rgba& p = px_[size_t(y) * w_ + x];
            raw.insert(raw.end(), {byte(p.r), byte(p.g), byte(p.b), byte(p.a)});
        }
    }
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> z(len);
    if (compress2(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::string("Could not compress " + path);
    z.resize(len);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<uint32_t>(w_));
    put32(ihdr, static_cast<uint32_t>(h_));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    // Renaming only after a complete write and close means a failed write never leaves a truncated
    // PNG at path.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        throw std::string("Could not write " + path);
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::string("Could not write " + path);
}

float valueNoise(float x, float y, int period, unsigned seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Wraps indices into [0, period), negatives included: with period 4, -1 % 4 is -1, plus 4
    // gives 3.
    auto w = [period](int v) { return ((v % period) + period) % period; };
    float a = hash(w(x0), w(y0), seed), b = hash(w(x0 + 1), w(y0), seed);
    float c = hash(w(x0), w(y0 + 1), seed), d = hash(w(x0 + 1), w(y0 + 1), seed);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Each octave doubles frequency and period, which keeps the tiling, and halves the amplitude;
// dividing by the summed amplitudes keeps the result in [0,1], so two octaves divide by 0.75.
float fractalNoise(float x, float y, int period, unsigned seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, period, seed + o * 17);
        norm += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
