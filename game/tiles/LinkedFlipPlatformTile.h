#pragma once

#include "game/core/SavedState.h"
#include "game/tiles/Tile.h"

namespace Ogre {
class AnimationState;
}

// What a save point keeps of a linked platform.
struct LinkedFlipPlatformState {
    // The side up, 0 or 1; it changes halfway through the clip.
    unsigned char side = 0;
    bool ready = true;
    bool animating = false;
    // The next turn plays the clip backwards, to side 0.
    bool playBackward = false;
};

// A platform whose turn is its mesh's "linked_flip" clip, played forwards to side 1 and backwards
// to side 0. A thrown bird sets off every linked platform of the level at once.
class LinkedFlipPlatformTile : public Tile, private SavedState<LinkedFlipPlatformState> {
public:
    explicit LinkedFlipPlatformTile(int side);

    bool update(Ogre::FrameEvent evt) override;
    bool canBeTriggered() override { return ready; }
    void setup() override;
    bool trigger(int direction) override;
    bool canStand() override { return side != 1; }
    bool isLinkedFlipPlatform() override { return true; }
    unsigned char getState() override { return side; }
    void saveState() override;
    void restoreState() override;

    float getSpeed() const { return speed; }

private:
    Ogre::AnimationState* flipAnimation;
    float firstValue;
    float speed;
    // The clip's time at the last save point (Ogre holds the live one).
    float savedAnimationTime;
};
