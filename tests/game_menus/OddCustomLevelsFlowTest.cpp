// The real application: the Custom Maps page over a folder that holds, beside a good level, what a
// designer's folder may hold: pictures that cannot be shown, FIFOs, a link loop, a folder named like
// a level and levels whose names hold blanks and letters beyond ASCII.
#include "game/app/Entry.h"
#include "game/level/Level.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/PlayState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace menudriver;

namespace {

TEST(MenuFlow, TheCustomPageOpensAndPlaysAGoodLevelBesideOddOnes) {
    AppSandbox sandbox("odd_custom_levels");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    const std::string folder = "../UserCreated/";
    // The lines go before the level's own, so a name given here is the one read (of a key named
    // twice, the first counts).
    auto level = [&](const std::string& name, const std::string& lines) {
        std::string text = walkToPortalLevel();
        text.insert(0, lines);
        std::ofstream(folder + name, std::ios::binary) << text;
    };
    level("good.klf", "");
    level("empty.klf", "image: \r\n");  // what the editor saves once the picture is cleared
    // With a name that is partly no UTF-8 (a file saved in another encoding) and a description
    // with a character beyond the font's.
    level("dot.klf",
          "image: .\r\nlevelName: Caf\xe9 \xff\xfe \xc3\xa9 \xc3\r\n"
          "levelDescription: 0\r\nSmile \xf0\x9f\x98\x80 \xed\xa0\x80\r\n");
    level("fifopic.klf", "image: pipe.png\r\n");
    ASSERT_EQ(mkfifo((folder + "pipe.png").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((folder + "fifo.klf").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop.klf", (folder + "loop.klf").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "folder.klf").c_str(), 0755), 0);
    // Names with blanks and beyond ASCII are listed; the one played has both.
    const std::string played = "niveau \xc3\xa9t\xc3\xa9.klf";
    level("my level.klf", "");
    level(played, "");
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app(nullptr);  // the game's own first screen
    app.frameLimit = 600;
    auto current = [&] { return app.getCurrentState(); };
    MainMenuState* menu = nullptr;
    std::unique_ptr<korvtest::LogCapture> log;
    std::vector<std::string> logged;
    std::vector<MapInfo> listed;
    int good = -1;
    int visited = 0;
    app.steps = {
        [&] { return (menu = dynamic_cast<MainMenuState*>(current())) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            log = std::make_unique<korvtest::LogCapture>();
            pointAt(app, 180, 260);  // Custom Maps
            click(app);
            return true;
        },
        [&] { return menu->getPage() == MainMenuState::CustomMapPage; },
        [&] {
            listed = menu->getCustomMaps();
            for (size_t i = 0; i < listed.size(); ++i)
                if (listed[i].path == folder + played)
                    good = static_cast<int>(i);
            app.screenshot("menus-odd-custom-levels.png");
            return true;
        },
        // Every listed level shown once: back to the first, then forwards to the last.
        [&] {
            if (MenuSelection::customIndex == 0)
                return true;
            pointAt(app, 100, 545);  // Previous
            click(app);
            return false;
        },
        [&] {
            ++visited;
            if (MenuSelection::customIndex + 1 >= static_cast<int>(listed.size()))
                return true;
            pointAt(app, 700, 545);  // Next
            click(app);
            return false;
        },
        [&] {
            if (good < 0 || MenuSelection::customIndex == good)
                return true;
            pointAt(app, 100, 545);
            click(app);
            return false;
        },
        [&] {
            listed = menu->getCustomMaps();  // every level has been shown: its picture is made
            pointAt(app, 545, 545);          // Play
            click(app);
            return true;
        },
        [&] {
            auto* play = dynamic_cast<PlayState*>(current());
            if (play && play->getLevelCard())
                click(app);  // the level card goes
            return play && play->getStepsRun() > 5;
        },
        [&] {
            logged = log->lines;
            log.reset();  // before Ogre's log goes with the application
            return true;
        },
    };
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(Level::instance()->levelPath, folder + played);
    // The six readable levels are listed, each showing the empty picture; the rest are left out.
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(visited, 6);
    for (const std::string name : {"good.klf", "my level.klf"})
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const MapInfo& map) {
            return map.path == folder + name;
        })) << name;
    for (const MapInfo& map : listed) {
        EXPECT_EQ(map.material, "EmptyMaterial") << map.path;
        if (map.path == folder + "dot.klf") {
            EXPECT_EQ(map.displayName.substr(map.displayName.find(". ")),
                      ". Caf\xc3\xa9 \xc3\xbf\xc3\xbe \xc3\xa9 \xc3\x83");
            EXPECT_EQ(map.description, "Smile \xf0\x9f\x98\x80 \xc3\xad\xc2\xa0\xc2\x80\n");
        }
    }
    // Each one left out, and each picture not shown, is told in Ogre's log.
    for (const std::string note :
         {"fifo.klf\" is no regular file", "loop.klf\" Too many levels of symbolic links",
          "folder.klf\" is a folder", "Level picture \"../UserCreated/.\" cannot be shown: is a folder",
          "Level picture \"../UserCreated/pipe.png\" cannot be shown: is no regular file"}) {
        bool found = false;
        for (const std::string& line : logged)
            found = found || line.find(note) != std::string::npos;
        EXPECT_TRUE(found) << note;
    }
}

}  // namespace
