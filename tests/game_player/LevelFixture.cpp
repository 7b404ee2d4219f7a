/*
 * Carries out the level fixture: set-up makes sure Ogre exists, puts the game clock on manual
 * time, empties the level and creates the message overlay; load replaces any earlier player with
 * the one in the loaded file; step and run drive the player with the clock moved by the same time.
 */
#include "tests/game_player/LevelFixture.h"

#include "game/camera/ShakeEffectList.h"
#include "game/core/GameClock.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/screens/ScreenOverlays.h"
#include "tests/support/OgreTestHarness.h"

#include <cmath>
#include <fstream>

void LevelFixture::SetUp() {
    korvtest::OgreTestHarness::instance();
    // With a manual clock, game time moves only through advanceClock, so each step is
    // reproducible.
    GameClock::setManual(true);
    level = Level::instance();
    level->clear();
    MessageDisplay::instance()->createOverlay(ScreenOverlays::fitCaption);
}

void LevelFixture::TearDown() {
    // The player's energy display takes every overlay with it, the message overlay included.
    delete player;
    player = nullptr;
    level->clear();
    ShakeEffectList::instance()->clear();
}

std::string LevelFixture::writeLevel(const std::string& name, const std::string& blocks, int startEnergy) {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/" + name + ".klf";
    std::ofstream out(path, std::ios::binary);
    out << "levelName: " << name
        << "\r\nmedalTime: 60\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\n"
        << "rain: 0\r\nstartingAmmoEasy: " << startEnergy
        << "\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 1\r\n"
        << "blocks:\r\n"
        << blocks;
    return path;
}

void LevelFixture::load(const std::string& path) {
    // Deleting the player removes every overlay, so the message overlay is made again before the
    // new player can write to it.
    if (player) {
        delete player;
        player = nullptr;
        MessageDisplay::instance()->createOverlay(ScreenOverlays::fitCaption);
    }
    level->clear();
    level->setDifficulty(1);
    level->load(path, false);
    player = level->getPlayer();
}

void advanceClock(float seconds) {
    // Rounded to whole milliseconds: a step of 0.05 s moves the clock by 50 ms.
    GameClock::advance(static_cast<unsigned long>(std::lround(seconds * 1000)));
}

void LevelFixture::step(float dt) {
    advanceClock(dt);
    player->update(korvtest::frameEvent(dt));
}

void LevelFixture::run(float seconds, float dt) {
    // The count is rounded, not cut, so float error cannot lose a step: 1 s at 0.05 gives
    // lround(20.0) = 20 steps.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i)
        step(dt);
}

OIS::KeyEvent key(OIS::KeyCode code) {
    return OIS::KeyEvent(nullptr, code, 0);
}

OIS::MouseEvent mouseMove(int dx, int wheel) {
    // An OIS mouse event only refers to its state: keep the state alive past this call.
    static OIS::MouseState state;
    state = OIS::MouseState();
    state.X.rel = dx;
    state.Z.rel = wheel;
    return OIS::MouseEvent(nullptr, state);
}
