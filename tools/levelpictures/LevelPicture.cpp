#include "tools/levelpictures/LevelPicture.h"

#include "common/BlockFamilies.h"
#include "common/level/GapEdges.h"
#include "common/level/PictureLegend.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

Rgba rgb(int r, int g, int b) {
    return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

const Rgba None{0, 0, 0, 0};
// A hole and the red of its lip, as the game draws a pit and its thorns.
const Rgba HoleDark = rgb(14, 10, 12);
const Rgba LipRed = rgb(224, 44, 30);
const Rgba Outline = rgb(20, 16, 14);
const Rgba White = rgb(255, 255, 255);
const Rgba CutLine{1, 1, 1, 0.8f};
// The void round a level: a dusk gradient from the top of the picture to its bottom.
const Rgba VoidTop = rgb(24, 30, 56);
const Rgba VoidBottom = rgb(52, 70, 110);

enum class Shape { Dot, Ringed, Ring, Diamond };

// A mark drawn over a cell or at a pickup's place: its colour, shape and size (a share of a cell,
// with a least radius in pixels so that it shows in a small picture).
struct Mark {
    Rgba colour;
    Shape shape;
    float share;
    float leastRadius;
};

// How a kind of tile looks from above: its face and the mark in its middle (alpha 0: none).
struct TileLook {
    Rgba face;
    Mark mark;
    bool raised;  // walls and pillars stand above the floor: drawn with a shadowed edge
    bool pit;     // a platform turned over: a hole ringed by its lip
};

TileLook lookOf(BlockKind::Look look) {
    const Mark none{None, Shape::Dot, 0, 0};
    const Rgba stone = rgb(150, 144, 128);
    switch (look) {
        case BlockKind::Look::Start:
            return {stone, {rgb(60, 210, 90), Shape::Ringed, 0.36f, 3.5f}, false, false};
        case BlockKind::Look::SavePoint:
            return {stone, {rgb(110, 200, 255), Shape::Dot, 0.3f, 3}, false, false};
        case BlockKind::Look::Portal:
            return {rgb(120, 64, 200), {White, Shape::Ring, 0.34f, 3.5f}, false, false};
        case BlockKind::Look::PlatformUp: return {rgb(200, 168, 110), none, false, false};
        case BlockKind::Look::PlatformDown: return {HoleDark, none, false, true};
        case BlockKind::Look::Ground: return {stone, none, false, false};
        case BlockKind::Look::Cracked:
            return {rgb(140, 112, 84), {rgb(70, 52, 36), Shape::Dot, 0.28f, 1}, false, false};
        case BlockKind::Look::Wall: return {rgb(150, 84, 62), none, true, false};
        case BlockKind::Look::LowWall: return {rgb(176, 120, 92), none, true, false};
        case BlockKind::Look::Tornado:
            return {rgb(110, 180, 190), {rgb(230, 250, 255), Shape::Dot, 0.28f, 1}, false, false};
        case BlockKind::Look::JumpPlatform:
            return {rgb(96, 150, 70), {rgb(200, 240, 160), Shape::Dot, 0.28f, 1}, false, false};
        case BlockKind::Look::Pillar: return {stone, {rgb(80, 76, 70), Shape::Dot, 0.28f, 1}, true, false};
    }
    return {stone, none, false, false};
}

// A creature of any kind, and the three kinds of pickup.
const Mark CreatureMark{rgb(214, 36, 36), Shape::Ringed, 0.34f, 3.5f};
const Mark EnergyMark{rgb(255, 110, 190), Shape::Dot, 0.24f, 2.5f};
const Mark CornMark{rgb(250, 222, 60), Shape::Dot, 0.24f, 2.5f};
const Mark GoldBirdMark{rgb(255, 140, 0), Shape::Diamond, 0.45f, 4.5f};

// The mark of a creature the game makes (not of the class that makes none).
const Mark* creatureMarkOf(const BlockLine& b) {
    const CreatureClass* creature = b.creatureClass();
    return creature && creature->species != CreatureClass::Species::None ? &CreatureMark : nullptr;
}

const Mark* pickupMarkOf(const BlockLine& b) {
    const PickupClass* pickup = b.pickupClass();
    if (!pickup)
        return nullptr;
    switch (pickup->kind) {
        case PickupClass::Kind::Energy: return &EnergyMark;
        case PickupClass::Kind::Corn: return &CornMark;
        case PickupClass::Kind::GoldBird: return &GoldBirdMark;
    }
    return nullptr;
}

// A picture coordinate as a whole pixel index, clamped to the picture (a level may place things
// far outside it).
int pixel(float v, int size) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(size) + 1));
}

