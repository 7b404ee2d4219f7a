// Every campaign level is played from its start save point into the exit portal by a scripted
// route: the real level file through Level::load, the real play screen with its player, tiles,
// creatures and triggers, all on the game clock in frames of 40 ms. The routes are data beside this
// test (tests/game_player/routes/<level>.route; the commands are described in Route.h).
//
// A route is played on hard, the difficulty with the least energy: it must use every unit of it.
// Its time sets the level's medal: the medal time lies just above the route's time.
// KORV_ROUTE_TRACE=1 prints the player's position, energy and platform sides every frame, which is
// how a route is fitted to its level.
#include "game/camera/FollowCamera.h"
#include "game/core/ConfigReader.h"
#include "game/creatures/Creature.h"
#include "game/hud/EnergyDisplay.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/Player.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/game_player/Route.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

const long FrameMs = 40;
// A sign's text must be on screen long enough to be read before what it warns of.
const double ReadingSeconds = 1.5;
// A fall costs at most this much of the way: the route touches a save point at least this often;
// on the first level, where a newcomer falls most, twice as often.
const double SecondsBetweenSaves = 20;
const double SecondsBetweenSavesOnTheFirstLevel = 10;

class PlayedLevel : public LevelFixture {
protected:
    void TearDown() override {
        // The score screen the finished level made is the application's to enter; here it is never entered.
        if (screen && screen->hasNextState())
            delete screen->getNextState();
        screen.reset();  // deletes the player and with it every overlay
        LevelFixture::TearDown();
    }

    std::unique_ptr<PlayState> screen;
};

class CampaignRoute : public PlayedLevel, public ::testing::WithParamInterface<std::string> {};

TEST_P(CampaignRoute, TheScriptedRouteFinishesTheLevelOnHardWithinItsMedalTime) {
    const std::string name = GetParam();
    const Route route = campaignRoute(name);
    screen = playCampaignLevel(name);
    Player* player = level->getPlayer();
    RouteRun run(*screen, route, std::getenv("KORV_ROUTE_TRACE") != nullptr);
    // The portal flight takes the camera a moment once the player has stepped in.
    run.playOut([] { return FrameMs; }, 5, true);

    EXPECT_TRUE(screen->isLevelFinished())
        << "ended at x=" << player->getX() << " z=" << player->getZ() << (player->isDead() ? ", dead" : "");
    EXPECT_EQ(run.deadFrames(), 0) << "the route never falls";
    EXPECT_EQ(player->getEnergyDisplay()->getCount(), 0) << "hard leaves no spare bird";
    const float time = TimerDisplay::instance()->elapsed;
    std::cout << name << ": finished in " << time << " s, medal time " << level->getMedalTime() << " s\n";
    EXPECT_LT(time, level->getMedalTime()) << "the route earns the time medal";
    EXPECT_LE(level->getMedalTime(), time * 1.3f + 3) << "the medal is only just within reach";

    const bool first = name == campaignLevels().front();
    EXPECT_LE(run.longestStretchSinceSave(), first ? SecondsBetweenSavesOnTheFirstLevel : SecondsBetweenSaves)
        << "a fall here loses too much: the route passes too long without a save point";

    const std::vector<double> reading = run.signReadingTimes();
    for (size_t i = 0; i < reading.size(); ++i)
        EXPECT_GE(reading[i], ReadingSeconds)
            << "sign " << i + 1 << " on the route is passed too quickly to read";
}

// The route as a newcomer plays it: W let go `afterMs` into each jump, in fright, and pressed
// again as the jump ends (`jumpMs` after it starts) to run on.
Route lettingGoOfWInEachJump(const Route& route, long afterMs, long jumpMs) {
    Route letGo = route;
    for (const RouteInput& input : route.inputs) {
        if (input.key != OIS::KC_SPACE || input.kind == RouteInput::Release)
            continue;
        RouteInput up{RouteInput::Release, OIS::KC_W, 0, input.timeMs + afterMs, "up W (in the air)"};
        RouteInput down{RouteInput::Press, OIS::KC_W, 0, input.timeMs + jumpMs, "down W (landing)"};
        letGo.inputs.push_back(up);
        letGo.inputs.push_back(down);
    }
    std::stable_sort(letGo.inputs.begin(), letGo.inputs.end(),
                     [](const RouteInput& a, const RouteInput& b) { return a.timeMs < b.timeMs; });
    return letGo;
}

// A cell with nothing to stand on lies under the straight way from one place to the other.
bool holeBetween(const Ogre::Vector3& from, const Ogre::Vector3& to) {
    const float length = from.distance(to);
    for (float along = 0; along <= length; along += 1) {
        const Ogre::Vector3 at = from + (to - from) * (along / length);
        Tile* tile = Level::instance()->getTileMap().at(static_cast<int>(std::lround(at.x / 16)),
                                                        static_cast<int>(std::lround(at.z / 16)));
        if (!tile || !tile->canStand())
            return true;
    }
    return false;
}

