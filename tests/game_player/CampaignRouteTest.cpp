// Every campaign level is played from its start save point into the exit portal by a scripted
// route: the real level file through Level::load, the real play screen with its player, tiles,
// creatures and triggers, all on the game clock in frames of 40 ms. The routes are data beside this
// test (tests/game_player/routes/<level>.route; the commands are described in Route.h).
//
// A route is played on hard, the difficulty with the least energy: it must use every unit of it.
// Its time sets the level's medal: the medal time lies just above the route's time.
// KORV_ROUTE_TRACE=1 prints the player's position, energy and platform sides every frame, which is
// how a route is fitted to its level.
#include "game/hud/EnergyDisplay.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/screens/PlayState.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/game_player/Route.h"

#include <gtest/gtest.h>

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

class CampaignRoute : public LevelFixture, public ::testing::WithParamInterface<std::string> {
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

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignRoute, ::testing::ValuesIn(campaignLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return levelTestName(info.param);
                         });

// Every route of every level (each difficulty's own too), followed by the camera: in at least 99 %
// of the frames before the portal no wall stands on the line from the camera to the player's body,
// and the camera never stands inside a wall. A failure names the longest run of hidden frames.
struct SightRoute {
    std::string level;
    int difficulty;
};

std::vector<SightRoute> everyRoute() {
    std::vector<SightRoute> routes;
    for (const std::string& level : campaignLevels())
        for (int difficulty : routeDifficulties(level))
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

TEST_P(CampaignSight, TheCameraKeepsThePlayerInSightAlongTheRoute) {
    const SightRoute& route = GetParam();
    screen = playCampaignLevel(route.level, route.difficulty);
    RouteRun run(*screen, campaignRoute(route.level, route.difficulty));
    run.playOut([] { return FrameMs; }, 5, false);

    ASSERT_GT(run.framesWatched(), 0);
    const double inSight = 1 - static_cast<double>(run.framesHidden()) / run.framesWatched();
    std::cout << route.level << " (" << difficultyName(route.difficulty) << "): the player in sight in "
              << 100 * inSight << " % of " << run.framesWatched() << " frames\n";
    EXPECT_GE(inSight, LeastPartInSight) << route.level << " on " << difficultyName(route.difficulty)
                                         << ": the longest time hidden was " << run.longestHiddenStretch();
    EXPECT_EQ(run.framesInsideWall(), 0) << route.level << " on " << difficultyName(route.difficulty);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignSight, ::testing::ValuesIn(everyRoute()),
                         [](const ::testing::TestParamInfo<SightRoute>& info) {
                             return levelTestName(info.param.level) + "_" +
                                    difficultyName(info.param.difficulty);
                         });

}  // namespace
