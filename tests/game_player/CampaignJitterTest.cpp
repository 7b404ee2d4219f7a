// Every campaign level's route played again and again as a person plays it: each key press and
// release (and each click and turn) moved by up to 80 ms either way, and frames of random length
// between 1/60 and 1/20 s. A level whose route needs frame-exact input fails here: at least 19 of
// 20 replays must reach the portal without a fall. The random numbers start from a fixed seed for
// each level, so a failure repeats. KORV_JITTER_REPLAYS sets the number of replays (20 by
// default); the rate of each level is printed.
#include "game/camera/ShakeEffectList.h"
#include "game/screens/PlayState.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/game_player/Route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

const long MaxShiftMs = 80;
const long ShortestFrameMs = 17;  // 1/60 s
const long LongestFrameMs = 50;   // 1/20 s

int replayCount() {
    const char* count = std::getenv("KORV_JITTER_REPLAYS");
    return count ? std::max(1, std::atoi(count)) : 20;
}

class CampaignJitter : public LevelFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(CampaignJitter, TheRouteHoldsWithHumanTiming) {
    const std::string name = GetParam();
    const Route route = campaignRoute(name);
    std::seed_seq seed(name.begin(), name.end());
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> frameLength(ShortestFrameMs, LongestFrameMs);

    const int replays = replayCount();
    // KORV_JITTER_TRACE=N traces the Nth replay as KORV_ROUTE_TRACE traces the exact route.
    const char* traceVariable = std::getenv("KORV_JITTER_TRACE");
    const int traced = traceVariable ? std::atoi(traceVariable) : 0;
    int reached = 0;
    std::string failures;
    for (int replay = 0; replay < replays; ++replay) {
        // The game's own random numbers (a demon's arrival) start the same way too. A snake seeds
        // them again from the clock, but the campaign's snakes circle rings and never choose a way.
        std::srand(static_cast<unsigned>(replay + 1));
        const Route shifted = route.jittered(random, MaxShiftMs);
        std::unique_ptr<PlayState> screen = playCampaignLevel(name);
        RouteRun run(*screen, shifted, traced == replay + 1);
        run.playOut([&] { return frameLength(random); }, 5, false);
        if (run.reachedPortal() && run.deadFrames() == 0)
            ++reached;
        else
            failures += "\n  replay " + std::to_string(replay + 1) + ": " +
                        (run.deadFrames() ? run.firstFall() : "did not reach the portal");
        screen.reset();
        ShakeEffectList::instance()->clear();
    }
    std::cout << name << ": " << reached << "/" << replays << " replays reach the portal without a fall"
              << (failures.empty() || !traceVariable ? "" : failures) << "\n";
    EXPECT_GE(reached * 20, replays * 19) << "replays that failed:" << failures;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignJitter, ::testing::ValuesIn(campaignLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return levelTestName(info.param);
                         });

}  // namespace