// Each pixel takes the colour by the share of it the rectangle covers, so that every edge between
// two cells looks the same wherever it falls between pixels.
void fillRect(Image& image, float x0, float y0, float x1, float y1, const Rgba& colour) {
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    const int left = std::max(0, pixel(std::floor(x0), image.width()));
    const int top = std::max(0, pixel(std::floor(y0), image.height()));
    const int right = std::min(image.width(), pixel(std::ceil(x1), image.width()));
    const int bottom = std::min(image.height(), pixel(std::ceil(y1), image.height()));
    for (int y = top; y < bottom; ++y) {
        const float down = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
        for (int x = left; x < right; ++x) {
            const float across = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
            image.at(x, y) = mix(image.at(x, y), colour, colour.a * std::clamp(down * across, 0.0f, 1.0f));
        }
    }
}

// A round dot, or a diamond, of the given radius, its edge smoothed over a pixel; with a hole of
// the given radius in it (a ring), when that is above 0.
void fillShape(Image& image, float cx, float cy, float radius, bool diamond, const Rgba& colour,
               float hole = 0) {
    const int top = std::max(0, pixel(cy - radius - 1, image.height()));
    const int bottom = std::min(image.height(), pixel(cy + radius + 2, image.height()));
    const int left = std::max(0, pixel(cx - radius - 1, image.width()));
    const int right = std::min(image.width(), pixel(cx + radius + 2, image.width()));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = diamond ? std::fabs(dx) + std::fabs(dy) : std::hypot(dx, dy);
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (hole > 0)
                cover -= std::clamp(hole + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0)
                image.at(x, y) = mix(image.at(x, y), colour, cover * colour.a);
        }
}

void drawMark(Image& image, float cx, float cy, float cell, const Mark& mark) {
    if (mark.colour.a <= 0)
        return;
    const float radius = std::max(mark.leastRadius, cell * mark.share);
    // The edge a ringed mark or a diamond wears: a pixel, or more in a large picture.
    const float edge = std::max(1.0f, radius * 0.25f);
    switch (mark.shape) {
        case Shape::Dot: fillShape(image, cx, cy, radius, false, mark.colour); break;
        case Shape::Ringed:
            fillShape(image, cx, cy, radius, false, White);
            fillShape(image, cx, cy, radius - edge, false, mark.colour);
            break;
        case Shape::Ring: fillShape(image, cx, cy, radius, false, mark.colour, radius - 2 * edge); break;
        case Shape::Diamond:
            fillShape(image, cx, cy, radius, true, Outline);
            fillShape(image, cx, cy, radius - edge, true, mark.colour);
            break;
    }
}

}  // namespace

LevelPicture::LevelPicture(const std::vector<BlockLine>& lines, int width, int height)
    : blocks(lines), pictureWidth(std::max(1, width)), pictureHeight(std::max(1, height)) {
    // The picture takes in every tile and every hole beside one.
    for (const GapEdge& e : GapEdges::of(blocks))
        holes.insert({e.column + GapEdges::columnStep(e.side), e.row + GapEdges::rowStep(e.side)});
    bool any = false;
    const auto takeIn = [&](int column, int row) {
        minColumn = any ? std::min(minColumn, column) : column;
        maxColumn = any ? std::max(maxColumn, column) : column;
        minRow = any ? std::min(minRow, row) : row;
        maxRow = any ? std::max(maxRow, row) : row;
        any = true;
    };
    for (const BlockLine& b : blocks)
        if (b.tileKind())
            takeIn(b.column, b.row);
    for (const auto& [column, row] : holes)
        takeIn(column, row);
    if (!any)
        return;  // no tiles: only the void

    // Counted wide: a level may name cells at both ends of the number range.
    const double columns = static_cast<double>(maxColumn) - minColumn + 1;
    const double rows = static_cast<double>(maxRow) - minRow + 1;
    turn = rows > columns;
    const double length = turn ? rows : columns;
    breadth = turn ? columns : rows;
    const double margin = 8;
    // One band, or more when each further cut draws the cells larger by BandGain (a long strip would
    // fill little of the picture), or when fewer cannot give a cell its least size.
    double best = -1;
    for (int n = 1; n <= MaxBands; ++n) {
        const double inBand = std::ceil(length / n);
        const double fit = std::min((pictureWidth - 2 * margin) / inBand,
                                    (pictureHeight - 2 * margin) / (n * breadth + (n - 1)));
        if (best < MinCellPixels ? fit > best : fit >= best * std::pow(BandGain, n - bandCount)) {
            best = fit;
            bandCount = n;
            bandLength = inBand;
        }
    }
    cell = static_cast<float>(std::max(0.0, best));
    originX = static_cast<float>((pictureWidth - cell * bandLength) / 2);
    originY = static_cast<float>((pictureHeight - cell * (bandCount * breadth + bandCount - 1)) / 2);
}

