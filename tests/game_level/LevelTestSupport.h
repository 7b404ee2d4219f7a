#pragma once
// Shared set-up of the level tests: real Ogre through the test harness, an empty level, and tiles
// placed by hand the way the level's factory places them.

#include "game/level/Level.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdint>
#include <string>
#include <vector>

namespace leveltest {

Ogre::SceneManager* scene();
// The scene's speed-ups and their static batch.
SceneSpeedUps& speedUps();
LevelScenery& scenery();
// Switches the speed-ups as `change` edits a copy of their settings.
template <typename F>
void switchSpeedUps(F change) {
    RenderSettings settings = speedUps().getSettings();
    change(settings);
    speedUps().configure(settings);
}
// Deletes the player of the last load, as the play screen that owns it would (with every overlay:
// the level's tests update no player), then clears the level.
void clearLevel();
// The level, cleared, with no difficulty chosen.
Level* emptyLevel();
std::string fixture(const std::string& name);

// Gives the tile an entity and node named after a counter, puts it at (x, 0, z) and sets it up.
// A fresh name for an object a test places by hand.
std::string nextName(const std::string& prefix);

template <class T>
T* place(T* tile, float x = 0, float z = 0) {
    const std::string name = nextName("TestTile");
    Ogre::Entity* entity = scene()->createEntity(name, tile->getMeshName());
    Ogre::SceneNode* node = scene()->getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(entity);
    tile->setEntity(entity);
    tile->setNode(node);
    tile->setX(x);
    tile->setZ(z);
    tile->setup();
    return tile;
}

// Runs update() in steps of at most dt until the given time has passed.
void run(GameObject& object, float seconds, float dt = 0.05f);

// Puts the camera "PlayerCam" at eye, upright, looking at target, with no far clip.
void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target);

// The render window's last frame as RGBA bytes, row by row.
std::vector<std::uint8_t> windowPixels();
// Per cent of the pixels whose colour differs by more than 5% in any channel between two pictures
// of the same size.
double percentChanged(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Reseeds rand() so that the next rand() % 4 is the wanted quarter turn.
void seedForQuarterTurn(int wanted);

}  // namespace leveltest
