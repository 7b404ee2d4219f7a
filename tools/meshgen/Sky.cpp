// The four sky boxes, each six cube faces painted from the view direction, so the faces meet
// without seams: a starry night, a clear day, a red-gold evening and a smouldering underworld.

#include "tools/meshgen/MediaRegistry.h"
#include "tools/meshgen/Png.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
struct Dir {
    float x, y, z;
};

using SkyShader = std::function<Rgba(const Dir&)>;

// Every direction that falls in the same cell of a grid scaled by `scale` gets the same value. The
// 16-bit mask and the division put that value in [0,1].
float hashDir(const Dir& d, float scale) {
    // The cell's coordinates wrap round in unsigned arithmetic: a signed product would overflow.
    unsigned ix = static_cast<unsigned>(static_cast<int>(std::floor(d.x * scale))),
             iy = static_cast<unsigned>(static_cast<int>(std::floor(d.y * scale))),
             iz = static_cast<unsigned>(static_cast<int>(std::floor(d.z * scale)));
    unsigned h = ix * 73856093u ^ iy * 19349663u ^ iz * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Only the top `density` share of hash values is lit, and those ramp from 0 to 1. With density
// 0.012, a hash of 0.994 gives (0.994 - 0.988) / 0.012 = 0.5.
float stars(const Dir& d, float density) {
    float h = hashDir(d, 180);
    return h > 1 - density ? (h - (1 - density)) / density : 0;
}

// Projects the direction onto a plane above the viewer by dividing x and z by y + 0.25, so the
// noise features shrink towards the horizon. The offset keeps k finite near y = 0: at the cutoff y
// = -0.05, k is 5.
float cloudBand(const Dir& d, unsigned seed) {
    if (d.y < -0.05f)
        return 0;
    float k = 1.0f / (d.y + 0.25f);
    return fractalNoise(d.x * k * 2 + 10, d.z * k * 2 + 10, 64, seed, 4);
}

// A higher power narrows the glow. 400 or 900 makes a small disc, while 12 makes a broad halo.
float sunGlow(const Dir& d, const Dir& sun, float power) {
    float dot = d.x * sun.x + d.y * sun.y + d.z * sun.z;
    return std::pow(std::max(dot, 0.0f), power);
}

Dir normalise(Dir d) {
    float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / l, d.y / l, d.z / l};
}

// Above the horizon, pow(y, 0.6) moves towards the zenith colour quickly. Below it, the colour
// reaches `below` fully at y = -0.4.
Rgba gradient(float y, Rgba zenith, Rgba horizon, Rgba below) {
    return y >= 0 ? mix(horizon, zenith, std::pow(y, 0.6f)) : mix(horizon, below, std::min(1.0f, -y * 2.5f));
}

// Every face is shaded from its texel's view direction, so texels at the shared edges of
// neighbouring faces get matching colours and no seam shows.
void writeSky(const MediaOutput& out, const std::string& stem, const SkyShader& shader) {
    const int n = 256;
    // Cube faces in the order and orientation of the GL cube map.
    const char* suffix[6] = {"_rt", "_lf", "_up", "_dn", "_fr", "_bk"};
    for (int f = 0; f < 6; ++f) {
        Image img(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Texel centres map into (-1, 1): with n = 256, x = 0 gives s = 1/256 - 1, about
                // -0.996.
                float s = 2 * (x + 0.5f) / n - 1, t = 2 * (y + 0.5f) / n - 1;
                Dir d;
                switch (f) {
                    case 0: d = {1, -t, -s}; break;
                    case 1: d = {-1, -t, s}; break;
                    case 2: d = {s, 1, t}; break;
                    case 3: d = {s, -1, -t}; break;
                    case 4: d = {s, -t, 1}; break;
                    default: d = {-s, -t, -1}; break;
                }
                // The direction is normalised before shading because the shaders read d.y as the
                // sine of the elevation.
                img.at(x, y) = shader(normalise(d));
            }
        img.savePng(out.textureDir + "/" + stem + suffix[f] + ".png");
    }
}

void all(const MediaOutput& out) {
    writeSky(out, "sky_stars", [](const Dir& d) {
        Rgba c = gradient(d.y, {0.01f, 0.02f, 0.08f, 1}, {0.08f, 0.1f, 0.25f, 1}, {0.02f, 0.03f, 0.1f, 1});
        float s = stars(d, 0.012f) * std::clamp(d.y * 3 + 0.6f, 0.0f, 1.0f);
        return mix(c, Rgba{1, 1, 0.95f, 1}, s);
    });
    writeSky(out, "sky_day", [](const Dir& d) {
        Rgba c = gradient(d.y, {0.22f, 0.45f, 0.85f, 1}, {0.72f, 0.84f, 0.95f, 1}, {0.55f, 0.68f, 0.85f, 1});
        c = mix(c, Rgba{1, 1, 1, 1},
                std::clamp((cloudBand(d, 5) - 0.5f) * 2.5f, 0.0f, 0.85f) * (d.y > 0 ? 1 : 0));
        return mix(c, Rgba{1, 1, 0.9f, 1}, sunGlow(d, normalise({0.3f, 0.6f, 0.5f}), 400));
    });
    writeSky(out, "sky_evening", [](const Dir& d) {
        Rgba c = gradient(d.y, {0.18f, 0.16f, 0.38f, 1}, {0.98f, 0.55f, 0.25f, 1}, {0.35f, 0.18f, 0.22f, 1});
        Dir sun = normalise({-0.6f, 0.08f, -0.8f});
        c = mix(c, Rgba{1, 0.8f, 0.45f, 1}, sunGlow(d, sun, 12) * 0.6f);
        c = mix(c, Rgba{1, 0.95f, 0.8f, 1}, sunGlow(d, sun, 900));
        float cl = std::clamp((cloudBand(d, 9) - 0.55f) * 3, 0.0f, 0.7f) * (d.y > 0 ? 1 : 0);
        return mix(c, Rgba{0.55f, 0.3f, 0.35f, 1}, cl);
    });
    writeSky(out, "sky_underworld", [](const Dir& d) {
        Rgba c = gradient(d.y, {0.06f, 0.01f, 0.02f, 1}, {0.45f, 0.1f, 0.03f, 1}, {0.9f, 0.35f, 0.05f, 1});
        // Mirroring y with fabs gives the underworld its cloud layer below the horizon as well as
        // above it.
        float n = cloudBand(Dir{d.x, std::fabs(d.y), d.z}, 17);
        return mix(c, Rgba{0.15f, 0.03f, 0.03f, 1}, std::clamp((n - 0.45f) * 2, 0.0f, 0.8f));
    });
}
}  // namespace

REGISTER_MEDIA("sky boxes", all);
