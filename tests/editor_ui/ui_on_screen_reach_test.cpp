// What a designer reaches on the real editor: the unsaved-change prompts survive Escape, every
// block type and every tile kind can be picked and saved, the whole view takes the pointer while
// the tool panel is hidden and the panel comes back whole, the pointer meets the drawn grid to the
// pixel, and Tab in Level Properties only moves the focus.
#include "OnScreen.h"

#include <boost/filesystem.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace onscreen;
namespace fs = boost::filesystem;

// Escape on a Yes/No "Save it?" box does nothing: the box stays, centred on the main window, and
// the level and the program stay. No then goes on as before.
TEST_F(LevelOnScreenTest, EscapeAtASaveItPromptKeepsTheLevelAndTheProgram) {
    struct Prompt {
        const char* caption;
        int menuItemY;  // the File menu item, below the menu bar
    };
    // Exit comes after Check Level, Recent Levels, Play Level and Play Difficulty.
    const Prompt prompts[] = {{"New Level", 10}, {"Open Level", 29}, {"Close", 162}};
    for (const Prompt& prompt : prompts) {
        SCOPED_TRACE(prompt.caption);
        clickCell(main, 1, 1, png);  // an unsaved edit
        const Screenshot edited(png);
        int empty[3];
        edited.colour(cellX(main, 5) + 10, cellY(main, 5) + 10, empty);

        clickScreen(main, main.x + 20, main.y + 9);
        clickScreen(main, main.x + 40, main.y + kMenuBar + prompt.menuItemY);
        Geometry box;
        ASSERT_TRUE(findWindow(prompt.caption, box));
        EXPECT_LE(std::abs((box.x + box.width / 2) - (main.x + main.width / 2)), 2);
        EXPECT_LE(std::abs((box.y + box.height / 2) - (main.y + main.height / 2)), 2);

        raise(box);
        moveTo(box.x + box.width / 2, box.y + 10);
        xdo("key Escape");
        // No: two buttons of 80 pixels 8 apart, centred along the bottom. Held down, it shows
        // pressed once the box has taken the Escape before it.
        const int noX = box.x + (box.width - 168) / 2 + 128;
        ASSERT_TRUE(holdBoxButton(box, noX, box.y + box.height - 28, png));
        EXPECT_TRUE(findWindowNow(prompt.caption)) << "Escape closed the box";
        EXPECT_TRUE(running(*editor));
        const Screenshot shot(png);
        ASSERT_TRUE(shot.valid());
        EXPECT_GT(shot.difference(cellX(main, 1), cellY(main, 1), empty), 20) << "the level was cleared";

        xdo("mouseup 1");
        EXPECT_TRUE(waitFor([&] { return !findWindowNow(prompt.caption); })) << "No left the box up";
        if (std::string(prompt.caption) == "Open Level") {
            Geometry dialog;
            ASSERT_TRUE(findWindow("Open", dialog));
            raise(dialog);
            moveTo(dialog.x + 20, dialog.y + 10);
            xdo("key Escape");
            EXPECT_TRUE(waitFor([&] { return !findWindowNow("Open"); })) << "Escape left Open up";
        }
    }
    EXPECT_TRUE(waitFor([&] { return !running(*editor); })) << "No on the Close prompt ends the program";
}

// The tab row scrolls with its arrows to the music triggers (block type 4); the picture buttons
// scroll with theirs to the last tile kind. Both are placed and saved.
TEST_F(LevelOnScreenTest, TheLastBlockTypeAndTheLastTileKindAreReachedAndSaved) {
    // The forward arrow of the tab row, then the last tab, then a trigger placed: the editor takes
    // the clicks in order.
    for (int i = 0; i < 5; ++i)
        clickScreen(main, panelX(main, 190), panelY(main, 48 + 11));
    clickScreen(main, panelX(main, 130), panelY(main, 48 + 11));
    hoverCell(main, 1, 1);
    clickHere();

    // Back to the tiles, then the last tile kind: the down arrow to the end, then the first
    // button of the last row. The pictures stand two to a row of 88 pixels from the toolbar's
    // 2, the toolbar 6 below the brush panel's top and 30 shorter than it (Select similar is
    // under it); scrolled to the end, the rows from the first that leaves the last one whole show.
    for (int i = 0; i < 5; ++i)
        clickScreen(main, panelX(main, 176), panelY(main, 48 + 11));
    clickScreen(main, panelX(main, 20), panelY(main, 48 + 11));
    const int brushPanelHeight = main.height - kMenuBar - 4 - 70 - 22;
    const int toolbarHeight = brushPanelHeight - 30;
    for (int i = 0; i < 25; ++i)
        clickScreen(main, panelX(main, 188), panelY(main, 70 + brushPanelHeight * 3 / 4));
    const int rows = 13, row = 88, toolbarBottom = 2 + rows * row + 4;
    const int firstShown = (toolbarBottom - toolbarHeight + row - 1) / row;
    const int lastTop = 2 + (rows - 1 - firstShown) * row;
    clickScreen(main, panelX(main, 45), panelY(main, 70 + 6 + lastTop + row / 2));
    clickCell(main, 2, 2, png);

    const std::string text = save();
    EXPECT_NE(text.find("\n0 2 2 24"), std::string::npos) << text;
    EXPECT_NE(text.find("\n4 "), std::string::npos) << text;
}

