#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class Tile;

// The level's tiles by grid cell: column -> row -> tile. It does not own the tiles (the level's tile
// list does). A second tile entered on a cell replaces the first here while both stay in the list;
// the tiles of an area (tilesIn) still include both.
class TileMap {
public:
    using Column = std::map<int, Tile*>;

    // The column's rows, created empty the first time the column is looked up.
    Column& column(int col) { return columns[col]; }

    void place(int col, int row, Tile* tile);

    // The tile on a cell, or null. Looks the column up (creating it) but never adds a row.
    Tile* at(int col, int row) {
        Column& c = columns[col];
        auto it = c.find(row);
        return it == c.end() ? nullptr : it->second;
    }

    // Every tile entered on the cells from (col0, row0) to (col1, row1), both included, in the order
    // they were entered (the level's order), so a search through them finds what a search through
    // the level's list finds. Costs what the area holds, not what the level holds.
    std::vector<Tile*> tilesIn(int col0, int row0, int col1, int row1) const;

    void clear();
    bool empty() const { return columns.empty(); }

private:
    using Entries = std::vector<std::pair<std::uint64_t, Tile*>>;
    static std::uint64_t keyOf(int col, int row);

    std::map<int, Column> columns;
    // Every tile entered on each cell, with its place in the order of entry.
    std::unordered_map<std::uint64_t, Entries> cells;
    std::uint64_t entered = 0;
};
