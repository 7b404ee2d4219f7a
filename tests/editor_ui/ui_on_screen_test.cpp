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
        ASSERT_TRUE(findWindow(title, main)) << "the editor did not open a window";
        // The window opens where the system puts it and moves at once: ask again once it settled.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(findWindow(title, main));

        const std::string png = (folder / "screen.ppm").string();
        ASSERT_TRUE(settle(main, png));
        // The tiles open on their default kind, "Ground" (4).
        clickCell(main, 1, 1, png);
        clickCell(main, 3, 1, png);
        // Another brush: the "Start save point" button, the first of the tiles' picture buttons.
        raise(main);
        xdo("mousemove " + std::to_string(main.x + 566) + " " + std::to_string(main.y + 122) + " click 1");
        clickCell(main, 2, 3, png);

        // Level Properties from the Edit menu, its sixth item; the first box is the level's name.
        raise(main);
        xdo("mousemove " + std::to_string(main.x + 56) + " " + std::to_string(main.y + 8) + " click 1");
        xdo("mousemove " + std::to_string(main.x + 91) + " " + std::to_string(main.y + kMenuBar + 105) +
            " click 1");
        Geometry props;
        ASSERT_TRUE(findWindow("Level Properties", props));
        raise(props);
        xdo("mousemove " + std::to_string(props.x + 200) + " " + std::to_string(props.y + 30) + " click 1");
        xdo("key End");
        for (int i = 0; i < 24; ++i)
            xdo("key BackSpace", 30);
        xdo("type --delay 40 'Meadow Run'");
        // OK sits in the bottom row, 12 pixels above the client area's lower edge.
        xdo("mousemove " + std::to_string(props.x + 25) + " " + std::to_string(props.y + props.height - 12) +
            " click 1");

        for (int i = 0; i < 80 && findWindowNow("Level Properties"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Ctrl+S with the pointer over the view (the keyboard follows the pointer without a
        // window manager).
        ASSERT_TRUE(settle(main, png));
        xdo("key ctrl+s");
        for (int i = 0; i < 50 && !fs::exists(level); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
        ASSERT_TRUE(findWindow(title, main));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(findWindow(title, main));
        // The cursor waits in the probe cell, out of the way of the blocks.
        const std::string png = (folder / "reopened.ppm").string();
        ASSERT_TRUE(settle(main, png));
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
        ASSERT_TRUE(findWindow("hand.klf - Ostrelle Level Editor", main))
            << "the editor did not open the level";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(findWindow("hand.klf - Ostrelle Level Editor", main));
        EXPECT_FALSE(findWindowNow("Blarg")) << "an error box opened";
        const std::string png = (folder / "screen.ppm").string();
        ASSERT_TRUE(settle(main, png));
        xdo("key ctrl+s");
        for (int i = 0; i < 50 && readLevel(level).find('\r') == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string text = readLevel(level);
    EXPECT_NE(text.find("levelName: Hand made\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("blocks:\r\n0 1 1 4 \r\n0 3 2 0 \r\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(misplaced));
    boost::system::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
