// The real program, started as a player might: from the root folder, by its absolute path. It finds
// its start-up files and data beside its own executable, shows the settings dialog, and after Accept
// reaches its main menu; closing the window then ends it cleanly.
#include "AppSandbox.h"

#include "tests/support/OgreTestHarness.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

TEST(StartAnywhere, StartedFromTheRootFolderByItsAbsolutePathTheGameReachesItsMenu) {
    AppSandbox sandbox("anywhere");
    const std::string executable = sandbox.binDir() + "/korvanth";
    {
        std::ifstream in(std::string(KORV_BINARY_DIR) + "/bin/korvanth", std::ios::binary);
        std::ofstream out(executable.c_str(), std::ios::binary);
        out << in.rdbuf();
    }
    ASSERT_EQ(chmod(executable.c_str(), 0755), 0);
    const std::string output = sandbox.binDir() + "/output.txt";
    // The player's files go to the player's folders, here a home of the test's own.
    const std::string home = sandbox.binDir() + "/../home";
    const std::string ogreLog = home + "/.local/state/korvanth/Ogre.log";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/.config/korvanth'").c_str()), 0);
    korvtest::writePreparedOgreConfig(home + "/.config/korvanth/ogre.cfg");
    const std::vector<unsigned long> before = windowsNamed("^OGRE Render Window$");

    StartedProgram game({executable}, "/", {{"HOME", home}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""},
                                                     {"ALSOFT_DRIVERS", "null"}}, output);
    std::vector<unsigned long> dialogs;
    ASSERT_TRUE(waitUntil([&] { return !(dialogs = windowsNamed("^Rendering Settings$")).empty() || !game.running(); }, 120))
        << game.output();
    ASSERT_TRUE(game.running()) << game.output();
    // Accept, at its place in the dialog (Return does nothing there).
    std::system(("xdotool mousemove --window " + std::to_string(dialogs.front()) + " 433 353 click 1").c_str());

    // The main menu draws its background picture: the data was found from the root folder.
    EXPECT_TRUE(waitUntil([&] {
        return readWholeFile(ogreLog).find("Texture 'sky_evening_fr.png'") != std::string::npos || !game.running();
    }, 180)) << game.output();
    ASSERT_TRUE(game.running()) << game.output();
    EXPECT_EQ(game.output().find("An exception has occured!"), std::string::npos) << game.output();

    unsigned long window = 0;
    for (unsigned long id : windowsNamed("^OGRE Render Window$"))
        if (std::find(before.begin(), before.end(), id) == before.end())
            window = id;
    ASSERT_NE(window, 0u);
    sendCloseRequest(window);
    EXPECT_TRUE(waitUntil([&] { return !game.running(); }, 60));
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_EQ(game.output().find("not closed"), std::string::npos) << game.output();
}

}  // namespace
