#pragma once

#include "game/render/OwnedParticles.h"
#include "game/tiles/Tile.h"

// Walls: variant 0 a torch pillar, 1 a wall post, 2 a wall section turned across, 3 a wall section
// as placed. A bird that hits one makes it sound.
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