// Letting go of W over a gap, as a newcomer does, no longer drops the player into it: the jump
// carries it on at the speed it left the ground with.
TEST_F(PlayedLevel, OnTheFirstLevelWLetGoInEachJumpStillLandsBeyondTheGap) {
    const std::string name = campaignLevels().front();
    const Route route = campaignRoute(name);
    const ConfigReader config("../data/config/playerconfig.txt");
    const long jumpMs = std::lround(config.getFloat("Length_of_jump_in_seconds") * 1000);
    screen = playCampaignLevel(name);
    Player* player = level->getPlayer();
    RouteRun run(*screen, lettingGoOfWInEachJump(route, 300, jumpMs));

    const long jumps = std::count_if(route.inputs.begin(), route.inputs.end(), [](const RouteInput& input) {
        return input.key == OIS::KC_SPACE && input.kind != RouteInput::Release;
    });
    ASSERT_GT(jumps, 0) << "the route jumps its gaps";
    long landings = 0;
    Ogre::Vector3 takeOff;
    bool wasJumping = false;
    while (run.clockMs() < route.lengthMs + 5000 && !run.finished() && run.deadFrames() == 0) {
        const Ogre::Vector3 before = player->getNode()->getPosition();
        run.frame(FrameMs);
        if (player->isJumping() && !wasJumping)
            takeOff = before;
        if (!player->isJumping() && wasJumping) {
            // The frame that lands starts where the feet touch.
            ++landings;
            EXPECT_TRUE(holeBetween(takeOff, before))
                << "jump " << landings << " from x=" << takeOff.x << " z=" << takeOff.z
                << " to x=" << before.x << " z=" << before.z << " crossed no gap";
        }
        wasJumping = player->isJumping();
    }
    EXPECT_EQ(run.deadFrames(), 0) << run.firstFall();
    EXPECT_EQ(landings, jumps) << "every jump lands";
    EXPECT_TRUE(screen->isLevelFinished()) << "ended at x=" << player->getX() << " z=" << player->getZ();
}

// Level 2's last save point stands before the golden bird's island: a fall reaching for the bird
// beside the portal brings the player back to it, not to the start.
TEST_F(PlayedLevel, OnLevelTwoAFallReachingForTheGoldenBirdGoesBackToTheSavePointBeforeItsIsland) {
    const std::string name = "level2.klf";
    screen = playCampaignLevel(name);
    Player* player = level->getPlayer();
    RouteRun run(*screen, campaignRoute(name));
    // The island: rows 22 to 25, the golden bird on column 2, row 23.
    while (player->getZ() < 22 * 16 && run.clockMs() < 20000)
        run.frame(FrameMs);
    ASSERT_GE(player->getZ(), 22 * 16) << "the route reaches the island";
    Tile* save = player->getCurrentSavePoint();
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isStartSavePoint());
    EXPECT_EQ(std::lround(save->getZ() / 16), 19) << "the save point of row 19";

    // Off the island beside the bird, into the hole at column 2, row 22.
    player->getNode()->setPosition(2 * 16, 0, 22 * 16);
    for (int i = 0; i < 10 && !player->isDead(); ++i)
        screen->frameStarted(korvtest::frameEvent(FrameMs / 1000.0f));
    ASSERT_TRUE(player->isDead());
    for (int i = 0; i < 200 && player->isDead(); ++i)
        screen->frameStarted(korvtest::frameEvent(FrameMs / 1000.0f));
    ASSERT_FALSE(player->isDead()) << "back after the fall";
    EXPECT_EQ(player->getNode()->getPosition(), Ogre::Vector3(save->getX(), 0, save->getZ()));
}

// How a run of a route ended: where the player stepped into the portal, and what it had done.
struct RouteOutcome {
    bool reachedPortal = false;
    bool fell = false;
    Ogre::Vector3 end;
    std::string pickupsTaken;     // 1 for each of the level's pickups taken, in the level's order
    std::string creaturesKilled;  // 1 for each creature fallen off the level
    int demonsLeft = 0;
};

RouteOutcome playInFramesOf(const std::string& name, double frameMs) {
    const Route route = campaignRoute(name);
    std::unique_ptr<PlayState> screen = playCampaignLevel(name);
    RouteRun run(*screen, route);
    run.playOut([frameMs] { return frameMs; }, 5, false);
    RouteOutcome outcome;
    Level* level = Level::instance();
    outcome.reachedPortal = run.reachedPortal();
    outcome.fell = run.deadFrames() > 0;
    outcome.end = screen->getPlayer()->getNode()->getPosition();
    for (Pickup* pickup : level->getPickups())
        outcome.pickupsTaken += pickup->isCollected() ? '1' : '0';
    for (Creature* creature : level->getCreatures())
        outcome.creaturesKilled += creature->getY() < -20 ? '1' : '0';
    outcome.demonsLeft = screen->getPlayer()->getDemonsLeft();
    return outcome;
}

