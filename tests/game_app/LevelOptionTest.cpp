// The built game started on a level (korvanth --level FILE --difficulty ...), as the editor and a
// player start it: a campaign level and a custom one open on their play screen with the level's
// card, with no menu; a level that cannot be read is said in the game's box before anything else,
// with exit status 1. And the editor's File > Play Level (F5): the game plays the level being
// edited through a copy in the player's level folder, which goes when the game ends.
#include "AppSandbox.h"
#include "RealGame.h"

#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace realgame;
namespace fs = boost::filesystem;

namespace {

class LevelOption : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        sandbox = std::make_unique<AppSandbox>("level_option");
        // The player's folders, a home of the test's own, with Ogre's settings prepared.
        home = fs::canonical(sandbox->binDir() + "/..").string() + "/home";
        fs::create_directories(home + "/config/korvanth");
        fs::create_directories(home + "/data/korvanth/UserCreated");
        korvtest::writePreparedOgreConfig(home + "/config/korvanth/ogre.cfg");
        environment = {{"ALSOFT_DRIVERS", "null"},
                       {"HOME", home},
                       {"XDG_CONFIG_HOME", home + "/config"},
                       {"XDG_DATA_HOME", home + "/data"},
                       {"XDG_STATE_HOME", home + "/state"}};
        output = sandbox->binDir() + "/output.txt";
        ogreLog = home + "/state/korvanth/Ogre.log";
    }

    // The game's log says which level it plays, on which difficulty, under which card.
    bool logSays(const std::string& line, StartedProgram& program) {
        // The game's box would wait for a click: no need to wait for the log then.
        waitUntil(
            [&] {
                return readWholeFile(ogreLog).find(line) != std::string::npos || !program.running() ||
                       !windowsNamed("^An exception has occured!$").empty();
            },
            180);
        const bool said = readWholeFile(ogreLog).find(line) != std::string::npos && program.running();
        if (!said)
            std::cerr << "the game's log never said: " << line << "\n" << readWholeFile(ogreLog);
        return said;
    }

    // The game's window that was not there before.
    static unsigned long newGameWindow(const std::vector<unsigned long>& before) {
        for (unsigned long id : windowsNamed("^OGRE Render Window$"))
            if (std::find(before.begin(), before.end(), id) == before.end())
                return id;
        return 0;
    }

    std::unique_ptr<AppSandbox> sandbox;
    std::string home, output, ogreLog;
    std::map<std::string, std::string> environment;
};

TEST_F(LevelOption, ACampaignLevelAndACustomOneOpenOnTheirPlayScreen) {
    const std::string custom = home + "/data/korvanth/UserCreated/meadow.klf";
    std::ofstream(custom, std::ios::binary)
        << "levelName: Meadow Run\r\nmedalTime: 60\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\n"
           "rain: 0\r\nstartingAmmoEasy: 3\r\nblocks:\r\n0 1 0 0\r\n0 1 1 4\r\n0 1 2 1\r\n";
    const std::string campaign =
        fs::canonical(std::string(KORV_BINARY_DIR) + "/data/levels/Campaign").string();
    struct Case {
        std::string level, difficulty, expected;
    };
    const std::vector<Case> cases = {
        {campaign + "/level2.klf", "hard",
         "Playing \"" + campaign + "/level2.klf\" on hard, its card named \"Birds and Platforms\""},
        {custom, "", "Playing \"" + custom + "\" on easy, its card named \"Meadow Run\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<std::string> argv{executable(), "--level", c.level};
        if (!c.difficulty.empty())
            argv.insert(argv.end(), {"--difficulty", c.difficulty});
        const std::vector<unsigned long> before = windowsNamed("^OGRE Render Window$");
        StartedProgram game(argv, "/", environment, output);
        ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);
        ASSERT_TRUE(logSays(c.expected, game)) << readWholeFile(output);
        const unsigned long window = newGameWindow(before);
        ASSERT_NE(window, 0u);
        sendCloseRequest(window);
        EXPECT_TRUE(waitUntil([&] { return !game.running(); }, 60));
        EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
        fs::remove(ogreLog);
    }
}

