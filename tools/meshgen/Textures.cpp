// Textures of the tiles, clouds and particles: weathered sandstone under a warm light, grass,
// glowing blue runes for the save pads, and soft sprites for fire, smoke, rain and sparks.

#include "tools/meshgen/MediaRegistry.h"
#include "tools/meshgen/Png.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const int N = 256;

void paint(const MediaOutput& out, const std::string& name, int width, int height,
           const std::function<Rgba(float, float)>& f) {
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.at(x, y) = f((x + 0.5f) / width, (y + 0.5f) / height);
    img.savePng(out.textureDir + "/" + name);
}

void paint(const MediaOutput& out, const std::string& name, int size,
           const std::function<Rgba(float, float)>& f) {
    paint(out, name, size, size, f);
}

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Flagstones: four slabs with mortar lines and mottling.
Rgba stone(float u, float v, Rgba base, unsigned seed) {
    float n = fractalNoise(u * 8, v * 8, 8, seed, 4);
    float gu = std::fmod(u * 2, 1.0f), gv = std::fmod(v * 2, 1.0f);
    float edge = std::min(std::min(gu, 1 - gu), std::min(gv, 1 - gv));
    float mortar = smooth(0.0f, 0.035f, edge);
    float shade = 0.72f + 0.38f * n;
    Rgba c{base.r * shade, base.g * shade, base.b * shade, 1};
    return mix(Rgba{0.22f, 0.18f, 0.14f, 1}, c, 0.35f + 0.65f * mortar);
}

Rgba bricks(float u, float v) {
    float rows = 6, row = std::floor(v * rows);
    float bu = u * 3 + (static_cast<int>(row) % 2) * 0.5f;
    float fu = bu - std::floor(bu), fv = v * rows - row;
    float edge = std::min(std::min(fu, 1 - fu) * 2.0f, std::min(fv, 1 - fv));
    float n = fractalNoise(u * 16, v * 16, 16, 41, 3);
    float tint = valueNoise(std::floor(bu) * 3.1f, row * 1.7f, 64, 7);
    Rgba b{0.55f + 0.15f * tint, 0.36f + 0.08f * tint, 0.25f, 1};
    float s = 0.75f + 0.35f * n;
    return mix(Rgba{0.25f, 0.22f, 0.2f, 1}, Rgba{b.r * s, b.g * s, b.b * s, 1}, smooth(0.0f, 0.06f, edge));
}

Rgba grass(float u, float v) {
    float n = fractalNoise(u * 16, v * 16, 16, 3, 5);
    float blades = valueNoise(u * 96, v * 24, 96, 9);
    return {0.2f + 0.15f * n, 0.42f + 0.3f * n * blades + 0.1f, 0.12f + 0.08f * n, 1};
}

Rgba earth(float u, float v) {
    float n = fractalNoise(u * 8, v * 4, 8, 21, 4);
    float strata = 0.5f + 0.5f * std::sin(v * 40 + n * 6);
    return {0.36f + 0.14f * n + 0.05f * strata, 0.27f + 0.1f * n, 0.18f + 0.06f * n, 1};
}

Rgba rune(float u, float v) {
    float du = u - 0.5f, dv = v - 0.5f, r = std::sqrt(du * du + dv * dv) * 2;
    float a = std::atan2(dv, du);
    float ring = smooth(0.06f, 0.0f, std::fabs(r - 0.78f)) + smooth(0.05f, 0.0f, std::fabs(r - 0.5f));
    float glyph = (std::sin(a * 8) > 0.6f && r > 0.55f && r < 0.73f) ? 1.0f : 0.0f;
    float glow = std::clamp(ring + glyph, 0.0f, 1.0f);
    Rgba base = stone(u, v, {0.42f, 0.44f, 0.5f, 1}, 77);
    return mix(base, Rgba{0.45f, 0.85f, 1.0f, 1}, glow);
}

