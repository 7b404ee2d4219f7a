#pragma once

#include "game/core/GameClock.h"
#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

namespace Ogre {
class Light;
}  // namespace Ogre

// A low wall that a passing bird sets alight for half a second. It can never be stood on.
class LowWallTile : public Tile {
public:
    LowWallTile();

    bool update(Ogre::FrameEvent evt) override;
    bool canBeTriggered() override { return false; }
    void setup() override;
    bool trigger(int direction) override;
    bool canStand() override { return false; }
    bool isLowWall() override { return true; }

    bool isBurning() const { return burning; }
    Ogre::Light* getFireLight() const { return fireLight; }
    Ogre::ParticleEmitter* getFireEmitter() const { return fire.emitter(); }

private:
    OwnedParticles fire;
    GameTimer burnTimer;
    Ogre::Light* fireLight;
    bool burning;
    float diffuseRed, diffuseGreen, diffuseBlue;
};
