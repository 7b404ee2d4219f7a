// The real application on a level of its command line (korvanth --level FILE --difficulty ...): the
// level starts under its card, with no menu before it, on the difficulty given; reaching its portal
// ends the game, with no score screen and the profile as it was.
#include "game/app/Entry.h"
#include "game/level/Level.h"
#include "game/screens/DirectPlay.h"
#include "game/screens/LevelCard.h"
#include "game/screens/PlayState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace menudriver;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DirectPlay, ALevelOfTheCommandLineStartsUnderItsCardAndReachingItsPortalEndsTheGame) {
    AppSandbox sandbox("direct_play");
    const std::string profile = separateProfiles(sandbox.binDir());
    const std::string profileBefore = bytesOf(profile);
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    std::ofstream("../UserCreated/walk.klf", std::ios::binary) << walkToPortalLevel();
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });
    DirectPlay::choose("../UserCreated/walk.klf", DirectPlay::difficultyNamed("hard"));

    ScriptedApp app(nullptr);  // the game's own first screen
    PlayState* play = nullptr;
    std::string cardTitle;
    bool ending = false;
    app.steps = {
        [&] { return (play = dynamic_cast<PlayState*>(app.getCurrentState())) != nullptr; },
        [&] {
            cardTitle = play->getLevelCard() ? play->getLevelCard()->getTitle() : "";
            click(app);  // the card goes
            return true;
        },
        [&] { return play->getStepsRun() > 5; },
        [&] {
            app.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_W, 0));  // held until the portal
            return true;
        },
        [&] {
            ending = ending || play->isEnding();
            return false;  // the game ends by itself once the camera is in the portal
        },
    };
    app.frameLimit = 3000;
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    EXPECT_EQ(app.stepsDone, app.steps.size() - 1) << "the script stopped at step " << app.stepsDone;
    EXPECT_LT(app.frames, app.frameLimit) << "the game went on after the level's end";
    EXPECT_EQ(cardTitle, "Walk");
    EXPECT_EQ(Level::instance()->getDifficulty(), 3);
    EXPECT_TRUE(ending);
    EXPECT_TRUE(play->isLevelFinished());
    EXPECT_EQ(bytesOf(profile), profileBefore);
}

}  // namespace
