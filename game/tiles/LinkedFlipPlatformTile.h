#pragma once

#include "game/tiles/Tile.h"

namespace Ogre {
class AnimationState;
}

// A platform whose turn is its mesh's "linked_flip" clip, played forwards to side 1 and backwards
// to side 0. A thrown bird sets off every linked platform of the level at once.
class LinkedFlipPlatformTile : public Tile {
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
    unsigned char side;
    bool playBackward;
    bool animating;
    bool savedSide, savedReady, savedAnimating, savedPlayBackward;
    float savedAnimationTime;
};