// A pit's lip: red thorns pointing into the hole, 8 to a cell's side and up to ThornDepth of a cell
// long. `along` runs along the rim (0..1 over a cell's side), `lip` is the distance from the rim in
// cells. A turned-over platform and a gap's edge wear the same thorns, so both read as holes.
const float ThornDepth = 0.13f;
const Rgba ThornRed{0.7f, 0.1f, 0.06f, 1};

bool onThorn(float along, float lip) {
    float tooth = std::fabs(std::fmod(along * 8, 1.0f) - 0.5f) * 2;
    return lip < ThornDepth * (1 - tooth);
}

// A pit's shaft: lit stone at the rim fading into the dark below.
Rgba shaft(float lip, float noise) {
    return mix(Rgba{0.16f + 0.05f * noise, 0.12f, 0.1f, 1}, Rgba{0.01f, 0.01f, 0.012f, 1},
               smooth(0.04f, 0.3f, lip));
}

// Left half: the walkable face (sandstone); right half: the underside, drawn as what it is to the
// player, a hole: a black shaft whose walls fade into the dark, ringed by red thorns at its lip.
Rgba flipAtlas(float u, float v, Rgba top) {
    if (u < 0.5f) {
        Rgba c = stone(u * 2, v, top, 13);
        float border = std::min(std::min(u * 2, 1 - u * 2), std::min(v, 1 - v));
        return mix(Rgba{0.9f, 0.8f, 0.45f, 1}, c, smooth(0.02f, 0.06f, border));
    }
    float uu = (u - 0.5f) * 2;
    float lip = std::min(std::min(uu, 1 - uu), std::min(v, 1 - v));  // 0 at the rim, 0.5 at the middle
    // Along the nearest rim, teeth pointing inward.
    float along = std::min(uu, 1 - uu) < std::min(v, 1 - v) ? v : uu;
    Rgba below = shaft(lip, fractalNoise(uu * 8, v * 8, 8, 5, 3));
    return onThorn(along, lip) ? mix(below, ThornRed, 0.85f) : below;
}

// The lip of a gap beside a walked-on cell (gap_edge.mesh): the pit's thorns alone, u along the rim,
// v from the rim (0) to the thorns' tips (1). The gap shows through between them; the clear texels
// keep the thorns' colour, so that filtering does not darken their edges.
Rgba gapEdge(float u, float v) {
    const float lip = v * ThornDepth;
    Rgba thorn = mix(shaft(lip, fractalNoise(u * 8, v, 8, 5, 3)), ThornRed, 0.85f);
    thorn.a = onThorn(u, lip) ? 1.0f : 0.0f;
    return thorn;
}

Rgba cracked(float u, float v) {
    Rgba c = stone(u, v, {0.74f, 0.64f, 0.5f, 1}, 31);
    // Cracks: thin dark ridges of a noise field.
    float n = fractalNoise(u * 5, v * 5, 5, 99, 4);
    float crack = smooth(0.025f, 0.0f, std::fabs(n - 0.5f));
    return mix(c, Rgba{0.08f, 0.06f, 0.05f, 1}, crack);
}

Rgba jump(float u, float v) {
    Rgba c = stone(u, v, {0.62f, 0.6f, 0.55f, 1}, 55);
    float du = std::fabs(u - 0.5f);
    bool arrow =
        (v > 0.2f && v < 0.8f) && (du < 0.35f - std::fabs(std::fmod(v * 3, 1.0f) - 0.5f) * 0.6f) && du < 0.3f;
    return arrow ? mix(c, Rgba{1.0f, 0.75f, 0.2f, 1}, 0.8f) : c;
}

Rgba tornado(float u, float v) {
    float swirl = 0.5f + 0.5f * std::sin((u * 6 + v * 3) * 6.2832f);
    float n = fractalNoise(u * 8, v * 4, 8, 61, 3);
    float a = (0.25f + 0.55f * swirl * n) * smooth(0.0f, 0.15f, v) * smooth(1.0f, 0.8f, v);
    return {0.75f + 0.2f * n, 0.78f + 0.15f * n, 0.85f, a};
}

