#include "game/core/GameClock.h"

#include <chrono>

namespace {
struct ClockState {
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    bool manual = false;
    unsigned long manualNow = 0;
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
    return state().manual ? state().manualNow : realNow();
}

void GameClock::setManual(bool manual) {
    ClockState& s = state();
    if (manual == s.manual)
        return;
    if (manual) {
        s.manualNow = realNow();
    } else {
        // Move the origin so that real time continues from the manual reading.
        s.origin = std::chrono::steady_clock::now() - std::chrono::milliseconds(s.manualNow);
    }
    s.manual = manual;
}

bool GameClock::isManual() {
    return state().manual;
}

void GameClock::advance(unsigned long ms) {
    if (state().manual)
        state().manualNow += ms;
}

GameTimer::GameTimer() : start(GameClock::nowMs()) {}

void GameTimer::reset() {
    start = GameClock::nowMs();
}

unsigned long GameTimer::getMilliseconds() const {
    const unsigned long now = GameClock::nowMs();
    return now >= start ? now - start : 0;
}
