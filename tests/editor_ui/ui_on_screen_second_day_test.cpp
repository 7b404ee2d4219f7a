// A designer's second day on the real editor, with xdotool: a rubber band's selection shows as the
// button goes up; a Ctrl+drag lands as the button goes up and one Ctrl+Z takes it back; Escape
// takes a floating paste away; blocks of every type are copied and pasted whole; the status bar
// shows the cell under the pointer right after Shift+wheel, Home and a click in a scroll bar.
#include "OnScreen.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace onscreen;

using SecondDayOnScreenTest = DesignerOnScreenTest;

// A rubber band's markers show as the button goes up, the pointer resting; three tiles Ctrl+dragged
// so that one lands on a tile: the saved file holds one tile there, Ctrl+Z then Ctrl+S the bytes
// of before, Shift+Ctrl+Z then Ctrl+S those of after. A paste taken away by Escape is not saved.
TEST_F(SecondDayOnScreenTest, AMoveLandsOnReleaseOneUndoTakesItBackAndEscapeTakesAPasteAway) {
    for (int column = 1; column <= 3; ++column)
        clickCell(main, column, 1, png);
    clickCell(main, 4, 2, png);
    const std::string before = save();
    ASSERT_EQ(blockLines(before).size(), 4u) << before;

    selectTool();
    drag(1, 1, 3, 1);
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& shot) {
        return greenish(shot, cellX(main, 1) - 22, cellY(main, 1)) &&
               greenish(shot, cellX(main, 3) - 22, cellY(main, 1));
    })) << "the selection did not show after the release";

    drag(2, 1, 3, 2, "ctrl");
    drawTool();
    const std::string after = saveChanged(before);
    const std::vector<std::string> moved = blockLines(after);
    EXPECT_EQ(moved.size(), 3u) << after;
    EXPECT_EQ(std::count_if(moved.begin(), moved.end(),
                            [](const std::string& l) { return l.rfind("0 4 2 ", 0) == 0; }),
              1)
        << after;

    keys("ctrl+z");
    EXPECT_EQ(saveChanged(after), before);
    keys("shift+ctrl+z");
    EXPECT_EQ(saveChanged(before), after);

    // Copied and pasted, then Escape: a tile placed after it is the only change saved.
    selectTool();
    keys("ctrl+a");
    keys("ctrl+c");
    hoverCell(main, 6, 5);
    xdo("key ctrl+v");
    xdo("key Escape");
    drawTool();
    clickCell(main, 8, 1, png);
    const std::string escaped = saveChanged(after);
    std::vector<std::string> expected = blockLines(after);
    expected.push_back("0 8 1 4 \r");
    EXPECT_EQ(blockLines(escaped), expected) << escaped;
}

// Blocks of every type (tiles and a pickup) selected with Ctrl+Shift+A, copied and pasted four
// cells right and down: saved shifted by the drop's offset on each type's grid; one Ctrl+Z brings
// the bytes back.
TEST_F(SecondDayOnScreenTest, BlocksOfEveryTypeAreCopiedAndPastedWhole) {
    clickCell(main, 1, 1, png);
    clickCell(main, 2, 1, png);
    clickCell(main, 1, 2, png);
    clickScreen(main, panelX(main, 160), panelY(main, 48 + 11));  // Pickups
    hoverCell(main, 2, 2);
    clickHere();
    clickScreen(main, panelX(main, 20), panelY(main, 48 + 11));  // Tiles
    const std::string before = save();
    const std::vector<std::string> lines = blockLines(before);
    ASSERT_EQ(lines.size(), 4u) << before;

    keys("ctrl+shift+a");
    keys("ctrl+c");
    hoverCell(main, 5, 5);
    xdo("key ctrl+v");
    clickHere();
    const std::string pasted = saveChanged(before);
    std::vector<std::string> expected = lines;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int type, x, y;
        in >> type >> x >> y;
        const int cells = type == 2 ? 40 : 4;  // a pickup's grid is a tenth of a tile's
        std::string rest;
        std::getline(in, rest);
        expected.push_back(std::to_string(type) + " " + std::to_string(x + cells) + " " +
                           std::to_string(y + cells) + rest);
    }
    EXPECT_EQ(blockLines(pasted), expected) << pasted;
    keys("ctrl+z");
    EXPECT_EQ(saveChanged(pasted), before);
}

// The status bar's cell follows the view at once after Shift+wheel and Home, the pointer resting:
// what it shows then is what a move of the pointer shows. A click in the scroll bar's trough pages
// on by the view less a cell: a tile just past the first view is then under the pointer where it
// should be.
TEST_F(SecondDayOnScreenTest, TheStatusCellFollowsTheWheelAndHomeAndTheTroughPagesByAViewLessACell) {
    // The view's width in cells of the level at the actual size: the window's less the tool
    // panel, the upright bar and the view's sunken edge.
    const int page = main.width - kPanel - 16 - 4;
    const int tileColumn = page / kCell + 1;  // past the first view
    ASSERT_GE(tileColumn - 3, 0);
    const auto caughtUp = [&](int column, int row) {
        return waitForScreen(main, png, [&](const Screenshot& s) {
            int c[3];
            s.colour(cellX(main, column) + 10, cellY(main, row) + 10, c);
            return c[0] > c[1] + 30;  // the red cell cursor under the pointer
        });
    };

    // A tile nine cells right of the view's last column, so that the level reaches far enough for
    // the bar to page a whole step: the bar ends four cells past the level.
    hoverCell(main, 2, 1);
    xdo("keydown shift click 5 click 5 click 5 keyup shift");
    clickCell(main, page / kCell, 3, png);
    xdo("key Home");
    hoverCell(main, 2, 1);
    ASSERT_TRUE(caughtUp(2, 1));
    const std::string before = statusNow();
    // Shift+wheel one notch down: three cells right. One event, so the status bar shows no cell
    // between the one before and the one after.
    xdo("keydown shift click 5 keyup shift");
    const std::string wheeled = statusOtherThan(before);
    EXPECT_EQ(wheeled, statusAfterAMouseMove(wheeled, cellX(main, 2), cellY(main, 1)))
        << "the status bar kept an old cell";

    // A tile in the level's column tileColumn, now under screen column tileColumn - 3.
    clickCell(main, tileColumn - 3, 1, png);
    hoverCell(main, tileColumn - 3, 1);
    ASSERT_TRUE(caughtUp(tileColumn - 3, 1));
    const std::string onTile = statusNow();
    xdo("key Home");
    const std::string home = statusOtherThan(onTile);
    EXPECT_EQ(home, statusAfterAMouseMove(home, cellX(main, tileColumn - 3), cellY(main, 1)))
        << "the status bar kept an old cell";

    // The horizontal bar along the view's bottom, near the end of its trough, right of the knob.
    clickScreen(main, main.x + (main.width - kPanel) - 16 - 24, main.y + main.height - 22 - 8);
    const int tileX = tileColumn * kCell + kCell / 2 - (page - kCell);  // where the tile is after one page
    raise(main);
    for (int step = 2; step >= 0; --step)
        moveTo(viewX(main, tileX) - 3 * step, cellY(main, 1));
    EXPECT_TRUE(statusShows(onTile)) << "the trough did not page by the view less a cell";
}

}  // namespace
