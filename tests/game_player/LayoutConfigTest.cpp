/*
 * Tests LayoutConfig, which reads menu rectangles and camera values from text files of words, each
 * key written as a hash and a name followed by its numbers. The tests write small files into the
 * harness's scratch folder and check what is stored after reading: which keys count, which value
 * wins, what an unreadable or incomplete entry leaves, how rectangles decide whether a point lies
 * inside, and that the game's own data files give every field a usable value. Each file is written
 * under a fixed name and overwritten by the next case.
 */
#include "game/core/ConfigReader.h"
#include "game/hud/LayoutConfig.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Written in binary mode so the carriage returns in the cases reach the reader exactly as given;
// the unnamed stream is flushed and closed at the end of the statement, before the path is read.
std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct RectCase {
    const char* text;
    LayoutRect expected;
};

TEST(LayoutConfig, MenuRectanglesAreReadFromWordsInAnyOrder) {
    // Keys are found among any whitespace and stray words; a key with too few or unreadable
    // numbers, without its hash, or with a name that is not a key leaves the rectangle untouched.
    const RectCase cases[] = {
        {"#ExitButton 10 20 110 60", {10, 20, 110, 60}},
        {"noise #ExitButton\r\n 10\t20 110 60 more words", {10, 20, 110, 60}},
        {"#ExitButton 1 2 3 4\n#ExitButton 10 20 110 60", {10, 20, 110, 60}},  // the later one wins
        {"#ExitButton 10 20 110", {7, 7, 7, 7}},                               // too few: nothing stored
        {"#ExitButton 10 20 x 60", {7, 7, 7, 7}},                              // unreadable value
        {"ExitButton 10 20 110 60", {7, 7, 7, 7}},                             // no hash: skipped
        {"#ExitButtons 10 20 110 60", {7, 7, 7, 7}},                           // not a key
        {"#StartZoom 0.5 #ExitButton 10 20 110 60", {10, 20, 110, 60}},        // camera key unknown here
    };
    for (const RectCase& c : cases) {
        LayoutConfig config;
        // Filled with sevens before reading, so a case that stores nothing can be told apart from
        // one that stores zeros.
        config.ExitButton = {7, 7, 7, 7};
        config.readMenuConfig(writeFile("menu.txt", c.text));
        EXPECT_EQ(config.ExitButton.left, c.expected.left) << c.text;
        EXPECT_EQ(config.ExitButton.top, c.expected.top) << c.text;
        EXPECT_EQ(config.ExitButton.right, c.expected.right) << c.text;
        EXPECT_EQ(config.ExitButton.bottom, c.expected.bottom) << c.text;
    }
}

// Reading stops at the word seven: PlayButton keeps its values, NextButton stays zero even though
// its first two numbers were readable, and PrevButton after it is never reached.
TEST(LayoutConfig, AnUnreadableValueEndsTheFileButKeepsWhatCameBefore) {
    LayoutConfig config;
    config.readMenuConfig(
        writeFile("menu.txt", "#PlayButton 1 2 3 4 #NextButton 5 6 seven 8 #PrevButton 9 9 9 9"));
    EXPECT_EQ(config.PlayButton.right, 3);
    EXPECT_EQ(config.NextButton.left, 0);
    EXPECT_EQ(config.PrevButton.left, 0);
}

// Points on an edge do not count: x 10 on the left edge and y 60 on the bottom edge are outside,
// while 11 and 109, 59 are inside.
TEST(LayoutConfig, ClickAreasExcludeTheirEdges) {
    const LayoutRect exit{10, 20, 110, 60};
    EXPECT_FALSE(exit.contains(10, 30));
    EXPECT_TRUE(exit.contains(11, 30));
    EXPECT_FALSE(exit.contains(50, 60));
    EXPECT_TRUE(exit.contains(109, 59));
}

// The camera file holds single numbers and three-number points, keys may be split over lines, and
// a menu key there is ignored.
TEST(LayoutConfig, CameraValuesAndMissingFiles) {
    LayoutConfig config;
    config.readCameraConfig(writeFile(
        "camera.txt", "#StartZoom 0.5 #ZoomSensitivity 1\n#EndPointNear 1 2.5 -3\n#CampaignButton 1 2 3 4"));
    EXPECT_FLOAT_EQ(config.StartZoom, 0.5f);
    EXPECT_FLOAT_EQ(config.ZoomSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(config.EndPointNear.y, 2.5f);
    EXPECT_FLOAT_EQ(config.EndPointNear.z, -3.0f);
    EXPECT_EQ(config.CampaignButton.left, 0);  // a menu key means nothing in the camera file

    // A missing file changes nothing: the zoom read from the previous file is still 0.5.
    config.readCameraConfig(korvtest::OgreTestHarness::scratchDir() + "/no_such_file.txt");
    EXPECT_FLOAT_EQ(config.StartZoom, 0.5f);
}

// The paths are relative to the working folder, so this test passes only when run from a folder
// beside the data folder.
TEST(LayoutConfig, OurDataFilesFillEveryField) {
    LayoutConfig config;
    config.readMenuConfig("../data/config/menuconfig.txt");
    config.readCameraConfig("../data/config/cameraconfig.txt");
    const LayoutRect* rects[] = {&config.CampaignButton,
                                 &config.CustomMapButton,
                                 &config.OptionsButton,
                                 &config.CreditsButton,
                                 &config.ExitButton,
                                 &config.PrevButton,
                                 &config.NextButton,
                                 &config.PlayButton,
                                 &config.MainMenuButton,
                                 &config.EasyButton,
                                 &config.MediumButton,
                                 &config.HardButton,
                                 &config.LargePreviewImage,
                                 &config.StoryTextImage,
                                 &config.ThumbnailImage1,
                                 &config.ThumbnailImage2,
                                 &config.ThumbnailImage3,
                                 &config.Medal1,
                                 &config.Medal2,
                                 &config.Medal3,
                                 &config.TitleText,
                                 &config.DescriptionText,
                                 &config.BestTimeText,
                                 &config.MedalDescriptionText,
                                 &config.LegendBox};
    // Every rectangle must have positive width and height and fit within 800 by 600.
    for (const LayoutRect* r : rects) {
        EXPECT_LT(r->left, r->right);
        EXPECT_LT(r->top, r->bottom);
        EXPECT_LE(r->right, 800);
        EXPECT_LE(r->bottom, 600);
    }
    EXPECT_GT(config.ZoomSensitivity, 0);
    EXPECT_GT(config.StartZoom, 0);
    EXPECT_LT(config.StartZoom, 1);
    EXPECT_LT(config.EndPointFar.z, config.EndPointNear.z);  // far is further behind the player
    // Keeping the player in view: walls come back a moment after they stop standing between, and
    // an ordinary jump leaves the camera where it is.
    EXPECT_GT(config.FadeHold, 0);
    const ConfigReader player("../data/config/playerconfig.txt");
    EXPECT_GE(config.LiftHeight, player.getFloat("Height_of_jump"));
}

}  // namespace
