// The real application on a campaign level of its command line: Escape, then the pause screen's
// Main Menu, ends the game; there is no menu to go back to.
#include "game/app/Entry.h"
#include "game/screens/DirectPlay.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/PauseState.h"
#include "game/screens/PlayState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

using namespace menudriver;

namespace {

TEST(DirectPlay, MainMenuOnThePauseScreenEndsAGameStartedOnALevel) {
    AppSandbox sandbox("direct_play_pause");
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });
    DirectPlay::choose("../data/levels/Campaign/level1.klf", DirectPlay::difficultyNamed("medium"));

    ScriptedApp app(nullptr);
    PlayState* play = nullptr;
    bool menuSeen = false;
    app.steps = {
        [&] { return (play = dynamic_cast<PlayState*>(app.getCurrentState())) != nullptr; },
        [&] {
            click(app);  // the card goes
            return true;
        },
        [&] { return play->getStepsRun() > 5; },
        [&] {
            press(app, OIS::KC_ESCAPE);
            return true;
        },
        [&] { return dynamic_cast<PauseState*>(app.getCurrentState()) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            pointAt(app, 90, 163, PauseState::PanelWidth, PauseState::PanelHeight);  // Main Menu
            click(app);
            return true;
        },
        [&] {
            menuSeen = menuSeen || dynamic_cast<MainMenuState*>(app.getCurrentState()) != nullptr;
            return false;  // the game ends by itself
        },
    };
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    EXPECT_EQ(app.stepsDone, app.steps.size() - 1) << "the script stopped at step " << app.stepsDone;
    EXPECT_LT(app.frames, app.frameLimit) << "the game went on after Main Menu";
    EXPECT_FALSE(menuSeen);
}

}  // namespace
