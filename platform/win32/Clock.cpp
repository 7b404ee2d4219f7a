/*
 * Stands in for the system millisecond counter and Sleep. After useManualClock, timeGetTime
 * returns a counter that only advanceClock and Sleep move, so timed code runs without real
 * waiting. useRealClock returns to the steady clock.
 */
#include "platform/win32/win32.h"

#include <chrono>
#include <thread>

namespace {

bool g_manual = false;
DWORD g_manualNow = 0;

}  // namespace

namespace win32 {

void useManualClock(DWORD startMs) {
    g_manual = true;
    g_manualNow = startMs;
}

void advanceClock(DWORD ms) {
    g_manualNow += ms;
}

void useRealClock() {
    g_manual = false;
}

}  // namespace win32

DWORD timeGetTime() {
    if (g_manual)
        return g_manualNow;
    using namespace std::chrono;
    // Truncating to 32 bits wraps like the system counter does.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(DWORD milliseconds) {
    // A manual Sleep advances the counter instead of blocking, so a loop that sleeps until a
    // deadline on timeGetTime still reaches it.
    if (g_manual) {
        g_manualNow += milliseconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
