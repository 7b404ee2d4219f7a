// The real application: one level restarted 20 times from the pause screen, then played to its
// exit portal.
#include "game/app/Entry.h"
#include "game/level/Level.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/PauseState.h"
#include "game/screens/PlayState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace menudriver;

namespace {

// Each restart builds the gate anew and with it a new name for its particle system: after 20
// restarts that name once met the name of the portal flight's flash.
TEST(MenuFlow, TwentyRestartsFromThePauseScreenThenThePortalReachTheScoreScreen) {
    AppSandbox sandbox("restarts");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    std::ofstream("../UserCreated/walk.klf", std::ios::binary) << walkToPortalLevel();
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app([] {
        Level* level = Level::instance();
        level->setDifficulty(1);
        level->load("../UserCreated/walk.klf", false);
        return new PlayState();
    });
    app.frameLimit = 3000;
    auto current = [&] { return app.getCurrentState(); };
    PlayState* play = nullptr;
    int restarts = 0;
    // A restarted level is a new play screen, which may take the deleted one's memory: the restart
    // step forgets the old one, so any play screen that has run is the new one.
    const ScriptedApp::Step playing = [&] {
        auto* now = dynamic_cast<PlayState*>(current());
        if (!now || play || now->getStepsRun() < 2)
            return false;
        play = now;
        return true;
    };
    const ScriptedApp::Step pause = [&] {
        press(app, OIS::KC_ESCAPE);
        return true;
    };
    const ScriptedApp::Step paused = [&] { return dynamic_cast<PauseState*>(current()) != nullptr; };
    const ScriptedApp::Step restart = [&] {
        auto* pauseScreen = static_cast<PauseState*>(current());
        pointAt(app, 90, 113, PauseState::PanelWidth, PauseState::PanelHeight);
        click(app);
        // Restart lets go of the paused screen (Resume would go back to it).
        if (pauseScreen->getPausedScreen() == nullptr && pauseScreen->hasNextState())
            ++restarts;
        play = nullptr;
        return true;
    };
    app.steps = {playing};
    for (int i = 0; i < 20; ++i)
        app.steps.insert(app.steps.end(), {pause, paused, restart, playing});
    app.steps.insert(app.steps.end(),
                     {
                         [&] {
                             app.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 0));  // held until the portal
                             return true;
                         },
                         [&] { return dynamic_cast<LevelScoreState*>(current()) != nullptr; },
                         ScriptedApp::waitFrames(3),
                     });
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(restarts, 20);
}

}  // namespace
