#pragma once

#include "game/objects/GameObject.h"

#include <string>

namespace Ogre {
class SceneNode;
}
struct BlockKind;

// Base of the 13 tile classes: one object per grid cell. Everything else in the game talks to tiles
// through these virtual operations; each class overrides only what makes it different, so callers
// never need a tile's class. The level creates the entity and node from the mesh name, places the
// node, and then calls setup() exactly once.
class Tile : public GameObject {
public:
    Tile();
    ~Tile() override;

    bool update(Ogre::FrameEvent evt) override;
    bool frameEnded(Ogre::FrameEvent evt) override;

    // Whether the tile can be set off now.
    virtual bool canBeTriggered() = 0;
    // Builds the visuals that need the node and takes the first checkpoint snapshot.
    virtual void setup();
    // Sets the tile off going the way of the GridHeading. True when the tile reacted.
    virtual bool trigger(int direction);
    virtual bool canStand();

    virtual bool isStartSavePoint();
    virtual bool isGate();
    virtual bool isSavePoint();
    virtual bool isSandstone();
    virtual bool isFlipPlatform();
    virtual bool isGround();
    virtual bool isPillarOrWall();
    virtual bool isTornado();
    virtual bool isLinkedFlipPlatform();
    virtual bool isLowWall();
    virtual bool isJumpPlatform();
    virtual bool turnsLeft();

    virtual void toggleActive();
    virtual void openGate();
    virtual bool isActive();
    virtual unsigned char getState();

    // Checkpoint protocol: each class keeps one snapshot of its own state.
    virtual void saveState();
    virtual void restoreState();

    std::string getMeshName() const { return meshName; }
    // The kind of block of the level file it was made from; null for a tile made otherwise.
    const BlockKind* getBlockKind() const { return blockKind; }
    void setBlockKind(const BlockKind* kind) { blockKind = kind; }

protected:
    // Turns the node by k quarter turns about its vertical axis, k = rand() % 4; a quarter turn
    // is 1.57 radians, as every level was built with.
    static void randomQuarterYaw(Ogre::SceneNode* node);
    // Plays a tile sound at this tile's position at full gain.
    void playSoundHere(const std::string& sound);

    std::string meshName;

private:
    const BlockKind* blockKind = nullptr;
};
