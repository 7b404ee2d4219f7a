#pragma once

#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

namespace Ogre {
class AnimationState;
}  // namespace Ogre

// A whirlwind that turns a bird a quarter turn to the left (block kind 11) or right (kind 12).
// The player cannot walk into its cell.
class TornadoTile : public Tile {
public:
    // Kind: a BlockKind::TornadoTurn.
    explicit TornadoTile(int kind);

    bool update(Ogre::FrameEvent evt) override;
    bool canBeTriggered() override { return false; }
    void setup() override;
    bool trigger(int direction) override;
    bool isTornado() override { return true; }
    bool turnsLeft() override { return left; }

    Ogre::ParticleSystem* getWind() const { return wind.system(); }
    Ogre::AnimationState* getSpin() const { return spin; }

private:
    Ogre::AnimationState* spin;
    OwnedParticles wind;
    bool left;
};
