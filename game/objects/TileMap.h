#pragma once

#include <map>

class Tile;

// The level's tiles by grid cell: column -> row -> tile. It does not own the tiles (the level's tile
// list does). A second tile entered on a cell replaces the first here while both stay in the list.
class TileMap {
public:
    using Column = std::map<int, Tile*>;

    // The column's rows, created empty the first time the column is looked up.
    Column& column(int col) { return columns[col]; }

    void place(int col, int row, Tile* tile) { columns[col][row] = tile; }

    // The tile on a cell, or null. Looks the column up (creating it) but never adds a row.
    Tile* at(int col, int row) {
        Column& c = columns[col];
        auto it = c.find(row);
        return it == c.end() ? nullptr : it->second;
    }

    void clear() { columns.clear(); }
    bool empty() const { return columns.empty(); }

private:
    std::map<int, Column> columns;
};