double LevelPicture::along(double column, double row) const {
    return turn ? row - minRow : column - minColumn;
}

double LevelPicture::across(double column, double row) const {
    // Turned, the columns run up the picture: a quarter turn of the map, not its mirror image.
    return turn ? static_cast<double>(maxColumn) + 1 - column : row - minRow;
}

int LevelPicture::bandOf(double alongCells) const {
    if (bandLength <= 0)
        return 0;
    return static_cast<int>(std::clamp(std::floor(alongCells / bandLength), 0.0, bandCount - 1.0));
}

float LevelPicture::xIn(int band, double column, double row) const {
    return static_cast<float>(originX + (along(column, row) - band * bandLength) * cell);
}

float LevelPicture::yIn(int band, double column, double row) const {
    return static_cast<float>(originY + (across(column, row) + band * (breadth + 1)) * cell);
}

float LevelPicture::x(double column, double row) const {
    return xIn(bandOf(along(column, row)), column, row);
}

float LevelPicture::y(double column, double row) const {
    return yIn(bandOf(along(column, row)), column, row);
}

Image LevelPicture::draw() const {
    Image image(pictureWidth, pictureHeight);
    // The void around the level: a dusk gradient.
    for (int py = 0; py < pictureHeight; ++py)
        for (int px = 0; px < pictureWidth; ++px)
            image.at(px, py) = mix(VoidTop, VoidBottom, float(py) / pictureHeight);
    if (cell <= 0)
        return image;

    // The area from one point of the level to another, both in cells from the corner of cell (0, 0),
    // drawn whole in the band of its middle; a shadow falls by a share of a cell down and right.
    const auto area = [&](double c0, double r0, double c1, double r1, const Rgba& colour, float inset = 0,
                          float shadow = 0) {
        const int band = bandOf(along((c0 + c1) / 2, (r0 + r1) / 2));
        const float x0 = std::min(xIn(band, c0, r0), xIn(band, c1, r1)) + inset;
        const float x1 = std::max(xIn(band, c0, r0), xIn(band, c1, r1)) - inset;
        const float y0 = std::min(yIn(band, c0, r0), yIn(band, c1, r1)) + inset;
        const float y1 = std::max(yIn(band, c0, r0), yIn(band, c1, r1)) - inset;
        fillRect(image, x0 + shadow * cell * 1.5f, y0 + shadow * cell * 1.5f, x1 + shadow * cell,
                 y1 + shadow * cell, colour);
    };
    // The lip along one side of a cell, inside it: the red edge of a drop.
    const double lip = std::max(1.0f, cell * 0.16f) / cell;
    const auto lipOf = [&](int column, int row, int side) {
        const double c = column, r = row;
        switch (side) {
            case 0: area(c + 1 - lip, r, c + 1, r + 1, LipRed); break;
            case 1: area(c, r, c + lip, r + 1, LipRed); break;
            case 2: area(c, r + 1 - lip, c + 1, r + 1, LipRed); break;
            default: area(c, r, c + 1, r + lip, LipRed); break;
        }
    };

    // Holes first: the cells with no tile beside ground, dark, as the game's pits are.
    for (const auto& [column, row] : holes)
        area(column, row, column + 1.0, row + 1.0, HoleDark);

    // A thin line between two tiles, so that the cells can be counted.
    const float gap = std::max(0.2f, cell * 0.03f);
    for (const BlockLine& b : blocks) {
        const BlockKind* kind = b.tileKind();
        if (!kind)
            continue;
        const TileLook look = lookOf(kind->look);
        if (look.raised)
            area(b.column, b.row, b.column + 1.0, b.row + 1.0, Rgba{0, 0, 0, 0.45f}, 0, 0.1f);
        area(b.column, b.row, b.column + 1.0, b.row + 1.0, look.face, look.pit ? 0 : gap);
        if (look.pit)
            for (int side = 0; side < 4; ++side)
                lipOf(b.column, b.row, side);
        drawMark(image, x(b.column + 0.5, b.row + 0.5), y(b.column + 0.5, b.row + 0.5), cell, look.mark);
    }
    // The lips of the gaps, inside each hole along the ground it meets.
    for (const GapEdge& e : GapEdges::of(blocks))
        lipOf(e.column + GapEdges::columnStep(e.side), e.row + GapEdges::rowStep(e.side), e.side ^ 1);

    // Where the level is cut into bands, a dotted line at the end of one band and the start of the
    // next.
    for (int band = 0; band + 1 < bandCount; ++band)
        for (int side = 0; side < 2; ++side) {
            const float px = std::floor(originX + static_cast<float>(side == 0 ? bandLength * cell : 0.0));
            const float top = originY + static_cast<float>((band + side) * (breadth + 1) * cell);
            for (float py = top; py < top + breadth * cell; py += 4)
                fillRect(image, px, py, px + 1, py + 2, CutLine);
        }

    // Creatures stand on cells; pickups on a grid of tenths of a cell from the corner of cell (0, 0).
    for (const BlockLine& b : blocks) {
        if (const Mark* mark = creatureMarkOf(b))
            drawMark(image, x(b.column + 0.5, b.row + 0.5), y(b.column + 0.5, b.row + 0.5), cell, *mark);
        else if (const Mark* mark = pickupMarkOf(b))
            drawMark(image, x(b.column * 0.1, b.row * 0.1), y(b.column * 0.1, b.row * 0.1), cell, *mark);
    }
    return image;
}

