#pragma once

#include "game/core/GameClock.h"
#include "game/core/SavedState.h"
#include "game/objects/GameObject.h"
#include "game/render/OwnedParticles.h"

#include <OIS.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>
#include <string>
#include <vector>

class AnimationBlender;
class Creature;
class EnergyDisplay;
class Level;
class MessageDisplay;
class Pickup;
class Projectile;
class SoundManager;
class Tile;
class Trigger;

// What a save point keeps of the player itself; the player's save point also keeps every object of
// the level and the energy display, each by its own.
struct PlayerState {
    // The birds in flight. A restore takes those thrown since out of play and puts these back as
    // the save point found them.
    std::vector<Projectile*> thrownBirds;
    int keyItemsLeft = 0;
    int demonsLeft = 0;
    bool portalOpened = false;
    bool goldBirdFound = false;
};

// The character the user steers: it runs, strafes and jumps over the tile grid, throws birds,
// collects pickups, activates save points, falls through holes and walks into the exit portal.
// The level creates and initialises it; the play screen forwards input and steps it, and deletes it.
class Player : public GameObject, private SavedState<PlayerState> {
public:
    // Reads soundconfig.txt, playerconfig.txt and playerfeetconfig.txt and loads the sounds.
    // A player of the level it is made in.
    explicit Player(Level* home);
    // Deletes the energy display (destroying every overlay); the scene objects go with the level.
    ~Player() override;

    // Builds the character in the scene on the start save point and takes the first save.
    void init();

    bool update(Ogre::FrameEvent evt) override;
    bool frameEnded(Ogre::FrameEvent evt) override { return true; }
    virtual bool keyPressed(const OIS::KeyEvent& evt);
    virtual bool keyReleased(const OIS::KeyEvent& evt);
    virtual bool mouseMoved(const OIS::MouseEvent& evt);
    virtual bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    virtual bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) { return true; }

    // True once after the player stepped into the open exit portal.
    bool consumePortalReached();
    std::vector<Projectile*> getThrownBirds() const { return thrownBirds; }

    void saveState();
    void restoreSavedState();
    void interact();
    void collideWhileFalling();

    // Extra world-space velocity from demons' pushes; fades by 5 % every 1/60 s.
    Ogre::Vector3 knockback = Ogre::Vector3::ZERO;

    // Read-only views for the play screen and tests.
    AnimationBlender* getBlender() const { return blender; }
    EnergyDisplay* getEnergyDisplay() const { return energyDisplay; }
    const Ogre::Vector3& getVelocity() const { return velocity; }
    const Ogre::Vector3& getFallVelocity() const { return fallVelocity; }
    bool isDead() const { return dead; }
    bool isJumping() const { return jumping; }
    bool isNormalJump() const { return normalJump; }
    bool isPortalOpened() const { return portalOpened; }
    bool isGoldBirdFound() const { return goldBirdFound; }
    int getFacing() const { return facing; }
    int getKeyItemsLeft() const { return keyItemsLeft; }
    int getDemonsLeft() const { return demonsLeft; }
    int getGroundKind() const { return groundKind; }
    int getBirdsThrown() const { return birdsThrown; }
    float getJumpSpeed() const { return jumpSpeed; }
    float getSpeedRun() const { return speedRun; }
    float getMaxSpeedRun() const { return maxSpeedRun; }
    float getCollisionBoxSize() const { return collisionBoxSize; }
    float getReloadTime() const { return reloadTime; }
    Tile* getCurrentSavePoint() const { return currentSavePoint; }
    Ogre::ParticleEmitter* getRunDustEmitter() const { return runDust.emitter(); }
    Ogre::ParticleEmitter* getLandDustEmitter() const { return landDust.emitter(); }
    const std::string& getMessage() const { return message; }

