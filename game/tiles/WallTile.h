#pragma once

#include "game/tiles/Tile.h"

namespace Ogre {
class ParticleSystem;
class ParticleEmitter;
}  // namespace Ogre

// Walls in their forms (BlockKind::WallForm): a torch pillar, a wall post, a wall section turned
// across or as placed. A bird that hits one makes it sound.
class WallTile : public Tile {
public:
    explicit WallTile(int variant);

    bool canBeTriggered() override { return false; }
    void setup() override;
    bool trigger(int direction) override;
    bool isPillarOrWall() override { return true; }

    Ogre::ParticleSystem* getTorch() const { return torch; }

private:
    Ogre::ParticleSystem* torch;
    Ogre::ParticleEmitter* torchEmitter;
    int variant;
};