Image LevelPicture::drawLegend() {
    using PictureLegend::Swatch;
    const int side = PictureLegend::SwatchPixels;
    Image image(side * PictureLegend::Count, side);
    const Rgba background = mix(VoidTop, VoidBottom, 0.5f);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            image.at(px, py) = background;
    // Each swatch is one cell of a picture, with room round it for a wall's shadow.
    const float margin = 2;
    const float cell = side - 2 * margin;
    for (int i = 0; i < PictureLegend::Count; ++i) {
        const float x0 = i * side + margin, y0 = margin, x1 = x0 + cell, y1 = y0 + cell;
        const float lip = std::max(1.0f, cell * 0.16f);
        const auto tile = [&](BlockKind::Look kind, const Mark* over = nullptr) {
            const TileLook look = lookOf(kind);
            if (look.raised)
                fillRect(image, x0 + cell * 0.15f, y0 + cell * 0.15f, x1 + cell * 0.1f, y1 + cell * 0.1f,
                         Rgba{0, 0, 0, 0.45f});
            fillRect(image, x0, y0, x1, y1, look.face);
            if (look.pit) {
                fillRect(image, x0, y0, x1, y0 + lip, LipRed);
                fillRect(image, x0, y1 - lip, x1, y1, LipRed);
                fillRect(image, x0, y0, x0 + lip, y1, LipRed);
                fillRect(image, x1 - lip, y0, x1, y1, LipRed);
            }
            drawMark(image, (x0 + x1) / 2, (y0 + y1) / 2, cell, over ? *over : look.mark);
        };
        switch (PictureLegend::Entries[i].swatch) {
            case Swatch::Start: tile(BlockKind::Look::Start); break;
            case Swatch::Portal: tile(BlockKind::Look::Portal); break;
            case Swatch::SavePoint: tile(BlockKind::Look::SavePoint); break;
            case Swatch::Corn: tile(BlockKind::Look::Ground, &CornMark); break;
            case Swatch::Energy: tile(BlockKind::Look::Ground, &EnergyMark); break;
            case Swatch::GoldBird: tile(BlockKind::Look::Ground, &GoldBirdMark); break;
            case Swatch::Creature: tile(BlockKind::Look::Ground, &CreatureMark); break;
            case Swatch::Ground: tile(BlockKind::Look::Ground); break;
            case Swatch::Wall: tile(BlockKind::Look::Wall); break;
            case Swatch::LowWall: tile(BlockKind::Look::LowWall); break;
            case Swatch::Drop: {
                // Ground on the left, the hole beside it with its red lip where they meet.
                const float edge = x0 + cell * 0.4f;
                fillRect(image, x0, y0, edge, y1, lookOf(BlockKind::Look::Ground).face);
                fillRect(image, edge, y0, x1, y1, HoleDark);
                fillRect(image, edge, y0, edge + lip, y1, LipRed);
                break;
            }
            case Swatch::Platform: tile(BlockKind::Look::PlatformUp); break;
            case Swatch::Pit: tile(BlockKind::Look::PlatformDown); break;
            case Swatch::Cracked: tile(BlockKind::Look::Cracked); break;
            case Swatch::JumpPlatform: tile(BlockKind::Look::JumpPlatform); break;
            case Swatch::Tornado: tile(BlockKind::Look::Tornado); break;
            case Swatch::Pillar: tile(BlockKind::Look::Pillar); break;
        }
    }
    return image;
}
