#pragma once
// The edges of the gaps: where a cell the player walks on meets a cell with no tile. The game draws
// each one as a pit's lip is drawn, and so do the level pictures, so a gap reads as the hole it is
// rather than as a dark step.

#include "common/level/LevelFile.h"

#include <vector>

struct GapEdge {
    // The cell walked on.
    int column;
    int row;
    // Toward the gap, as the tiles number directions: 0 +column, 1 -column, 2 +row, 3 -row.
    int side;
};

namespace GapEdges {

// The cell's neighbour toward a side, as steps of column and row.
int columnStep(int side);
int rowStep(int side);

// Every gap edge of the level's tile lines (the other lines place no tile), by column, then row,
// then side. A cell holding several tiles is walked on when one of them is; a line of a kind with
// no number in the table places nothing, so its cell is a gap.
std::vector<GapEdge> of(const std::vector<BlockLine>& blocks);

}  // namespace GapEdges
