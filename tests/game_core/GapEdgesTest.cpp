// Where a gap's edge is drawn: every side of a walked-on cell that meets a cell with no tile.
#include "common/level/GapEdges.h"
#include "common/level/LevelFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Wraps the case text in a blocks section so LevelFileReader parses it as a level; the second and
// third numbers of each line are the column and row that the expected edges name.
std::vector<GapEdge> edgesOf(const std::string& lines) {
    return GapEdges::of(LevelFileReader::read("blocks:\n" + lines).blocks);
}

// Each edge becomes "column,row:side ", e.g. {5, 3, 1} gives "5,3:1 ", so comparing two texts
// checks order as well as content and a failure prints readably.
std::string describe(const std::vector<GapEdge>& edges) {
    std::string text;
    for (const GapEdge& e : edges)
        text += std::to_string(e.column) + "," + std::to_string(e.row) + ":" + std::to_string(e.side) + " ";
    return text;
}

struct Case {
    const char* what;
    const char* lines;
    std::vector<GapEdge> edges;
};

}  // namespace

// The side-by-side case fixes the side numbers: cell 5 loses side 0 toward column 6 and cell 6
// loses side 1 toward column 5; the lone cell at 0,0 shows that a place off the grid counts as
// having no tile.
TEST(GapEdges, LieWhereAWalkedOnCellMeetsACellWithNoTile) {
    const std::vector<Case> cases = {
        {"a lone ground cell, on the grid's edge", "0 0 0 4\n", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
        {"two ground cells side by side: none between them",
         "0 5 3 4\n0 6 3 4\n",
         {{5, 3, 1}, {5, 3, 2}, {5, 3, 3}, {6, 3, 0}, {6, 3, 2}, {6, 3, 3}}},
        {"a one-cell gap in a lane",
         "0 5 3 4\n0 7 3 4\n",
         {{5, 3, 0}, {5, 3, 1}, {5, 3, 2}, {5, 3, 3}, {7, 3, 0}, {7, 3, 1}, {7, 3, 2}, {7, 3, 3}}},
        {"a wall is a tile, and has no edge of its own",
         "0 5 3 4\n0 6 3 17\n",
         {{5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"a platform turned over is a pit with its own lip",
         "0 5 3 4\n0 6 3 3\n",
         {{5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"a platform up is walked on", "0 5 3 2\n", {{5, 3, 0}, {5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"an invisible platform gives nothing away",
         "0 5 3 4\n0 6 3 15\n",
         {{5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"a kind with no number places nothing: its cell is a gap",
         "0 5 3 4\n0 6 3 99\n",
         {{5, 3, 0}, {5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"a cell of a wall and a ground is walked on",
         "0 5 3 17\n0 5 3 4\n",
         {{5, 3, 0}, {5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"creatures, pickups, signs and triggers are no tiles",
         "0 5 3 4\n1 6 3 0 0 2\n2 65 35 1\n3 5 5 0 1 0\n",
         {{5, 3, 0}, {5, 3, 1}, {5, 3, 2}, {5, 3, 3}}},
        {"no walked-on cell, no edge", "0 5 3 17\n0 6 3 10\n0 7 3 11\n", {}},
    };
    // Both lists go through describe, so a failure shows each as text beside the case's label.
    for (const Case& c : cases)
        EXPECT_EQ(describe(edgesOf(c.lines)), describe(c.edges)) << c.what;
}
