#pragma once

// The one clock that every timed rule of the game reads. It runs on the machine's steady clock;
// while a level is played the play screen switches it to manual time and moves it on by each step
// of play, so the rules time the same at any frame rate; tests switch it to manual time and advance
// it by hand, so timed rules are checked without waiting.
class GameClock {
public:
    // Milliseconds since the clock started (the first call in the process).
    static unsigned long nowMs();

    // Manual time: nowMs() stands still until advance() moves it. Switching either way keeps the
    // current reading, so running timers do not jump.
    static void setManual(bool manual);
    static bool isManual();
    static void advance(unsigned long ms);

    // The clock stops while the game is paused: nowMs() (and advance()) stand still until resume(),
    // after which time goes on from the reading at which it stopped. Both do nothing when repeated.
    static void pause();
    static void resume();
    static bool isPaused();
};

// A millisecond timer on the game clock, used where a rule measures a duration ("more than 500 ms
// since ..."). Unlike Ogre's timer its start can be read and set, so checkpoints can save and
// restore a running timer.
class GameTimer {
public:
    GameTimer();  // starts now

    void reset();
    unsigned long getMilliseconds() const;

    unsigned long getStart() const { return start; }
    void setStart(unsigned long startMs) { start = startMs; }

private:
    unsigned long start;
};
