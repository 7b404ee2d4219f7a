// Every campaign level's route played again and again, on each difficulty, as a person plays it:
// each key press and release (and each click and turn) moved by up to 120 ms either way, frames of
// random length between 1/60 and 1/15 s, and the heading drifting within 2 degrees of the route's at
// random moments. A level whose route needs frame-exact input or an exact heading fails here: at
// least 19 of 20 replays must reach the portal without a fall. The random numbers start from a
// fixed seed for each level and difficulty, so a failure repeats.
//
// KORV_JITTER_REPLAYS sets the number of replays (20 by default) and KORV_JITTER_MS the largest
// shift (to measure how a level holds under a rougher hand); the rate of each level is printed.
// KORV_JITTER_TRACE=N traces the Nth replay as KORV_ROUTE_TRACE traces the exact route.
// KORV_ROUTE_HEADING_DEG=D holds the heading D degrees off the route's (to the right; negative to the
// left) for the whole route instead of drifting: a hand that never steers.
#include "game/camera/ShakeEffectList.h"
#include "game/screens/PlayState.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/game_player/Route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iomanip>
#include <sstream>
#include <tuple>

namespace {

const long ShortestFrameMs = 17;  // 1/60 s
const long LongestFrameMs = 67;   // 1/15 s
const double MaxDriftDegrees = 2;

int fromEnvironment(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value ? std::max(1, std::atoi(value)) : otherwise;
}

using LevelOnDifficulty = std::tuple<std::string, int>;

class CampaignJitter : public LevelFixture, public ::testing::WithParamInterface<LevelOnDifficulty> {};

TEST_P(CampaignJitter, TheRouteHoldsWithHumanTiming) {
    const std::string name = std::get<0>(GetParam());
    const int difficulty = std::get<1>(GetParam());
    const Route route = campaignRoute(name, difficulty);
    const std::string seedText = name + difficultyName(difficulty);
    std::seed_seq seed(seedText.begin(), seedText.end());
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> frameLength(ShortestFrameMs, LongestFrameMs);

    const int replays = fromEnvironment("KORV_JITTER_REPLAYS", 20);
    const long maxShiftMs = fromEnvironment("KORV_JITTER_MS", 120);
    const int traced = fromEnvironment("KORV_JITTER_TRACE", 0);
    const char* heldHeading = std::getenv("KORV_ROUTE_HEADING_DEG");
    int reached = 0;
    long reachedMs = 0;  // the time to the portal, over the replays that reach it
    std::string failures;
    for (int replay = 0; replay < replays; ++replay) {
        // The game's own random numbers (a demon's arrival) start the same way too. A snake seeds
        // them again from the clock, but the campaign's snakes circle rings and never choose a way.
        std::srand(static_cast<unsigned>(replay + 1));
        Route shifted = route.jittered(random, maxShiftMs, heldHeading ? 0 : MaxDriftDegrees);
        if (heldHeading) {
            // 600 turn units make a quarter turn; the turn before the first frame holds all the way.
            RouteInput held;
            held.kind = RouteInput::Turn;
            held.turn = static_cast<int>(std::lround(std::atof(heldHeading) * 600 / 90));
            held.line = "turn " + std::to_string(held.turn) + " (heading held off)";
            shifted.inputs.insert(shifted.inputs.begin(), held);
        }
        std::unique_ptr<PlayState> screen = playCampaignLevel(name, difficulty);
        RouteRun run(*screen, shifted, traced == replay + 1);
        run.playOut([&] { return frameLength(random); }, 5, false);
        if (run.reachedPortal() && run.deadFrames() == 0) {
            ++reached;
            reachedMs += run.clockMs();
        } else
            failures += "\n  replay " + std::to_string(replay + 1) + ": " +
                        (run.deadFrames() ? run.firstFall() : "did not reach the portal");
        screen.reset();
        ShakeEffectList::instance()->clear();
    }
    std::ostringstream rate;
    rate << name << " " << difficultyName(difficulty) << " +-" << maxShiftMs << " ms"
         << (heldHeading ? std::string(", heading ") + heldHeading + " deg" : std::string()) << ": "
         << reached << "/" << replays << " replays reach the portal without a fall";
    if (reached)
        rate << ", in " << std::fixed << std::setprecision(1) << reachedMs / 1000.0 / reached << " s";
    std::cout << rate.str() << (traced ? failures : "") << "\n";
    EXPECT_GE(reached * 20, replays * 19) << "replays that failed:" << failures;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignJitter,
                         ::testing::Combine(::testing::ValuesIn(campaignLevels()),
                                            ::testing::Values(1, 2, Hard)),
                         [](const ::testing::TestParamInfo<LevelOnDifficulty>& info) {
                             return levelTestName(std::get<0>(info.param)) + "_" +
                                    difficultyName(std::get<1>(info.param));
                         });

}  // namespace
