// The real program, started as a player might: from the root folder, by its absolute path. It finds
// its start-up files and data beside its own executable, shows the settings dialog, and after Accept
// reaches its main menu; closing the window then ends it cleanly.
#include "AppSandbox.h"
#include "RealGame.h"

#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace realgame;

namespace {

TEST(StartAnywhere, StartedFromTheRootFolderByItsAbsolutePathTheGameReachesItsMenu) {
    AppSandbox sandbox("anywhere");
    const std::string executable = sandbox.binDir() + "/korvanth";
    copyFile(realgame::executable(), executable);
    ASSERT_EQ(chmod(executable.c_str(), 0755), 0);
    const std::string output = sandbox.binDir() + "/output.txt";
    // The player's files go to the player's folders, here a home of the test's own.
    const std::string home = sandbox.binDir() + "/../home";
    const std::string ogreLog = home + "/.local/state/korvanth/Ogre.log";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/.config/korvanth'").c_str()), 0);
    korvtest::writePreparedOgreConfig(home + "/.config/korvanth/ogre.cfg");
    const std::vector<unsigned long> before = windowsNamed("^OGRE Render Window$");

    StartedProgram game({executable}, "/",
                        {{"ALSOFT_DRIVERS", "null"},
                         {"HOME", home},
                         {"XDG_CONFIG_HOME", ""},
                         {"XDG_DATA_HOME", ""},
                         {"XDG_STATE_HOME", ""}},
                        output);
    ASSERT_GT(game.id(), 0);
    ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);

    // The main menu draws its background picture: the data was found from the root folder.
    EXPECT_TRUE(waitUntil(
        [&] {
            return readWholeFile(ogreLog).find("Texture 'sky_evening_fr.png'") != std::string::npos ||
                   !game.running();
        },
        180))
        << readWholeFile(output);
    ASSERT_TRUE(game.running()) << readWholeFile(output);
    EXPECT_EQ(readWholeFile(output).find("An exception has occured!"), std::string::npos)
        << readWholeFile(output);

    unsigned long window = 0;
    for (unsigned long id : windowsNamed("^OGRE Render Window$"))
        if (std::find(before.begin(), before.end(), id) == before.end())
            window = id;
    ASSERT_NE(window, 0u);
    sendCloseRequest(window);
    EXPECT_TRUE(waitUntil([&] { return !game.running(); }, 60));
    EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
    EXPECT_EQ(readWholeFile(output).find("not closed"), std::string::npos) << readWholeFile(output);
}

}  // namespace
