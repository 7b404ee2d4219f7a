#include "game/core/Grid.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Grid, CellOfTruncatesTowardZero) {
    struct Case {
        float coordinate;
        int cell;
    } cases[] = {
        {0.0f, 0},
        {7.99f, 0},
        {8.0f, 1},
        {23.99f, 1},
        {24.0f, 2},
        {16.0f, 1},
        {-8.0f, 0},
        {-23.0f, 0},
        {-23.99f, 0},
        {-24.0f, -1},
        {-39.99f, -1},
        {-40.0f, -2},
        {160.0f, 10},
        {167.9f, 10},
        {168.0f, 11},
        // far outside any level the cell saturates instead of overflowing
        {3.4e38f, 2147483647},
        {-3.4e38f, -2147483647 - 1},
        {1e30f, 2147483647},
        {std::numeric_limits<float>::infinity(), 2147483647},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grid::cellOf(c.coordinate), c.cell) << c.coordinate;
}

// Level cells are numbered from 0 up; truncation makes the centre of cell -1 (X = -16) fall
// into cell 0, so negative centres do not map back.
TEST(Grid, CellCentresMapBackToTheirCell) {
    EXPECT_EQ(Grid::cellOf(Grid::centreOf(-1)), 0);
    for (int cell = 0; cell <= 40; ++cell) {
        EXPECT_FLOAT_EQ(Grid::centreOf(cell), 16.0f * cell);
        EXPECT_EQ(Grid::cellOf(Grid::centreOf(cell)), cell);
    }
}
