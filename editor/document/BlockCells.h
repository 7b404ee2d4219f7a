// Where the editing entity's blocks stand: for each block type, the blocks in each grid cell.
// Placing, erasing, selecting and dropping ask for the blocks of one type in one cell; with
// thousands of blocks, searching the whole block list for each cell made those actions take
// seconds to minutes.
//
// A type's cells are worked out on the grid the question is asked on (the current "snapX" and
// "snapY"), from each block's position, as the editing entity's cell test does. The index of a
// type is built on first use and built again when it is asked about on another grid.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MapBlock;

class BlockCells {
public:
    // The blocks indexed are those of the given list (the editing entity's block list).
    explicit BlockCells(const std::vector<MapBlock*>& blocks) : all(blocks) {}

    // Left of or above the level's origin (where the view may reach) the cells count on below 0.
    static int cellOf(float coordinate, int snap) {
        return coordinate >= 0.0f ? static_cast<int>(coordinate) / snap
                                  : static_cast<int>(std::floor(coordinate / static_cast<float>(snap)));
    }
    // The way from `from` to `to` in whole cells of the grid, the nearest whole number of them.
    static float wholeCells(float from, float to, int grid) {
        return std::round((to - from) / static_cast<float>(grid)) * static_cast<float>(grid);
    }
    static std::uint64_t key(int column, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
               static_cast<std::uint32_t>(row);
    }

    // Keep the index in step: call add after a block joins the list, remove before it leaves
    // or moves (its cell is found from its position), add again after the move.
    void add(MapBlock* block);
    void remove(MapBlock* block);
    void clear() { types.clear(); }

    // The blocks of the type in the cell, in no particular order; null when there are none.
    const std::vector<MapBlock*>* at(int type, int snapX, int snapY, int column, int row);
    // Calls visit(column, row, blocks) for each cell in the column and row ranges (both ends
    // included) that holds blocks of the type. It visits whichever is fewer: the cells of the
    // ranges or the occupied cells of the type, so the cost follows the blocks, not the area.
    template <class Visit>
    void forEachCellIn(int type, int snapX, int snapY, int column0, int column1, int row0, int row1,
                       Visit visit);

    // Calls visit(column, row, blocks) for every cell that holds blocks of the type.
    template <class Visit>
    void forEachCell(int type, int snapX, int snapY, Visit visit) {
        for (auto& [k, blocks] : indexFor(type, snapX, snapY).cells)
            if (!blocks.empty())
                visit(columnOf(k), rowOf(k), blocks);
    }

private:
    using Cells = std::unordered_map<std::uint64_t, std::vector<MapBlock*>>;
    struct TypeIndex {
        int snapX = 0, snapY = 0;
        Cells cells;
    };

    static int columnOf(std::uint64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key >> 32)); }
    static int rowOf(std::uint64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key)); }
    std::uint64_t keyOf(const MapBlock* block, const TypeIndex& index) const;
    TypeIndex& indexFor(int type, int snapX, int snapY);

    const std::vector<MapBlock*>& all;
    std::unordered_map<int, TypeIndex> types;
};

template <class Visit>
void BlockCells::forEachCellIn(int type, int snapX, int snapY, int column0, int column1, int row0, int row1,
                               Visit visit) {
    if (column1 < column0 || row1 < row0)
        return;
    TypeIndex& index = indexFor(type, snapX, snapY);
    const std::uint64_t area = static_cast<std::uint64_t>(static_cast<std::int64_t>(column1) - column0 + 1) *
                               static_cast<std::uint64_t>(static_cast<std::int64_t>(row1) - row0 + 1);
    if (area <= index.cells.size()) {
        for (int c = column0;; ++c) {
            for (int r = row0;; ++r) {
                auto found = index.cells.find(key(c, r));
                if (found != index.cells.end() && !found->second.empty())
                    visit(c, r, found->second);
                if (r == row1)
                    break;
            }
            if (c == column1)
                break;
        }
        return;
    }
    for (auto& [k, blocks] : index.cells) {
        const int c = columnOf(k), r = rowOf(k);
        if (!blocks.empty() && c >= column0 && c <= column1 && r >= row0 && r <= row1)
            visit(c, r, blocks);
    }
}