// View > Tools off: the right part of the view, where the panel was, places blocks; a save while
// the panel is hidden leaves it whole when it is shown again. The pointer picks the cell it is
// drawn over, to the pixel.
TEST_F(LevelOnScreenTest, TheWholeViewTakesThePointerWithToolsHiddenAndThePanelComesBackWhole) {
    const auto toggleTools = [&] {
        clickScreen(main, main.x + 95, main.y + 9);
        clickScreen(main, main.x + 120, main.y + kMenuBar + 10);
    };
    toggleTools();
    ASSERT_TRUE(settle(main, png));
    const int column = (main.width - kPanel / 2) / kCell;  // under where the panel was
    clickCell(main, column, 2, png);
    const std::string text = save();
    EXPECT_NE(text.find("\n0 " + std::to_string(column) + " 2 "), std::string::npos) << text;

    toggleTools();
    ASSERT_TRUE(settle(main, png));
    // The selected tab is drawn white; a blank panel has none.
    const Screenshot shot(png);
    ASSERT_TRUE(shot.valid());
    int white = 0;
    for (int x = panelX(main, 0); x < panelX(main, 60); ++x) {
        int c[3];
        shot.colour(x, panelY(main, 48 + 11), c);
        white += c[0] > 245 && c[1] > 245 && c[2] > 245;
    }
    EXPECT_GT(white, 10) << "the tool panel came back blank";

    // The cell boundary lies between client x 49 and 50; the last two moves keep to the column.
    for (const int x : {50, 49}) {
        raise(main);
        for (int step = 2; step >= 0; --step)
            moveTo(main.x + 2 + x, cellY(main, 4) - step);
        EXPECT_TRUE(waitForScreen(main, png,
                                  [&](const Screenshot& s) {
                                      int c[3];
                                      s.colour(cellX(main, x / kCell) + 10, cellY(main, 4) + 10, c);
                                      return c[0] > c[1] + 30;
                                  }))
            << "no cursor in the cell of client x " << x;
    }
}

// Tab in Level Properties moves to the next box and types nothing; OK with a changed value leaves
// the level unsaved, so New asks first, and Yes saves it in place.
TEST_F(LevelOnScreenTest, TabInLevelPropertiesMovesTheFocusAndAChangedHeaderIsUnsaved) {
    // Edit > Level Properties, below Undo, Redo, Delete, Select All and Select All Kinds.
    clickScreen(main, main.x + 56, main.y + 9);
    clickScreen(main, main.x + 91, main.y + kMenuBar + 105);
    Geometry props;
    ASSERT_TRUE(findWindow("Level Properties", props));
    // The keys go, in order, to the box clicked into and, after Tab, to the next.
    clickScreen(props, props.x + 200, props.y + 30);
    xdo("key End" + eraseKeys(24));
    xdo("type 'Cave'");
    xdo("key Tab");
    xdo("type '7'");
    clickScreen(props, props.x + 25, props.y + props.height - 12);
    EXPECT_TRUE(waitFor([] { return !findWindowNow("Level Properties"); })) << "Level Properties stayed open";

    // Unsaved: New asks.
    clickScreen(main, main.x + 20, main.y + 9);
    clickScreen(main, main.x + 40, main.y + kMenuBar + 10);
    Geometry box;
    ASSERT_TRUE(findWindow("New Level", box)) << "a changed header did not leave the level unsaved";
    // Yes saves it to the level's own file, asking nothing more.
    const std::string before = readLevel(level);
    clickScreen(box, box.x + (box.width - 168) / 2 + 40, box.y + box.height - 28);
    EXPECT_TRUE(waitFor([&] { return readLevel(level) != before; })) << "Yes wrote nothing in a minute";
    EXPECT_FALSE(findWindowNow("Save As"));
    const std::string text = readLevel(level);
    // Lines end in CR LF.
    EXPECT_NE(text.find("levelName: Cave\r\n"), std::string::npos) << text;
    const std::size_t image = text.find("image: ");
    ASSERT_NE(image, std::string::npos) << text;
    EXPECT_NE(text.substr(image, text.find('\r', image) - image).find('7'), std::string::npos)
        << "the key after Tab did not reach the next box: " << text;
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
}

}  // namespace
