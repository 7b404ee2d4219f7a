#pragma once

#include "game/tiles/Tile.h"

#include <OgreQuaternion.h>

namespace Ogre {
class AnimationState;
}

// A floor cell with a walkable face (side 0) and a face that cannot be stood on (side 1). Set off,
// it turns a half turn about the horizontal axis across the direction of whatever set it off; the
// face under the player changes when the platform is edge-on.
class FlipPlatformTile : public Tile {
public:
    explicit FlipPlatformTile(int side);

    bool update(Ogre::FrameEvent evt) override;
    bool canBeTriggered() override { return ready; }
    void setup() override;
    bool trigger(int direction) override;
    bool canStand() override { return side != 1; }
    bool isFlipPlatform() override { return true; }
    unsigned char getState() override { return side; }
    void saveState() override;
    void restoreState() override;

    float getProgress() const { return progress; }
    int getYawIndex() const { return yawIndex; }

protected:
    // The snapshot a restore before the first checkpoint returns to.
    void takeInitialSnapshot();

    Ogre::AnimationState* flipAnimation;
    float timeOfAnimation;
    float progress;
    float speed;
    Ogre::Quaternion from, to, rest;
    float savedProgress;
    Ogre::Quaternion savedFrom, savedTo, savedOrientation;
    unsigned char side;
    bool halfway;
    bool animating;
    bool savedSide, savedReady, savedAnimating, savedHalfway;
    int yawIndex;
    float savedAnimationTime;
};
