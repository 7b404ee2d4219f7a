// The real application from a finished campaign level, through the score screen, to the next one.
#include "game/app/Entry.h"
#include "game/core/profile/MapList.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/Player.h"
#include "game/screens/LevelCard.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

using namespace menudriver;

namespace {

// Moves the player onto a point of the level, standing.
void placePlayer(float x, float z) {
    // Only X and Z matter for reaching pickups and gates; Y is 0, at ground level.
    Level::instance()->getPlayer()->getNode()->setPosition(x, 0, z);
}

TEST(MenuFlow, AFinishedCampaignLevelGoesOnToTheNextOneFromTheScoreScreen) {
    AppSandbox sandbox("continue_flow");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 1024, 768);
    std::vector<std::string> reported;
    // Any error-box text is collected here instead of blocking the run, and the test fails on it
    // after the run.
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    // The game starts straight in the first campaign level, loaded as a campaign level at
    // difficulty 1.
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
    // -1 stays only if the new level is never reached.
    int stepsOnArrival = -1;
    std::string cardTitle;
    int stepsUnderCard = -1;
    std::vector<std::uint8_t> withCard, withoutCard;

    app.steps = {
        [&] { return (first = dynamic_cast<PlayState*>(current())) != nullptr && first->getStepsRun() > 5; },
        // Walks the player over every corn of the level, then into the open portal.
        [&] {
            // Each frame visits at most one pickup and then returns false, so the game steps and
            // collects it; pickup persists between frames so visited ones are skipped, and
            // tutorial pickups are never visited.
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
            // Each gate tile overrides the position set before it, so the player ends on the last
            // gate in the list.
            for (Tile* tile : Level::instance()->getTiles())
                if (tile->isGate())
                    placePlayer(tile->getX(), tile->getZ());
            return true;
        },
        [&] { return dynamic_cast<LevelScoreState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            app.screenshot("menus-score-continue.png");
            // Continue sits at (725, 550) of the 1024 x 768 window.
            pointAt(app, 725, 550);  // Continue
            click(app);
            return true;
        },
        [&] {
            // Frames go by until the state becomes the new level's PlayState.
            next = dynamic_cast<PlayState*>(current());
            if (!next)
                return false;
            // The first frame of the new level: the time its loading took is nobody's play time,
            // so nothing is stepped before the level is first drawn.
            stepsOnArrival = next->getStepsRun();
            return true;
        },
        ScriptedApp::waitFrames(3),
        [&] {
            // The level's card stands over the waiting level until the player clicks.
            cardTitle = next->getLevelCard() ? next->getLevelCard()->getTitle() : "";
            // The steps run so far under the card should still be zero, because the level is held
            // until the click.
            stepsUnderCard = next->getStepsRun();
            withCard = app.pixels();
            app.screenshot("menus-level-card.png");
            // The click takes the card away, and play begins.
            click(app);
            return true;
        },
        ScriptedApp::waitFrames(2),
        [&] {
            withoutCard = app.pixels();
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
    MapInfo shown;
    std::ifstream header(Level::instance()->levelPath);
    // The next level's own header gives the name that the card should have shown.
    MapList::scanHeader(header, shown, "", 1);
    EXPECT_FALSE(shown.levelName.empty());
    EXPECT_EQ(cardTitle, shown.levelName) << "the card of the level reached";
    EXPECT_EQ(stepsUnderCard, 0) << "the level waits while its card is read";
    // The picture: the card's stone face, with dark lettering on it, fills the middle of the window
    // until the click, and then the level shows there.
    ASSERT_EQ(withCard.size(), 1024u * 768 * 4);
    ASSERT_EQ(withoutCard.size(), withCard.size());
    // The card is centred: left = (1024 - Width) / 2, and top is worked out the same way with 768.
    const int left = (1024 - LevelCard::Width) / 2, top = (768 - LevelCard::Height) / 2;
    int stone = 0, titleInk = 0, textInk = 0, changed = 0, all = 0;
    // The 4-pixel inset keeps the card's edge out of the counts.
    for (int y = top + 4; y < top + LevelCard::Height - 4; ++y)
        for (int x = left + 4; x < left + LevelCard::Width - 4; ++x, ++all) {
            // Row-major RGBA: the pixel at x = 10, y = 2 starts at (2 * 1024 + 10) * 4 = 8232.
            const std::uint8_t* a = &withCard[(static_cast<size_t>(y) * 1024 + x) * 4];
            const std::uint8_t* b = &withoutCard[(static_cast<size_t>(y) * 1024 + x) * 4];
            // Stone means a warm colour: red above 120 and more than 25 above blue, with green
            // above blue.
            stone += a[0] > 120 && a[0] > a[2] + 25 && a[1] > a[2];
            // Ink means dark: the three channels sum to less than 200.
            const bool ink = a[0] + a[1] + a[2] < 200;
            // Ink above TextTop belongs to the title, and ink from TextTop down belongs to the
            // description.
            titleInk += ink && y < top + LevelCard::TextTop;
            textInk += ink && y >= top + LevelCard::TextTop;
            // A pixel counts as changed when its channel differences sum to more than 40.
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
        }
    EXPECT_GT(stone, all / 2) << "the card's face";
    EXPECT_GT(titleInk, 150) << "its name, at the top";
    EXPECT_GT(textInk, 300) << "its description, below";
    EXPECT_GT(changed, all / 2) << "the card goes with the click";
}

}  // namespace
