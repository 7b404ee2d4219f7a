#pragma once

#include "game/tiles/Tile.h"

namespace Ogre {
class AnimationState;
class Entity;
class SceneManager;
}  // namespace Ogre

// A platform that breaks when set off: the intact slab is swapped for its pieces, which fall away
// ("platform_cracking"); from the moment it breaks it cannot be stood on.
class CrackedPlatformTile : public Tile {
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
    unsigned char savedState;
    bool crashPlayed;
    bool savedCrashPlayed;
    bool intactVisible;
    bool savedIntactVisible;
    bool piecesVisible;
    bool savedPiecesVisible;
    float savedAnimationTime;
    Ogre::SceneManager* sceneManager;
    Ogre::Entity* pieces;
};
