/*
 * One process-wide clock state serves every reading. nowMs() returns the frozen reading while
 * paused, and otherwise the manual counter or the real milliseconds since the origin. Mode
 * switches and resume() all hand their reading to continueFrom(), so the clock goes on without a
 * jump.
 */
#include "game/core/GameClock.h"

#include <chrono>

namespace {
struct ClockState {
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    bool manual = false;
    unsigned long manualNow = 0;
    bool paused = false;
    unsigned long pausedAt = 0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

unsigned long realNow() {
    using namespace std::chrono;
    return static_cast<unsigned long>(
        duration_cast<milliseconds>(steady_clock::now() - state().origin).count());
}
}  // namespace

unsigned long GameClock::nowMs() {
    const ClockState& s = state();
    if (s.paused)
        return s.pausedAt;
    return s.manual ? s.manualNow : realNow();
}

namespace {
// Makes the running clock (manual or real) read `reading` now.
void continueFrom(unsigned long reading) {
    ClockState& s = state();
    // In real time the origin is moved back, so realNow() reads `reading` at once. Resumed at
    // 5000, the time spent paused is not counted.
    if (s.manual)
        s.manualNow = reading;
    else
        s.origin = std::chrono::steady_clock::now() - std::chrono::milliseconds(reading);
}
}  // namespace

void GameClock::setManual(bool manual) {
    ClockState& s = state();
    if (manual == s.manual)
        return;
    // Switching keeps the current reading, so running timers do not jump.
    const unsigned long reading = nowMs();
    s.manual = manual;
    continueFrom(reading);
}

bool GameClock::isManual() {
    return state().manual;
}

void GameClock::advance(unsigned long ms) {
    ClockState& s = state();
    if (s.manual && !s.paused)
        s.manualNow += ms;
}

void GameClock::pause() {
    ClockState& s = state();
    if (s.paused)
        return;
    // Read before paused is set, or nowMs() would return the old pausedAt.
    s.pausedAt = nowMs();
    s.paused = true;
}

void GameClock::resume() {
    ClockState& s = state();
    if (!s.paused)
        return;
    s.paused = false;
    continueFrom(s.pausedAt);
}

bool GameClock::isPaused() {
    return state().paused;
}

GameTimer::GameTimer() : start(GameClock::nowMs()) {}

void GameTimer::reset() {
    start = GameClock::nowMs();
}

unsigned long GameTimer::getMilliseconds() const {
    const unsigned long now = GameClock::nowMs();
    // A start later than now, as set through setStart(), reads 0 rather than wrapping the unsigned
    // difference.
    return now >= start ? now - start : 0;
}
