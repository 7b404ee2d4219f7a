/*
 * Gives each virtual operation of Tile a default that a subclass overrides only where it differs:
 * no per-frame work, no reaction to a trigger, standable, every kind query false, inactive, state
 * 1 and empty checkpoint hooks. It also holds two helpers for subclasses, a random quarter-turn
 * yaw and a sound played at the tile.
 */
#include "game/tiles/Tile.h"

#include "game/sound/SoundManager.h"

#include <OgreSceneNode.h>

#include <cstdlib>

Tile::Tile() = default;

Tile::~Tile() = default;

bool Tile::update(Ogre::FrameEvent) {
    return true;
}
bool Tile::frameEnded(Ogre::FrameEvent) {
    return true;
}
void Tile::setup() {}
bool Tile::trigger(int) {
    return false;
}
bool Tile::canStand() {
    return true;
}
bool Tile::isStartSavePoint() {
    return false;
}
bool Tile::isGate() {
    return false;
}
bool Tile::isSavePoint() {
    return false;
}
bool Tile::isSandstone() {
    return false;
}
bool Tile::isFlipPlatform() {
    return false;
}
bool Tile::isGround() {
    return false;
}
bool Tile::isPillarOrWall() {
    return false;
}
bool Tile::isTornado() {
    return false;
}
bool Tile::isLinkedFlipPlatform() {
    return false;
}
bool Tile::isLowWall() {
    return false;
}
bool Tile::isJumpPlatform() {
    return false;
}
bool Tile::turnsLeft() {
    return true;
}
void Tile::toggleActive() {}
void Tile::openGate() {}
bool Tile::isActive() {
    return false;
}
unsigned char Tile::getState() {
    return 1;
}
void Tile::saveState() {}
void Tile::restoreState() {}

void Tile::randomQuarterYaw(Ogre::SceneNode* node) {
    // k is 0 to 3, so the turn is 0, 1.57, 3.14 or 4.71 radians. Each call uses up one rand()
    // value, which shifts every later draw in the level.
    int k = std::rand() % 4;
    node->yaw(Ogre::Radian(k * 1.57f), Ogre::Node::TS_LOCAL);
}

void Tile::playSoundHere(const std::string& sound) {
    // The sound is placed at getX(), getY() and getZ() of this object.
    SoundManager::instance()->playSoundAt(sound, 1.0f, getX(), getY(), getZ());
}
