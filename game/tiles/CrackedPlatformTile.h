#pragma once

#include "game/core/SavedState.h"
#include "game/tiles/Tile.h"

namespace Ogre {
class AnimationState;
class Entity;
class SceneManager;
}  // namespace Ogre

// What a save point keeps of a cracked platform.
struct CrackedPlatformState {
    // 0 intact, 1 broken.
    unsigned char state = 0;
    bool crashPlayed = false;
    bool intactVisible = true;
    bool piecesVisible = false;
};

// A platform that breaks when set off: the intact slab is swapped for its pieces, which fall away
// ("platform_cracking"); from the moment it breaks it cannot be stood on.
class CrackedPlatformTile : public Tile, private SavedState<CrackedPlatformState> {
public:
    CrackedPlatformTile();

    bool update(Ogre::FrameEvent evt) override;
    bool canBeTriggered() override { return state == 0; }
    void setup() override;
    bool trigger(int direction) override;
    bool canStand() override { return state != 1; }
    unsigned char getState() override { return state; }
    void saveState() override;
    void restoreState() override;

    Ogre::Entity* getPieces() const { return pieces; }
    Ogre::AnimationState* getBreakAnimation() const { return breakAnimation; }

private:
    void showEntities();

    Ogre::AnimationState* breakAnimation;
    // The clip's time at the last save point (Ogre holds the live one).
    float savedAnimationTime;
    Ogre::SceneManager* sceneManager;
    Ogre::Entity* pieces;
};