TEST_F(LevelOption, ALevelTheGameCannotReadIsSaidInItsBoxWithExitStatusOne) {
    const std::string missing = home + "/data/korvanth/UserCreated/gone.klf";
    StartedProgram game({executable(), "--level", missing}, "/", environment, output);
    const std::vector<unsigned long> boxes = windowsOnceShown("^An exception has occured!$", game, 120);
    ASSERT_FALSE(boxes.empty()) << readWholeFile(output);
    EXPECT_TRUE(windowsNamed("^Rendering Settings$").empty()) << "the settings came before the message";
    // No window manager: the keys go to the window under the pointer.
    std::system(
        ("xdotool mousemove --window " + std::to_string(boxes.front()) + " 10 10 key Return").c_str());
    ASSERT_TRUE(waitUntil([&] { return !game.running(); }, 60));
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_NE(readWholeFile(output).find("\"" + missing + "\""), std::string::npos) << readWholeFile(output);
}

// A level opened in the editor and changed: F5 starts the game on a copy of it in the player's level
// folder, under its card; closing the game takes the copy away, and the editor stays.
TEST_F(LevelOption, TheEditorsPlayLevelStartsTheGameOnTheLevelItEdits) {
    const std::string level = home + "/meadow.klf";
    std::ofstream(level, std::ios::binary) << "levelName: Meadow Run\r\nmedalTime: 60\r\n\r\nblocks:\r\n"
                                              "0 1 0 0 \r\n0 1 1 4 \r\n0 1 2 1 \r\n";
    StartedProgram editor({std::string(KORV_BINARY_DIR) + "/bin/korvanth-editor", level}, "/", environment,
                          sandbox->binDir() + "/editor-output.txt");
    std::vector<unsigned long> windows;
    ASSERT_TRUE(waitUntil(
        [&] { return !(windows = windowsNamed("^meadow.klf - Ostrelle Level Editor$")).empty(); }, 120));
    const std::vector<unsigned long> before = windowsNamed("^OGRE Render Window$");
    // A tile placed (the level is unsaved now), then F5, with the pointer over the level view.
    const std::string window = std::to_string(windows.front());
    std::system(
        ("xdotool windowraise " + window + " mousemove --window " + window + " 180 100 click 1").c_str());
    ASSERT_TRUE(
        waitUntil([&] { return !windowsNamed("^\\*meadow.klf - Ostrelle Level Editor$").empty(); }, 120));
    std::system("xdotool key F5");

    ASSERT_TRUE(acceptSettings(editor)) << readWholeFile(sandbox->binDir() + "/editor-output.txt");
    const std::string folder = home + "/data/korvanth/UserCreated";
    ASSERT_TRUE(logSays("\" on easy, its card named \"Meadow Run\"", editor));
    std::string copy;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        copy = entry.path().string();
    EXPECT_NE(readWholeFile(ogreLog).find("Playing \"" + copy + "\""), std::string::npos) << copy;
    EXPECT_EQ(copy.substr(copy.size() - std::string(".klf.play~").size()), ".klf.play~");
    EXPECT_NE(readWholeFile(copy).find("\n0 3 1 4 \r\n"), std::string::npos) << "the copy lacks the new tile";

    const unsigned long game = newGameWindow(before);
    ASSERT_NE(game, 0u);
    sendCloseRequest(game);
    EXPECT_TRUE(waitUntil([&] { return !fs::exists(copy); }, 60)) << "the copy stayed after the game";
    EXPECT_TRUE(editor.running());
    EXPECT_FALSE(windowsNamed("^\\*meadow.klf - Ostrelle Level Editor$").empty());
}

}  // namespace
