#pragma once

#include "game/core/SavedState.h"
#include "game/objects/GameObject.h"
#include "game/render/OwnedParticles.h"

#include <string>

namespace Ogre {
class AnimationState;
}  // namespace Ogre
class Tile;

// What a save point keeps of a pickup.
struct PickupState {
    bool collected = false;
    bool falling = false;
};

// Base of the small objects lying on the tiles: the energy power-up, the corn, the golden bird and
// the tutorial sign. The player collects them (and hides what it takes), a thrown bird knocks off
// those on a tile it sets off; a collected pickup sinks out of sight. Each keeps one checkpoint
// snapshot of its own.
class Pickup : public GameObject, protected SavedState<PickupState> {
public:
    Pickup() = default;
    ~Pickup() override = default;

    bool update(Ogre::FrameEvent evt) override;
    bool frameEnded(Ogre::FrameEvent evt) override;

    virtual void setup() {}
    virtual bool isEnergy() { return false; }
    virtual bool isCorn() { return false; }
    virtual bool isGoldBird() { return false; }
    virtual bool isTutorial() { return false; }
    virtual void collect() {}
    virtual void saveState() {}
    virtual void restoreState() {}
    // True when the pickup lies within the tile's 16 x 16 cell, edges included.
    virtual bool isOnTile(Tile& tile);

    bool isCollected() const { return collected; }
    bool isFalling() const { return falling; }
    void startFalling() { falling = true; }
    std::string getMeshName() const { return meshName; }

protected:
    // Takes the snapshot shared by the collectables.
    void saveCommon();
    // Puts it back as that snapshot has it; each class then shows it accordingly.
    void restoreCommon();
    // Sinks 25 units per second while falling (and, with `onlyVisible`, only while it is seen);
    // hides the entity once below `floor`.
    void sink(float dt, float floor, bool onlyVisible);
    // Turns the node by k quarter turns (k = rand() % 4, 1.57 radians each).
    void randomQuarterYaw();

    Ogre::AnimationState* animation = nullptr;
    // The node's height at the last save point (Ogre holds the live one).
    float savedY = 0;
    std::string meshName;
};

// One more bird to throw.
class EnergyPowerUp : public Pickup {
public:
    explicit EnergyPowerUp(int counter);
    bool update(Ogre::FrameEvent evt) override;
    void setup() override;
    bool isEnergy() override { return true; }
    void collect() override;
    void saveState() override;
    void restoreState() override;

private:
    // The clip's time at the last save point (Ogre holds the live one).
    float savedAnimationTime = 0;
    OwnedParticles idleParticles;
};

// The level's key item: every corn must be picked up before the exit portal opens.
class CornPickup : public Pickup {
public:
    CornPickup();
    bool update(Ogre::FrameEvent evt) override;
    void setup() override;
    bool isCorn() override { return true; }
    void collect() override { collected = true; }
    void saveState() override { saveCommon(); }
    void restoreState() override;
};

// The hidden golden bird, worth the bird medal. It keeps the orientation the factory gave it. The
// first time in a level that the camera shows it near, the message line says what it is for.
class GoldBird : public Pickup {
public:
    static constexpr const char* SeenText =
        "A golden bird! Pick it up for this level's golden bird medal. Then reach the next save point or "
        "the portal: a fall before that puts it back.";
    // Said when the player is put back at a save point from before the bird was taken.
    static constexpr const char* FlewBackText = "The golden bird flew back to its place.";
    static constexpr float MessageSeconds = 5.0f;
    // Farther from the camera it is a speck, which says nothing yet.
    static constexpr float SeenWithin = 160.0f;

    GoldBird();
    bool update(Ogre::FrameEvent evt) override;
    bool isGoldBird() override { return true; }
    // A bird once taken needs no introduction, even if it was taken before the camera showed it.
    void collect() override { collected = seen = true; }
    void saveState() override { saveCommon(); }
    void restoreState() override;

private:
    // In the camera's view, near, and no wall between them.
    bool isInView() const;

    bool seen = false;
};
