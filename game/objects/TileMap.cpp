/*
 * Keeps two views of the level's tiles: `columns`, where a later tile on a cell replaces the
 * earlier one, and `cells`, a hash from packed cell keys to every tile entered there, each tagged
 * with a running entry number. place feeds both, tilesIn reads only `cells`, and clear empties
 * both and restarts the count.
 */
#include "game/objects/TileMap.h"

#include <algorithm>

std::uint64_t TileMap::keyOf(int col, int row) {
    // The column goes in the high 32 bits and the row in the low 32, each through uint32 so a
    // negative value keeps its bits; tilesIn casts them back the same way.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32 |
           static_cast<std::uint32_t>(row);
}

void TileMap::place(int col, int row, Tile* tile) {
    columns[col][row] = tile;
    cells[keyOf(col, row)].emplace_back(entered++, tile);
}

std::vector<Tile*> TileMap::tilesIn(int col0, int row0, int col1, int row1) const {
    Entries found;
    if (col1 >= col0 && row1 >= row0) {
        // Counted in double so a huge area cannot overflow; (0,0) to (2,1) gives 3 × 2 = 6 cells.
        const double area = (static_cast<double>(col1) - col0 + 1) * (static_cast<double>(row1) - row0 + 1);
        if (area <= static_cast<double>(cells.size())) {
            // 64-bit counters let the loop end even when col1 or row1 is the largest int.
            for (std::int64_t col = col0; col <= col1; ++col)
                for (std::int64_t row = row0; row <= row1; ++row) {
                    const auto cell = cells.find(keyOf(static_cast<int>(col), static_cast<int>(row)));
                    if (cell != cells.end())
                        found.insert(found.end(), cell->second.begin(), cell->second.end());
                }
        } else {
            // An area larger than the level: its cells are fewer to look through.
            for (const auto& cell : cells) {
                const int col = static_cast<int>(static_cast<std::uint32_t>(cell.first >> 32));
                const int row = static_cast<int>(static_cast<std::uint32_t>(cell.first));
                if (col >= col0 && col <= col1 && row >= row0 && row <= row1)
                    found.insert(found.end(), cell.second.begin(), cell.second.end());
            }
        }
    }
    // Both branches gather in grid or hash order, so sorting by entry number gives back the order
    // of the place calls.
    std::sort(found.begin(), found.end(),
              [](const Entries::value_type& a, const Entries::value_type& b) { return a.first < b.first; });
    std::vector<Tile*> tiles;
    tiles.reserve(found.size());
    for (const auto& entry : found)
        tiles.push_back(entry.second);
    return tiles;
}

void TileMap::clear() {
    columns.clear();
    cells.clear();
    entered = 0;
}
