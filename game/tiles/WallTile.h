#pragma once

#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

// Walls in their forms (BlockKind::WallForm): a torch pillar, a wall post, a wall section turned
// across or as placed. A bird that hits one makes it sound.
class WallTile : public Tile {
public:
    explicit WallTile(int variant);

    bool canBeTriggered() override { return false; }
    void setup() override;
    bool trigger(int direction) override;
    bool isPillarOrWall() override { return true; }

    Ogre::ParticleSystem* getTorch() const { return torch.system(); }

private:
    OwnedParticles torch;  // a torch pillar's only
    int variant;
};
