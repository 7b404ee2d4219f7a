// The editor as a designer meets it: the real program on the X display (the test runs under
// Xvfb), driven with xdotool. Blocks are clicked into the view, the brush is changed, a header
// item is set in Level Properties, Ctrl+S saves into a new file, and after a restart with that
// file the same blocks are on the screen.
#include "OnScreen.h"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace onscreen;
namespace fs = boost::filesystem;

TEST(EditorOnScreen, BlocksPlacedAndSavedWithCtrlSAreThereAfterARestart) {
    if (!std::getenv("DISPLAY") ||
        std::system(
            "command -v xdotool >/dev/null && command -v xwd >/dev/null && command -v convert >/dev/null") !=
            0)
        GTEST_SKIP() << "needs an X display, xdotool, xwd and ImageMagick's convert";
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("editor-screen-%%%%%%%%");
    fs::create_directories(folder);
    const std::string level = (folder / "meadow.klf").string();
    const std::string title = "meadow.klf - Ostrelle Level Editor";

    {
        EditorProcess editor(level);
        Geometry main;
        const std::string png = (folder / "screen.ppm").string();
        ASSERT_TRUE(settledWindow(title, main, png)) << "the editor did not open a window";
        // The tiles open on their default kind, "Ground" (4).
        clickCell(main, 1, 1, png);
        clickCell(main, 3, 1, png);
        // Another brush: the "Start save point" button, the first of the tiles' picture buttons.
        clickScreen(main, main.x + 566, main.y + 122);
        clickCell(main, 2, 3, png);

        // Level Properties from the Edit menu, its sixth item; the first box is the level's name.
        clickScreen(main, main.x + 56, main.y + 8);
        clickScreen(main, main.x + 91, main.y + kMenuBar + 105);
        Geometry props;
        ASSERT_TRUE(findWindow("Level Properties", props));
        // The keys go, in order, to the box clicked into.
        clickScreen(props, props.x + 200, props.y + 30);
        xdo("key End" + eraseKeys(24));
        xdo("type 'Meadow Run'");
        // OK sits in the bottom row, 12 pixels above the client area's lower edge.
        clickScreen(props, props.x + 25, props.y + props.height - 12);

        EXPECT_TRUE(waitFor([] { return !findWindowNow("Level Properties"); }))
            << "Level Properties stayed open";
        // Ctrl+S with the pointer over the view (the keyboard follows the pointer without a
        // window manager).
        hoverCell(main, kProbeColumn, kProbeRow);
        xdo("key ctrl+s");
        EXPECT_TRUE(waitFor([&] { return fs::exists(level); })) << "Ctrl+S wrote nothing in a minute";
    }
    ASSERT_TRUE(fs::exists(level));
    std::ifstream in(level);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("levelName: Meadow Run"), std::string::npos) << text;
    EXPECT_NE(text.find("0 1 1 4"), std::string::npos) << text;
    EXPECT_NE(text.find("0 3 1 4"), std::string::npos) << text;
    EXPECT_NE(text.find("0 2 3 0"), std::string::npos) << text;

    {
        EditorProcess editor(level);
        Geometry main;
        // The cursor waits in the probe cell, out of the way of the blocks.
        const std::string png = (folder / "reopened.ppm").string();
        ASSERT_TRUE(settledWindow(title, main, png));
        const Screenshot shot(png);
        ASSERT_TRUE(shot.valid());
        int empty[3];
        shot.colour(cellX(main, 5) + 10, cellY(main, 5) + 10, empty);
        for (const auto& cell : {std::make_pair(1, 1), std::make_pair(3, 1), std::make_pair(2, 3)})
            EXPECT_GT(shot.difference(cellX(main, cell.first), cellY(main, cell.second), empty), 20)
                << "no block drawn in cell " << cell.first << "," << cell.second;
        EXPECT_LT(shot.difference(cellX(main, 4), cellY(main, 2), empty), 8)
            << "a block where none was placed";
    }
    boost::system::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Started from a folder of levels with a level named relative to it: the editor finds its data
// beside its executable (no error box), opens that level, and Ctrl+S saves it where it is.
TEST(EditorOnScreen, StartedElsewhereWithARelativeNameOpensAndSavesInPlace) {
    if (!std::getenv("DISPLAY") ||
        std::system(
            "command -v xdotool >/dev/null && command -v xwd >/dev/null && command -v convert >/dev/null") !=
            0)
        GTEST_SKIP() << "needs an X display, xdotool, xwd and ImageMagick's convert";
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("editor-elsewhere-%%%%%%%%");
    fs::create_directories(folder / "levels");
    const fs::path level = folder / "levels" / "hand.klf";
    // LF line ends: a save rewrites the file with CR LF, which shows where it went.
    std::ofstream(level.string(), std::ios::binary)
        << "levelName: Hand made\n\nblocks:\n0 1 1 4 \n0 3 2 0 \n";
    const fs::path misplaced = fs::path(KORV_BINARY_DIR) / "bin" / "hand.klf";
    {
        EditorProcess editor("hand.klf", (folder / "levels").string());
        Geometry main;
        const std::string png = (folder / "screen.ppm").string();
        ASSERT_TRUE(settledWindow("hand.klf - Ostrelle Level Editor", main, png))
            << "the editor did not open the level";
        EXPECT_FALSE(findWindowNow("Blarg")) << "an error box opened";
        xdo("key ctrl+s");
        EXPECT_TRUE(waitFor([&] { return readLevel(level).find('\r') != std::string::npos; }))
            << "Ctrl+S wrote nothing in a minute";
    }
    const std::string text = readLevel(level);
    EXPECT_NE(text.find("levelName: Hand made\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("blocks:\r\n0 1 1 4 \r\n0 3 2 0 \r\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(misplaced));
    boost::system::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
