// A designer's third day on the real editor, with xdotool: a value typed into a panel field is saved
// by Ctrl+S with the pointer over the menu bar or the status bar; a picture chosen with Draw leaves
// the selection as it was; a panel change and Select similar show with the pointer resting in the
// panel; Save As names the copy after its file and the status bar keeps the cell beside a save's
// note until New; edits that change nothing leave no "*" and no step; Select similar on the tiles;
// the cell grid on the Pickups tab; the picture panel's scroll bar with nothing under it.
#include "OnScreen.h"

#include <string>
#include <vector>

namespace {

using namespace onscreen;

class ThirdDayOnScreenTest : public DesignerOnScreenTest {
protected:
    void tab(int x) { clickScreen(main, panelX(main, x), panelY(main, 48 + 11)); }
    void tilesTab() { tab(20); }
    void creaturesTab() { tab(80); }
    void pickupsTab() { tab(160); }
    // The brush panel starts 70 below the tool panel's top; it reaches down to the status bar.
    int brushPanelHeight() const { return main.height - kMenuBar - 4 - 70 - 22; }
    // A picture button of the first rows: two columns of 90, rows of 88 from the toolbar's 2, the
    // toolbar 6 below the brush panel's top.
    void picture(int index) {
        clickScreen(main, panelX(main, 45 + 90 * (index % 2)),
                    panelY(main, 70 + 6 + 2 + 88 * (index / 2) + 30));
    }
    // Select similar: under the picture buttons, or under the creatures' three rows.
    void similarUnderPictures() {
        clickScreen(main, panelX(main, 37), panelY(main, 70 + brushPanelHeight() - 12));
    }
    void similarUnderRows() { clickScreen(main, panelX(main, 37), panelY(main, 70 + 104)); }
    // The creatures' E box, a few pixels beside where it was clicked last (a click on that spot
    // soon after would be a double click).
    void clickLengthBox() {
        const int x = pointer().clickX == panelX(main, 140) ? 150 : 140;
        clickScreen(main, panelX(main, x), panelY(main, 70 + 68));
    }
    void menuItem(int x, int itemY) {
        clickScreen(main, main.x + x, main.y + 9);
        clickScreen(main, main.x + x + 20, main.y + kMenuBar + itemY);
    }
    // Moves the pointer to a screen point in small steps.
    void glide(int x, int y) {
        raise(main);
        for (int step = 2; step >= 0; --step)
            moveTo(x - 3 * step, y - 3 * step);
    }
    // A click in Select mode, then the marker it shows.
    void selectCell(int column, int row) {
        hoverCell(main, column, row);
        clickHere();
        EXPECT_TRUE(waitForScreen(
            main, png,
            [&](const Screenshot& s) { return greenish(s, cellX(main, column) - 22, cellY(main, row)); }))
            << "cell " << column << ", " << row << " did not show selected";
    }
    bool savedHolds(const std::string& part) {
        return waitFor([&] { return readLevel(level).find(part) != std::string::npos; });
    }
    // The mean difference between two screenshots over a 20 x 20 square about (x, y).
    static int difference(const Screenshot& a, const Screenshot& b, int x, int y) {
        long total = 0;
        for (int dy = -10; dy < 10; ++dy)
            for (int dx = -10; dx < 10; ++dx) {
                int p[3], q[3];
                a.colour(x + dx, y + dy, p);
                b.colour(x + dx, y + dy, q);
                total += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            }
        return static_cast<int>(total / 400);
    }
};

// A creature's E typed in its box and Return, then Ctrl+S with the pointer over the menu bar; typed
// again without Return, then Ctrl+S over the status bar: each save holds the value. Tiles selected,
// then Draw and another picture: the next click places it and the selected tiles keep their kind.
TEST_F(ThirdDayOnScreenTest, AFieldsValueIsSavedByCtrlSAndDrawNeverRetypesTheSelection) {
    creaturesTab();
    clickCell(main, 1, 1, png);
    save();
    selectTool();
    selectCell(1, 1);
    clickLengthBox();
    xdo("key End BackSpace 7 Return");
    glide(main.x + 300, main.y + 9);  // the menu bar
    xdo("key ctrl+s");
    EXPECT_TRUE(savedHolds("\n1 1 1 4 0 7 \r\n")) << readLevel(level);
    clickLengthBox();
    xdo("key End BackSpace 5");
    glide(main.x + 400, main.y + main.height - 11);  // the status bar
    xdo("key ctrl+s");
    EXPECT_TRUE(savedHolds("\n1 1 1 4 0 5 \r\n")) << readLevel(level);

    tilesTab();
    drawTool();
    clickCell(main, 1, 3, png);
    clickCell(main, 2, 3, png);
    selectTool();
    drag(1, 3, 2, 3);
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        return greenish(s, cellX(main, 2) - 22, cellY(main, 3));
    })) << "the band selected nothing";
    drawTool();
    picture(6);  // Cracked platform
    clickCell(main, 4, 3, png);
    const std::vector<std::string> lines = blockLines(save());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"0 1 3 4 \r", "0 2 3 4 \r", "0 4 3 6 \r"}));
}