Rgba vines(float u, float v) {
    // Blades of grass on transparency.
    float x = u * 9;
    float blade = std::fabs(std::fmod(x, 1.0f) - 0.5f) * 2;
    float height = 0.35f + 0.6f * valueNoise(std::floor(x) * 1.7f, 0.5f, 64, 3);
    float width = (1 - v) < height ? (1 - (1 - v) / height) : 0;
    float a = blade < width * 0.8f ? 1.0f : 0.0f;
    return {0.25f, 0.5f + 0.3f * (1 - v), 0.15f, a};
}

Rgba wood(float u, float v) {
    float n = fractalNoise(u * 2, v * 16, 2, 88, 3);
    float grain = 0.5f + 0.5f * std::sin(v * 60 + n * 8);
    return {0.45f + 0.12f * grain, 0.3f + 0.08f * grain, 0.16f, 1};
}

Rgba cloud(float u, float v) {
    float n = fractalNoise(u * 4, v * 4, 4, 123, 5);
    float s = 0.82f + 0.18f * n;
    return {s, s, s * 1.03f, 1};
}

float radial(float u, float v) {
    float du = u - 0.5f, dv = v - 0.5f;
    return std::sqrt(du * du + dv * dv) * 2;
}

void all(const MediaOutput& out) {
    paint(out, "stone.png", N, [](float u, float v) { return stone(u, v, {0.78f, 0.68f, 0.52f, 1}, 1); });
    paint(out, "door_stone.png", N, [](float u, float v) { return stone(u, v, {0.55f, 0.5f, 0.46f, 1}, 2); });
    paint(out, "bricks.png", N, bricks);
    paint(out, "grass.png", N, grass);
    paint(out, "earth.png", N, earth);
    paint(out, "rune.png", N, rune);
    paint(out, "flip.png", N, [](float u, float v) { return flipAtlas(u, v, {0.85f, 0.74f, 0.55f, 1}); });
    paint(out, "linked.png", N, [](float u, float v) { return flipAtlas(u, v, {0.55f, 0.62f, 0.8f, 1}); });
    // As long as the strip it covers (16 by about 2 units): far off, where the smaller levels blur
    // the thorns into a band, the band keeps the thorns' share of the strip.
    paint(out, "gap_edge.png", 128, 16, gapEdge);
    paint(out, "cracked.png", N, cracked);
    paint(out, "jump.png", N, jump);
    paint(out, "tornado.png", N, tornado);
    paint(out, "vines.png", 128, vines);
    paint(out, "wood.png", 128, wood);
    paint(out, "cloud.png", 128, cloud);
    // Particle sprites.
    paint(out, "flare.png", 64, [](float u, float v) {
        float a = std::pow(std::clamp(1 - radial(u, v), 0.0f, 1.0f), 1.6f);
        return Rgba{a, a, a, 1};
    });
    paint(out, "smoke.png", 64, [](float u, float v) {
        float n = fractalNoise(u * 4, v * 4, 4, 7, 3);
        float a = std::clamp(1 - radial(u, v), 0.0f, 1.0f) * (0.5f + 0.5f * n);
        return Rgba{1, 1, 1, a};
    });
    paint(out, "droplet.png", 32, [](float u, float v) {
        float a = smooth(0.5f, 0.1f, std::fabs(u - 0.5f) * 2) * smooth(0.0f, 0.6f, v) * 0.8f;
        return Rgba{0.75f, 0.82f, 0.95f, a};
    });
    paint(out, "spark.png", 32, [](float u, float v) {
        float du = std::fabs(u - 0.5f) * 2, dv = std::fabs(v - 0.5f) * 2;
        float a = std::clamp(1 - (du * dv * 6 + radial(u, v)), 0.0f, 1.0f);
        return Rgba{a, a, a, 1};
    });
}
}  // namespace

REGISTER_MEDIA("textures", all);
