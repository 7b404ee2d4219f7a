#pragma once

// The level grid: the world's X/Z plane is cut into 16 x 16 unit cells centred on multiples of 16.
namespace Grid {

constexpr float CellSize = 16.0f;

// Column of a world X (or row of a world Z): add half a cell, scale to cells, truncate toward zero.
// Truncation makes cell 0 twice as wide (-24 < X < 8); every rule that finds a tile by position
// is written against this mapping, so it is kept as it is.
inline int cellOf(float coordinate) {
    return static_cast<int>((coordinate + 8) * 0.0625);
}

// World X (or Z) of the centre of a column (or row).
inline float centreOf(int cell) {
    return CellSize * static_cast<float>(cell);
}

}  // namespace Grid