// Select similar under the creatures' rows, and a picture chosen for a selected tile, each with the
// pointer resting on the panel: the view shows the second demon selected, and the tile as it is now.
TEST_F(ThirdDayOnScreenTest, APanelChangeShowsInTheViewWithThePointerInThePanel) {
    creaturesTab();
    clickCell(main, 1, 1, png);
    clickCell(main, 3, 1, png);
    selectTool();
    selectCell(1, 1);
    similarUnderRows();
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        return greenish(s, cellX(main, 3) - 22, cellY(main, 1));
    })) << "the second demon was not drawn selected";

    tilesTab();
    drawTool();
    clickCell(main, 1, 4, png);
    clickCell(main, 2, 4, png);
    selectTool();
    selectCell(1, 4);
    raise(main);
    const Screenshot before(png);
    picture(6);  // Cracked platform, for the selected tile
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        return difference(s, before, cellX(main, 1) + 8, cellY(main, 4) + 8) > 20;
    })) << "the tile was not drawn anew";
    EXPECT_LT(difference(Screenshot(png), before, cellX(main, 2) + 8, cellY(main, 4) + 8), 5);
    EXPECT_NE(save().find("\n0 1 4 6 \r\n"), std::string::npos);
}

// Saved with problems, the status bar keeps the cell under the pointer in its first field, beside
// the note; Save As names the level after its new file; New takes the note away.
TEST_F(ThirdDayOnScreenTest, SaveAsRenamesTheLevelAndTheStatusNoteStandsBesideTheCell) {
    clickCell(main, 1, 1, png);
    // The screen once the red cell cursor shows under the pointer in the cell.
    const auto shotAt = [&](int column, int row) {
        hoverCell(main, column, row);
        EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
            int c[3];
            s.colour(cellX(main, column) + 10, cellY(main, row) + 10, c);
            return c[0] > c[1] + 30;
        }));
        raise(main);
        return Screenshot(png);
    };
    constexpr int kCellField = 50;  // "Cell 2, 2" in its box
    const Screenshot unsaved = shotAt(2, 2);
    EXPECT_NE(save().find("levelName: reach\r\n"), std::string::npos);
    const Screenshot noted = shotAt(2, 2);
    EXPECT_NE(statusPixels(noted), statusPixels(unsaved)) << "no note after a save with problems";
    EXPECT_EQ(statusPixels(noted, kCellField), statusPixels(unsaved, kCellField)) << "the note hid the cell";
    hoverCell(main, 3, 2);
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        return statusPixels(s, kCellField) != statusPixels(noted, kCellField);
    })) << "the cell did not follow the pointer";

    menuItem(20, 67);  // File > Save As
    Geometry dialog;
    ASSERT_TRUE(findWindow("Save As", dialog));
    raise(dialog);
    moveTo(dialog.x + 20, dialog.y + 10);
    xdo("type --delay 50 daytwo");
    xdo("key Return");
    const std::string copy = (folder / "daytwo.klf").string();
    EXPECT_TRUE(waitFor([&] { return readLevel(copy).find("levelName: daytwo\r\n") != std::string::npos; }))
        << readLevel(copy);

    menuItem(20, 10);  // File > New
    EXPECT_TRUE(waitFor([] { return findWindowNow("Untitled - Ostrelle Level Editor"); }));
    hoverCell(main, 3, 3);
    hoverCell(main, 2, 2);
    EXPECT_TRUE(statusShows(statusPixels(unsaved))) << "the note outlived New";
}

