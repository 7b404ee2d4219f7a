// The real application from a finished campaign level, through the score screen, to the next one.
#include "game/app/Entry.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/Player.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreSceneNode.h>
#include <gtest/gtest.h>

using namespace menudriver;

namespace {

// Moves the player onto a point of the level, standing.
void placePlayer(float x, float z) {
    Level::instance()->getPlayer()->getNode()->setPosition(x, 0, z);
}

TEST(MenuFlow, AFinishedCampaignLevelGoesOnToTheNextOneFromTheScoreScreen) {
    AppSandbox sandbox("continue_flow");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 1024, 768);
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app([] {
        Level* level = Level::instance();
        level->setDifficulty(1);
        level->load("../data/levels/Campaign/level1.klf", true);
        return new PlayState();
    });
    auto current = [&] { return app.getCurrentState(); };
    PlayState* first = nullptr;
    PlayState* next = nullptr;
    size_t pickup = 0;
    int stepsOnArrival = -1;

    app.steps = {
        [&] { return (first = dynamic_cast<PlayState*>(current())) != nullptr && first->getStepsRun() > 5; },
        // Walks the player over every corn of the level, then into the open portal.
        [&] {
            const std::vector<Pickup*> pickups = Level::instance()->getPickups();
            while (pickup < pickups.size() &&
                   (pickups[pickup]->isTutorial() || pickups[pickup]->isCollected()))
                ++pickup;
            if (pickup < pickups.size()) {
                placePlayer(pickups[pickup]->getX(), pickups[pickup]->getZ());
                return false;
            }
            return Level::instance()->getPlayer()->isPortalOpened();
        },
        [&] {
            for (Tile* tile : Level::instance()->getTiles())
                if (tile->isGate())
                    placePlayer(tile->getX(), tile->getZ());
            return true;
        },
        [&] { return dynamic_cast<LevelScoreState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            app.screenshot("menus-score-continue.png");
            pointAt(app, 725, 550);  // Continue
            click(app);
            return true;
        },
        [&] {
            next = dynamic_cast<PlayState*>(current());
            if (!next)
                return false;
            // The first frame of the new level: the time its loading took is nobody's play time,
            // so nothing is stepped before the level is first drawn.
            stepsOnArrival = next->getStepsRun();
            return true;
        },
        [&] { return next->getStepsRun() > 5; },
        [&] {
            app.screenshot("menus-next-level.png");
            return true;
        },
    };
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(Level::instance()->levelPath, "../data/levels/Campaign/level2.klf");
    EXPECT_EQ(stepsOnArrival, 0);
    EXPECT_TRUE(next->isPlaying());
}

}  // namespace
