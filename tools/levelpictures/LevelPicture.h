#pragma once
// A level's picture for the campaign page and the README: a map of its tiles seen from above, its
// long side across the picture, with the holes a player falls into drawn as holes ringed in red
// where they meet ground, and marks for the start, save points, exit, creatures, corn, power-ups and
// the golden bird (their legend: drawLegend, and docs/campaign.md). The page shows it at its own
// size, so a level too long to read at that size is cut into bands rather than drawn smaller.

#include "common/level/LevelFile.h"
#include "tools/meshgen/Png.h"

#include <set>
#include <utility>
#include <vector>

class LevelPicture {
public:
    // Fewer pixels to a cell and a one-cell lane no longer reads.
    static constexpr float MinCellPixels = 6;
    // A level too long for that is cut across into bands of equal length, drawn one under the
    // other with a cell's room between them, at most this many. A long, narrow level is cut too
    // when each cut draws its cells this much larger, rather than fill a strip of the picture.
    static constexpr int MaxBands = 4;
    static constexpr double BandGain = 1.5;

    LevelPicture(const std::vector<BlockLine>& blocks, int width, int height);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    // A cell's side in pixels (0 for a level without tiles).
    float cellPixels() const { return cell; }
    // Whether the level's rows run across the picture rather than down (they are the longer side):
    // it is then turned a quarter turn, never mirrored.
    bool turned() const { return turn; }
    int bands() const { return bandCount; }
    // Where a point of the level lies in the picture; column and row are counted in cells from the
    // outer corner of cell (0, 0), so the middle of cell (c, r) is (c + 0.5, r + 0.5).
    float x(double column, double row) const;
    float y(double column, double row) const;

    Image draw() const;

    // The legend strip: a swatch of each mark of PictureLegend, side by side in its order, each
    // drawn as the pictures draw it.
    static Image drawLegend();

private:
    // A point's place along the level's long side and across it, in cells from the level's corner.
    double along(double column, double row) const;
    double across(double column, double row) const;
    // The band a point along the long side lies in.
    int bandOf(double alongCells) const;
    // The place in the picture of a point, drawn in the given band.
    float xIn(int band, double column, double row) const;
    float yIn(int band, double column, double row) const;

    std::vector<BlockLine> blocks;
    // The cells with no tile beside one the player walks on.
    std::set<std::pair<int, int>> holes;
    int pictureWidth;
    int pictureHeight;
    int minColumn = 0, maxColumn = -1, minRow = 0, maxRow = -1;
    bool turn = false;
    int bandCount = 1;
    // Cells along the long side in each band, and across the long side.
    double bandLength = 0;
    double breadth = 0;
    float cell = 0;
    float originX = 0, originY = 0;
};
