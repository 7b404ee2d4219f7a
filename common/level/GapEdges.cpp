#include "common/level/GapEdges.h"

#include "common/BlockFamilies.h"

#include <map>
#include <utility>

namespace GapEdges {

int columnStep(int side) {
    return side == 0 ? 1 : side == 1 ? -1 : 0;
}

int rowStep(int side) {
    return side == 2 ? 1 : side == 3 ? -1 : 0;
}

std::vector<GapEdge> of(const std::vector<BlockLine>& blocks) {
    // Each cell that holds a tile: whether one of its tiles is walked on.
    std::map<std::pair<int, int>, bool> cells;
    for (const BlockLine& line : blocks) {
        const BlockKind* kind = line.tileKind();
        if (!kind)
            continue;
        bool& walked = cells[{line.column, line.row}];
        walked = walked || kind->walkedOn();
    }
    std::vector<GapEdge> edges;
    for (const auto& [cell, walked] : cells) {
        if (!walked)
            continue;
        for (int side = 0; side < 4; ++side) {
            // Columns and rows are read within 0..MaxCell: a step out of that range stays an int.
            const std::pair<int, int> beside(cell.first + columnStep(side), cell.second + rowStep(side));
            if (!cells.count(beside))
                edges.push_back({cell.first, cell.second, side});
        }
    }
    return edges;
}

}  // namespace GapEdges
