/*
 * Checks the game's shared clock and the timers that read it. A test can put the clock in manual
 * mode and move it forward by hand, pause and resume it, or let it follow real time. A GameTimer
 * reports the milliseconds between its start and the clock's current reading, so every timer
 * follows whatever the clock does. The clock's mode is static state shared by all tests, and the
 * real-clock tests assert that it is off.
 */
#include "game/core/GameClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class ManualClock : public ::testing::Test {
protected:
    // Turning manual mode off again after each test keeps the real-clock tests below, which assert
    // it is off, from inheriting it.
    void SetUp() override { GameClock::setManual(true); }
    void TearDown() override { GameClock::setManual(false); }
};

TEST_F(ManualClock, TimersFollowTheHandAdvancedClock) {
    GameTimer timer;
    EXPECT_EQ(timer.getMilliseconds(), 0u);
    GameClock::advance(499);
    EXPECT_EQ(timer.getMilliseconds(), 499u);
    GameClock::advance(2);
    EXPECT_EQ(timer.getMilliseconds(), 501u);
    timer.reset();
    EXPECT_EQ(timer.getMilliseconds(), 0u);
}

TEST_F(ManualClock, SavedStartRestoresARunningTimer) {
    GameTimer timer;
    GameClock::advance(300);
    const unsigned long saved = timer.getStart();
    GameClock::advance(1000);
    timer.reset();
    GameClock::advance(50);
    // Trace: the timer starts at reading T, reset moves its start to T+1300, the clock then
    // reaches T+1350, and restoring the saved start T gives 1350.
    timer.setStart(saved);
    EXPECT_EQ(timer.getMilliseconds(), 1350u);
}

TEST_F(ManualClock, SwitchingBackToRealTimeDoesNotJump) {
    GameTimer timer;
    GameClock::advance(10000);
    GameClock::setManual(false);
    const unsigned long elapsed = timer.getMilliseconds();
    EXPECT_GE(elapsed, 10000u);
    EXPECT_LT(elapsed, 11000u);
}

// A pause of 5 s changes no timed rule: every timer reads on resume what it read at the pause.
TEST_F(ManualClock, PauseStopsEveryTimerUntilResume) {
    GameTimer jump;
    GameClock::advance(200);
    GameClock::pause();
    GameClock::pause();  // repeated: still the first reading
    GameClock::advance(5000);
    EXPECT_EQ(jump.getMilliseconds(), 200u);
    GameTimer startedWhilePaused;
    GameClock::resume();
    EXPECT_EQ(jump.getMilliseconds(), 200u);
    EXPECT_EQ(startedWhilePaused.getMilliseconds(), 0u);
    GameClock::advance(100);
    EXPECT_EQ(jump.getMilliseconds(), 300u);
    GameClock::resume();  // repeated: nothing changes
    EXPECT_EQ(jump.getMilliseconds(), 300u);
}

TEST(GameClock, RealClockStandsStillWhilePaused) {
    ASSERT_FALSE(GameClock::isManual());
    GameClock::pause();
    const unsigned long stopped = GameClock::nowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(GameClock::nowMs(), stopped);
    GameClock::resume();
    EXPECT_GE(GameClock::nowMs(), stopped);
    EXPECT_LT(GameClock::nowMs(), stopped + 25);
}

TEST(GameClock, RealTimeRuns) {
    ASSERT_FALSE(GameClock::isManual());
    GameClock::advance(100000);  // ignored on the real clock
    GameTimer timer;
    EXPECT_LT(timer.getMilliseconds(), 1000u);
}

}  // namespace
