#pragma once

#include "game/tiles/Tile.h"

// The tiles whose state never changes during play.

// Launches a player that steps onto it into a high jump.
class JumpPlatformTile : public Tile {
public:
    JumpPlatformTile() { meshName = "platform_jump.mesh"; }
    bool canBeTriggered() override { return false; }
    bool isJumpPlatform() override { return true; }
};

// Grass ground: plain, or with a rock hanging under it (which gets a second, grass-tuft entity).
class GroundTile : public Tile {
public:
    GroundTile();
    bool canBeTriggered() override { return false; }
    void setup() override;
    bool isGround() override { return true; }
};

// An invisible blocker: the player cannot enter its cell and birds treat it as a wall.
class PillarTile : public Tile {
public:
    PillarTile() { meshName = "pillar.mesh"; }
    bool canBeTriggered() override { return false; }
    void setup() override;
    bool isPillarOrWall() override { return true; }
};

// A column rising from the depths; its top can be stood on.
class BigPillarTile : public Tile {
public:
    BigPillarTile() { meshName = "big_pillar.mesh"; }
    bool canBeTriggered() override { return false; }
    void setup() override;
};
