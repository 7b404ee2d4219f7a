#pragma once

#include "game/core/GameClock.h"
#include "game/core/SavedState.h"
#include "game/creatures/Creature.h"
#include "game/render/OwnedParticles.h"

#include <OgreVector.h>

#include <vector>

class AnimationBlender;
class Level;
class Projectile;
class SoundManager;

// What a save point keeps of a demon; a restore also takes back its fireballs.
struct DemonState {
    int state = 0;  // a Demon::State
    int facing = 0;
    float stepX = 0, stepZ = 0;
    Ogre::Vector3 appliedVelocity = Ogre::Vector3::ZERO;
    bool inWorld = true;
    bool counted = false;
    // Since it last chose its way (and, while hidden, since the level began).
    GameTimer searchTimer;
};

// The creature the exit portal waits for. Hidden at first, it drops out of the sky after a random
// delay, watches the player and, once the player comes close, chases over the tiles cell by cell,
// shooting fireballs along its lane and pushing the player away on contact. It only walks where
// there is ground; losing it, it hops toward a side cell and falls when the hop finds none. Falling
// below y = -1000 is the only way it dies; the player then counts it.
class Demon : public Creature, private SavedState<DemonState> {
public:
    enum State { Chasing = 0, Watching = 1, Hidden = 3 };

    // Facing: a DemonHeading. The level value and the kind number have no effect.
    Demon(Level* home, int facing, int levelValue, int kind);
    ~Demon() override;

    bool update(Ogre::FrameEvent evt) override;
    void setup(std::vector<Tile*> tiles) override;
    bool isAliveOrCounted() override { return counted || inWorld; }
    bool countsForPortal() override { return true; }
    void setCounted() override { counted = true; }
    void saveState() override;
    void restoreState() override;

    void computeStep();
    // Turns toward the point along the axis of the larger distance (x on a tie) and returns the
    // unit vector of the new facing.
    Ogre::Vector3 turnToward(const Ogre::Vector3& target);
    void startJump();
    void think(float dt);

    // Read by tests and tools.
    int getState() const { return state; }
    int getFacing() const { return facing; }
    bool isInWorld() const { return inWorld; }
    bool isCounted() const { return counted; }
    bool isJumping() const { return jumping; }
    bool isHopPending() const { return hopPending; }
    bool isShooting() const { return shooting; }
    bool isPushing() const { return pushing; }
    unsigned long getAppearanceDelay() const { return appearanceDelay; }
    float getTargetYaw() const { return targetYaw; }
    const Ogre::Vector3& getVelocity() const { return velocity; }
    const Ogre::Vector3& getAppliedVelocity() const { return appliedVelocity; }
    const std::vector<Projectile*>& getFireballs() const { return fireballs; }
    AnimationBlender* getBlender() const { return blender; }
    Ogre::ParticleEmitter* getFireHairEmitter() const { return fireHair.emitter(); }

private:
    // The demon's foot print placed at (cx, cz) overlaps the tile's square (strict on all sides).
    bool overlaps(Tile* tile, float cx, float cz) const;
    // A cell the demon may walk into: some walkable tile that is not a pillar or wall overlaps the
    // foot print placed at the cell centre.
    bool isOpen(float cx, float cz) const;
    // What think() has worked out this frame for the state machine.
    struct Sight {
        float px, pz;        // the player
        float distance2;     // squared ground distance to the player
        float stepX, stepZ;  // the step as it was at the start of the frame
        bool aheadBetter;    // the cell ahead is open and brings the demon nearer
        int betterCount;     // open cells that each beat the best so far
        Ogre::Vector3 best;  // the nearest of those
    };
    void runStateMachine(const Sight& sight);
    void chase(const Sight& sight);
    void push(float px, float pz);
    void fireIfInLine(const Sight& sight);
    void startHop(bool openB, bool openC, float bx, float bz, float cx, float cz);
    void play(const char* sound);
    void removeFireballs();

    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 acceleration = Ogre::Vector3::ZERO;
    OwnedParticles fireHair;
    AnimationBlender* blender = nullptr;
    unsigned long appearanceDelay;
    float previousY = 0;
    bool jumping = false;
    bool hopPending = false;
    bool wasOnGround = false;
    bool shooting = false;
    bool pushing = false;
    std::vector<Tile*> tiles;
    Level* level;
    float sizeX = 0, sizeZ = 0;
    float stopDistance2 = 0;
    float startDistance2 = 0;
    float targetYaw;
    float shownYaw;
    // The node's place at the last save point (Ogre holds the live one).
    Ogre::Vector3 savedPosition = Ogre::Vector3::ZERO;
    std::vector<Projectile*> fireballs;
    GameTimer actionTimer;
    float speed = 0;
    float searchTime = 0;
    float reloadTime = 0;
    SoundManager* sounds;
    bool fallSoundArmed = true;
    GameTimer walkSoundTimer;
    float walkSoundLength = 0;
};