class SameGameAtAnyFrameRate : public LevelFixture {};

// Play advances in fixed steps: the route of a level with corn, a power-up and a demon to kill,
// played in frames of 1/15 s (a slow machine) and of 1/144 s (a fast one), takes the same things,
// kills the same creatures and ends at the same place in the portal.
TEST_F(SameGameAtAnyFrameRate, ARouteEndsAtTheSamePlaceWithTheSameThingsDoneAtFifteenAndAt144FramesASecond) {
    const std::string name = "level12.klf";
    const RouteOutcome slow = playInFramesOf(name, 1000.0 / 15);
    const RouteOutcome fast = playInFramesOf(name, 1000.0 / 144);
    for (const RouteOutcome* outcome : {&slow, &fast}) {
        SCOPED_TRACE(outcome == &slow ? "1/15 s" : "1/144 s");
        EXPECT_TRUE(outcome->reachedPortal);
        EXPECT_FALSE(outcome->fell);
        EXPECT_EQ(outcome->demonsLeft, 0);
        EXPECT_NE(outcome->pickupsTaken.find('1'), std::string::npos);
    }
    EXPECT_LE(slow.end.distance(fast.end), 1.0f) << "1/15 s: " << slow.end << ", 1/144 s: " << fast.end;
    EXPECT_EQ(slow.pickupsTaken, fast.pickupsTaken);
    EXPECT_EQ(slow.creaturesKilled, fast.creaturesKilled);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignRoute, ::testing::ValuesIn(campaignLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return levelTestName(info.param);
                         });

// Every level on every difficulty, each by its route for that difficulty, followed by the camera:
// in at least 99 % of the frames before the portal the player's feet, its head and the floor of the
// cell ahead show (each point in the picture, no wall drawn whole before it); in every frame up to
// the end of the portal flight the camera looks down no more steeply than its limit, turns up or
// down no faster than PitchTurnLimit, and stands in no wall. A failure names the longest run of
// frames without the part.
struct SightRoute {
    std::string level;
    int difficulty;
};

std::vector<SightRoute> everyRoute() {
    std::vector<SightRoute> routes;
    for (const std::string& level : campaignLevels())
        for (int difficulty = 1; difficulty <= Hard; ++difficulty)
            routes.push_back({level, difficulty});
    return routes;
}

class CampaignSight : public LevelFixture, public ::testing::WithParamInterface<SightRoute> {
protected:
    void TearDown() override {
        if (screen && screen->hasNextState())
            delete screen->getNextState();
        screen.reset();
        LevelFixture::TearDown();
    }

    std::unique_ptr<PlayState> screen;
};

const double LeastPartInSight = 0.99;
// Degrees a second: a turn of the view up or down no faster than this is followed by the eye, not
// felt as a jump.
const double PitchTurnLimit = 60;

TEST_P(CampaignSight, TheCameraFramesThePlayerWholeAlongTheRoute) {
    const SightRoute& route = GetParam();
    const std::string where = route.level + " on " + difficultyName(route.difficulty);
    screen = playCampaignLevel(route.level, route.difficulty);
    RouteRun run(*screen, campaignRoute(route.level, route.difficulty));
    run.playOut([] { return FrameMs; }, 5, true);

    ASSERT_TRUE(run.finished()) << where;
    ASSERT_GT(run.framesWatched(), 0);
    std::cout << where << ", " << run.framesWatched() << " frames:";
    for (RouteRun::ViewPart part : {RouteRun::Feet, RouteRun::Head, RouteRun::Ahead}) {
        const double shown = static_cast<double>(run.framesShowing(part)) / run.framesWatched();
        std::cout << " " << RouteRun::nameOf(part) << " " << 100 * shown << " %";
        EXPECT_GE(shown, LeastPartInSight) << where << ": " << RouteRun::nameOf(part) << " hidden longest "
                                           << run.longestHiddenStretch(part);
    }
    std::cout << ", steepest " << run.steepestPitch() << " degrees, turning " << run.fastestPitchChange()
              << " degrees/s\n";
    EXPECT_LE(run.steepestPitch(), FollowCamera::SteepestPitch + 0.01) << where;
    EXPECT_LE(run.fastestPitchChange(), PitchTurnLimit) << where;
    EXPECT_EQ(run.framesInsideWall(), 0) << where;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignSight, ::testing::ValuesIn(everyRoute()),
                         [](const ::testing::TestParamInfo<SightRoute>& info) {
                             return levelTestName(info.param.level) + "_" +
                                    difficultyName(info.param.difficulty);
                         });

}  // namespace