// Erasing an empty cell, painting a tile over the same tile, Delete with nothing selected and a
// Ctrl+drag back to where it began: the title keeps no "*", and Ctrl+Z takes back the edit before.
TEST_F(ThirdDayOnScreenTest, EditsThatChangeNothingLeaveTheTitleAndTheUndoAsTheyWere) {
    clickCell(main, 1, 1, png);
    clickCell(main, 2, 1, png);
    const std::string before = save();
    clickCell(main, 3, 1, png);
    const std::string saved = saveChanged(before);

    hoverCell(main, 5, 5);
    xdo("click 3");
    clickCell(main, 1, 1, png);
    keys("Delete");
    selectTool();
    selectCell(2, 1);
    hoverCell(main, 2, 1);
    xdo("keydown ctrl mousedown 1");
    for (const int column : {3, 4, 3, 2})
        moveTo(cellX(main, column), cellY(main, 1) + 2);
    xdo("mouseup 1 keyup ctrl");
    drawTool();
    ASSERT_TRUE(settle(main, png));
    EXPECT_TRUE(findWindowNow(kTitle)) << "the title took a \"*\"";
    EXPECT_EQ(readLevel(level), saved);

    keys("ctrl+z");
    EXPECT_EQ(saveChanged(saved), before);
}

// Select similar under the tile pictures takes every Ground tile; the Pickups tab draws the cell
// grid; the picture panel's bar has its arrows at its ends and nothing under its trough.
TEST_F(ThirdDayOnScreenTest, SelectSimilarOnTilesTheCellGridOnPickupsAndThePictureBar) {
    clickCell(main, 1, 1, png);
    clickCell(main, 3, 1, png);
    picture(6);
    clickCell(main, 2, 1, png);
    const std::string before = save();
    selectTool();
    selectCell(1, 1);
    similarUnderPictures();
    keys("Delete");
    EXPECT_EQ(blockLines(saveChanged(before)), (std::vector<std::string>{"0 2 1 6 \r"}));

    // A line on each cell edge, at 100, which the pickups' grid once left out, as at 50: the
    // pixel column left of the edge or right of it, as the line falls.
    pickupsTab();
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        const auto red = [&](int x) {
            int c[3];
            s.colour(x, cellY(main, 6), c);
            return c[0] > c[1] + 40;
        };
        for (const int x : {50, 100})
            if (!red(viewX(main, x) - 1) && !red(viewX(main, x)))
                return false;
        return true;
    })) << "no cell grid on the Pickups tab";

    // The bar at the toolbar's right edge: dark arrows in its end squares, a plain trough between.
    tilesTab();
    const int barX = panelX(main, 196 - 8), top = panelY(main, 70 + 6),
              bottom = top + brushPanelHeight() - 30;
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        const auto dark = [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                int c[3];
                s.colour(barX, y, c);
                if (c[0] + c[1] + c[2] < 150)
                    return true;
            }
            return false;
        };
        int trough[3];
        s.colour(barX, top + 24, trough);
        for (int y = top + 24; y < bottom - 24; ++y) {
            int c[3];
            s.colour(barX, y, c);
            if (c[0] != trough[0] || c[1] != trough[1] || c[2] != trough[2])
                return false;
        }
        return dark(top, top + 16) && dark(bottom - 16, bottom);
    })) << "the bar's arrows are not at its ends, or something lies under its trough";
}

}  // namespace
