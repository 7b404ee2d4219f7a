#include "tools/levelpictures/LevelPicture.h"

#include "game/core/BlockFamilies.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

Rgba rgb(int r, int g, int b) {
    return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// How a kind of tile looks from above: its face, and a mark in its middle (alpha 0: none).
struct TileLook {
    Rgba face;
    Rgba mark;
    bool raised;  // walls and pillars stand above the floor: drawn with a shadowed edge
};

TileLook lookOf(int objectClass) {
    const Rgba none{0, 0, 0, 0};
    const BlockKind* kind = BlockKind::find(objectClass);
    if (!kind)
        return {rgb(128, 128, 128), none, false};
    switch (kind->look) {
        case BlockKind::Look::Start: return {rgb(150, 144, 128), rgb(240, 196, 72), false};
        case BlockKind::Look::SavePoint: return {rgb(150, 144, 128), rgb(120, 200, 255), false};
        case BlockKind::Look::Portal: return {rgb(70, 60, 120), rgb(190, 150, 255), false};
        case BlockKind::Look::PlatformUp: return {rgb(200, 168, 110), none, false};
        case BlockKind::Look::PlatformDown: return {rgb(96, 70, 44), none, false};
        case BlockKind::Look::Ground: return {rgb(150, 144, 128), none, false};
        case BlockKind::Look::Cracked: return {rgb(140, 112, 84), rgb(70, 52, 36), false};
        case BlockKind::Look::Wall: return {rgb(150, 84, 62), none, true};
        case BlockKind::Look::LowWall: return {rgb(176, 120, 92), none, true};
        case BlockKind::Look::Tornado: return {rgb(110, 180, 190), rgb(230, 250, 255), false};
        case BlockKind::Look::JumpPlatform: return {rgb(96, 150, 70), rgb(200, 240, 160), false};
        case BlockKind::Look::Pillar: return {rgb(150, 144, 128), rgb(80, 76, 70), true};
    }
    return {rgb(128, 128, 128), none, false};
}

// A picture coordinate as a whole pixel index, clamped to the picture (a level may place things
// far outside it).
int pixel(float v, int size) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(size) + 1));
}

void fillRect(Image& image, float x0, float y0, float x1, float y1, const Rgba& colour) {
    const int left = std::max(0, pixel(std::floor(x0), image.width()));
    const int top = std::max(0, pixel(std::floor(y0), image.height()));
    const int right = std::min(image.width(), pixel(std::ceil(x1), image.width()));
    const int bottom = std::min(image.height(), pixel(std::ceil(y1), image.height()));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            image.at(x, y) = mix(image.at(x, y), colour, colour.a);
}

void fillDot(Image& image, float cx, float cy, float radius, const Rgba& colour) {
    const int top = std::max(0, pixel(cy - radius - 1, image.height()));
    const int bottom = std::min(image.height(), pixel(cy + radius + 2, image.height()));
    const int left = std::max(0, pixel(cx - radius - 1, image.width()));
    const int right = std::min(image.width(), pixel(cx + radius + 2, image.width()));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0)
                image.at(x, y) = mix(image.at(x, y), colour, cover * colour.a);
        }
}

}  // namespace

Image drawLevelPicture(const std::vector<BlockLine>& blocks, int width, int height) {
    Image image(width, height);
    // The void around the level: a dusk gradient.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = mix(rgb(24, 30, 56), rgb(52, 70, 110), float(y) / height);

    int minCol = INT_MAX, maxCol = INT_MIN, minRow = INT_MAX, maxRow = INT_MIN;
    const auto isFamily = [](const BlockLine& b, BlockFamily::Id id) {
        const BlockFamily* family = BlockFamily::find(b.family);
        return family && family->id == id;
    };
    for (const BlockLine& b : blocks)
        if (isFamily(b, BlockFamily::Id::Tile)) {
            minCol = std::min(minCol, b.column);
            maxCol = std::max(maxCol, b.column);
            minRow = std::min(minRow, b.row);
            maxRow = std::max(maxRow, b.row);
        }
    if (minCol > maxCol)
        return image;  // no tiles: only the void

    const float margin = 8;
    // Counted wide: a level may name cells at both ends of the number range.
    const float cols = static_cast<float>(static_cast<double>(maxCol) - minCol + 1);
    const float rows = static_cast<float>(static_cast<double>(maxRow) - minRow + 1);
    const float cell = std::min((width - 2 * margin) / cols, (height - 2 * margin) / rows);
    const float originX = (width - cell * cols) / 2;
    const float originY = (height - cell * rows) / 2;
    // Cell (column, row) in picture pixels; fine-grid positions are given in fractions of a cell.
    const auto px = [&](double column) { return static_cast<float>(originX + (column - minCol) * cell); };
    const auto py = [&](double row) { return static_cast<float>(originY + (row - minRow) * cell); };
    const float gap = std::max(0.5f, cell * 0.06f);

    for (const BlockLine& b : blocks) {
        if (!isFamily(b, BlockFamily::Id::Tile))
            continue;
        const TileLook look = lookOf(b.objectClass);
        const float x0 = px(b.column), y0 = py(b.row);
        if (look.raised)
            fillRect(image, x0 + cell * 0.15f, y0 + cell * 0.15f, x0 + cell + cell * 0.1f,
                     y0 + cell + cell * 0.1f, Rgba{0, 0, 0, 0.45f});
        fillRect(image, x0 + gap, y0 + gap, x0 + cell - gap, y0 + cell - gap, look.face);
        if (look.mark.a > 0)
            fillDot(image, x0 + cell / 2, y0 + cell / 2, cell * 0.28f, look.mark);
    }
    // Creatures stand on cells; pickups on a grid of tenths of a cell.
    for (const BlockLine& b : blocks) {
        if (isFamily(b, BlockFamily::Id::Creature))
            fillDot(image, px(b.column) + cell / 2, py(b.row) + cell / 2, std::max(1.5f, cell * 0.3f),
                    rgb(210, 40, 40));
        else if (isFamily(b, BlockFamily::Id::Pickup))
            fillDot(image, px(b.column * 0.1 + 0.5), py(b.row * 0.1 + 0.5), std::max(1.2f, cell * 0.18f),
                    rgb(250, 220, 60));
    }
    return image;
}
