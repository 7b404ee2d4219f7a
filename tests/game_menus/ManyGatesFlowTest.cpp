// The real application: a level with 21 gates played to its exit portal through the play screen.
#include "game/app/Entry.h"
#include "game/level/Level.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace menudriver;

namespace {

// Every gate names a particle system of its own, and the flight into the portal names its flash:
// with 21 gates made in the run the two once met on one name and the game ended at the portal.
TEST(MenuFlow, ALevelWithTwentyOneGatesIsFinishedThroughThePlayScreen) {
    AppSandbox sandbox("many_gates");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    // The player starts facing the last gate of the level: the other 20 stand further on, past a gap.
    std::ostringstream gates;
    for (int row = 4; row < 24; ++row)
        gates << "0 1 " << row << " 1\r\n";
    std::ofstream("../UserCreated/gates.klf", std::ios::binary) << walkToPortalLevel(gates.str());
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app([] {
        Level* level = Level::instance();
        level->setDifficulty(1);
        level->load("../UserCreated/gates.klf", false);
        return new PlayState();
    });
    auto current = [&] { return app.getCurrentState(); };
    PlayState* play = nullptr;
    int gateCount = 0;
    app.steps = {
        [&] { return (play = dynamic_cast<PlayState*>(current())) != nullptr && play->getStepsRun() > 5; },
        [&] {
            for (Tile* tile : Level::instance()->getTiles())
                gateCount += tile->isGate() ? 1 : 0;
            app.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 0));  // held until the portal
            return true;
        },
        [&] { return play->isEnding(); },
        [&] { return dynamic_cast<LevelScoreState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            app.screenshot("menus-many-gates-score.png");
            return true;
        },
    };
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(gateCount, 21);
}

}  // namespace
