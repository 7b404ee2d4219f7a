#pragma once

// The level grid: the world's X/Z plane is cut into 16 x 16 unit cells centred on multiples of 16.
namespace Grid {

constexpr float CellSize = 16.0f;

// Column of a world X (or row of a world Z): add half a cell, scale to cells, truncate toward zero.
// Truncation makes cell 0 twice as wide (-24 < X < 8); every rule that finds a tile by position
// is written against this mapping, so it is kept as it is.
// Coordinates far outside any level (or not a number) give the nearest int cell rather than an
// undefined conversion.
inline int cellOf(float coordinate) {
    const double cell = (coordinate + 8) * 0.0625;
    if (!(cell == cell))
        return 0;
    if (cell >= 2147483647.0)
        return 2147483647;
    if (cell <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(cell);
}

// World X (or Z) of the centre of a column (or row).
inline float centreOf(int cell) {
    return CellSize * static_cast<float>(cell);
}

}  // namespace Grid