private:
    void jumpStep();
    void fallStep(float dt);
    void accelerationStep(float dt);
    void countDeadDemons();
    void openPortalWhenDone();
    void updateBirds(const Ogre::FrameEvent& evt);
    void updateFacing();
    void walkingFootsteps();
    void dustEffects();
    void die();
    void respawn();
    void startJump(bool platformJump);
    void throwBird();
    // Blend by the movement keys held: W, then D, then A, then S, else idle.
    void blendByHeldKeys();
    // Speeds from the movement keys still held, after one is let go.
    void moveByHeldKeys();
    // After a strafe key is let go: W, then S, else idle.
    void blendAfterStrafe();
    // After W or S is let go: D, then A, else idle.
    void blendAfterForwardBack();
    void blendLooping(const char* animation);
    void blendIdle();

    // The blocked-move resolution: the move into the first tile that passes `blocks` ends touching
    // that tile on the axis it came from (or, where that spot is blocked too, where the step began);
    // `cancelX` / `cancelZ` say what stopping an axis means. A move mostly along one axis that meets
    // only the tile's corner, overlapping it by no more than `slack` on the other axis, slides
    // off the corner instead, into the opening beside it, when nothing blocks the box there, the
    // opening has ground to run on (a gap beside a wall's end is no way through) and the player does
    // not steer away from it.
    void resolveBlockedMove(const std::function<bool(Tile*)>& blocks, const std::function<void()>& cancelX,
                            const std::function<void()>& cancelZ, float slack = 0);
    // A jump that lands by no more than the corner slack beside the ground (short of a ledge, past
    // it, or off its corner) is put onto it by the least move: the tile it lands on, or null.
    Tile* landOnLedge();
    bool boxOverlaps(Tile* tile, float boxX, float boxZ) const;
    bool anyBlocking(const std::function<bool(Tile*)>& blocks, float boxX, float boxZ) const;
    // The tiles whose cells the collision box at (boxX, boxZ) may overlap, from the level's grid, in
    // the level's order: the tiles a walk through the whole level would test, without the walk.
    std::vector<Tile*> tilesNear(float boxX, float boxZ) const;

    // The footstep sound of an action ("walk", "jump", "land") on a ground kind.
    static std::string footstep(const char* action, int kind);

    float cameraStartPitch;
    AnimationBlender* blender = nullptr;
    OwnedParticles runDust;
    OwnedParticles landDust;
    float speedRun;
    float speedStrafe;
    float speedWalk;
    float accelerationRun;
    float maxSpeedRun;
    float jumpHeight;
    float jumpSpeed;
    float jumpDuration;
    float rotateSpeed;
    GameTimer reloadTimer;
    GameTimer jumpTimer;
    GameTimer footstepTimer;
    GameTimer deathClickTimer;
    GameTimer deathTimer;
    GameTimer messageTimer;
    GameTimer landDustTimer;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 frameStartVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 acceleration = Ogre::Vector3::ZERO;
    Ogre::Vector3 maxVelocity = Ogre::Vector3(1000, 1000, 1000);
    Ogre::Vector3 minVelocity = Ogre::Vector3(-1000, -1000, -1000);
    Ogre::Vector3 previousPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 fallVelocity = Ogre::Vector3::ZERO;
    // The node's turn at the last save point (Ogre holds the live one); its place is respawnPosition.
    Ogre::Quaternion savedOrientation = Ogre::Quaternion::IDENTITY;
    EnergyDisplay* energyDisplay = nullptr;
    Level* level;
    MessageDisplay* messageDisplay;
    Tile* currentSavePoint = nullptr;
    SoundManager* soundManager;
    std::string message;
    std::vector<Creature*> creatures;
    std::vector<Tile*> tiles;
    std::vector<Pickup*> pickups;
    std::vector<Trigger*> triggers;
    // Every bird ever thrown, so the player can delete them: a bird may be in flight, kept by the
    // save point, both or neither once it has been removed from play.
    std::vector<Projectile*> allBirds;
    bool dead = false;
    bool jumping = false;
    // A movement key was let go during the jump: the speeds follow the held keys on landing.
    bool releasedInAir = false;
    bool footstepsOn = false;
    bool forwardHeld = false;
    bool backHeld = false;
    bool rightHeld = false;
    bool leftHeld = false;
    bool portalReached = false;
    bool normalJump = true;
    bool cornMessageOn = false;
    bool killMessageOn = false;
    bool launched = false;
    // The step that ends a jump is testing the ground under the landing.
    bool landing = false;
    float maxEnergy;
    float birdEnergyCost;
    float collisionBoxSize;
    // How far a wall's corner or a ledge may be missed and still be slid round or landed on: a third
    // of the collision box's width.
    float cornerSlack;
    float respawnPosition[3] = {0, 0, 0};
    float runForwardLeftFoot;
    float runForwardRightFoot;
    float lastJumpTime = 0;
    float footstepLength = 0;
    float runAnimationValue;
    float animationSpeed = 1.0f;
    float reloadTime;
    int keyItemsTotal = 0;
    int demonsTotal = 0;
    // The GridHeading nearest the way the player looks: the way a thrown bird flies.
    int facing = 0;
    int birdsThrown = 0;
    int groundKind = 0;
};
