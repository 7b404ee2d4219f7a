#pragma once

#include <gtest/gtest.h>

#include <OIS.h>
#include <OgreFrameListener.h>

#include <string>

class Level;
class Player;

// Real Ogre with a level loaded from a text written by the test, the game clock on manual time, and
// the message overlay in place (the player writes to it). The level's player is deleted and the
// level cleared after each test.
class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level file: the usual header (easy start energy given) and the block lines.
    static std::string writeLevel(const std::string& name, const std::string& blocks, int startEnergy = 5);
    // Clears the level and loads the file on easy difficulty; `player` is the new player.
    void load(const std::string& path);
    // One player update of dt seconds, the game clock moved on by the same time.
    void step(float dt);
    // Repeated steps over `seconds`.
    void run(float seconds, float dt = 0.05f);

    // The play screen owns the player once it exists; the fixture then leaves it alone.
    void handOverPlayer() { player = nullptr; }

    Level* level = nullptr;
    Player* player = nullptr;
};

OIS::KeyEvent key(OIS::KeyCode code);
// A mouse event with the given relative movement; valid until the next call.
OIS::MouseEvent mouseMove(int dx, int wheel = 0);
// Advances the game clock by seconds (rounded to milliseconds).
void advanceClock(float seconds);
