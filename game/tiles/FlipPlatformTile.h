#pragma once

#include "game/core/SavedState.h"
#include "game/tiles/Tile.h"

#include <OgreQuaternion.h>

namespace Ogre {
class AnimationState;
}

// What a save point keeps of a flip platform.
struct FlipPlatformState {
    // The side up, 0 or 1; it changes halfway through a turn.
    unsigned char side = 0;
    bool ready = true;
    bool animating = false;
    bool halfway = false;
    float progress = 0;
    // The turn under way, from one face to the other.
    Ogre::Quaternion from, to;
};

// A floor cell with a walkable face (side 0) and a face that cannot be stood on (side 1). Set off,
// it turns a half turn about the horizontal axis across the direction of whatever set it off; the
// face under the player changes when the platform is edge-on.
class FlipPlatformTile : public Tile, protected SavedState<FlipPlatformState> {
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
    Ogre::AnimationState* flipAnimation;
    float timeOfAnimation;
    float speed;
    Ogre::Quaternion rest;
    int yawIndex;
    // The node's turn and the clip's time at the last save point (Ogre holds the live ones).
    Ogre::Quaternion savedOrientation;
    float savedAnimationTime;
};
