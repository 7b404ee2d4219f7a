#pragma once

#include "common/Headings.h"
#include "game/core/GameClock.h"
#include "game/core/SavedState.h"
#include "game/objects/GameObject.h"
#include "game/render/OwnedParticles.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre {
class AnimationState;
}  // namespace Ogre
class Level;
class Pickup;
class SoundManager;
class Tile;

// What a save point keeps of a thrown bird.
struct ProjectileState {
    int direction = 0;
    int flipCount = 0;
    int maxFlips = 0;
    bool finished = false;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
};

// A thrown bird. It flies straight over the tile grid along one of the four grid directions at a
// fixed height and offers every tile in its lane to the tile itself: platforms flip, cracked ones
// break, low walls burn, tornadoes turn the bird a quarter turn. Every tile it sets off is a flip
// with a rising tone and knocks the pickups off that tile. After its last flip, or some time
// without one, it bursts; its thrower removes it once the burst has played out. A demon fires the
// same object as a fireball (owner 1): no bird mesh, a fire effect instead, and it never expires.
class Projectile : public GameObject, private SavedState<ProjectileState> {
public:
    // Direction: a GridHeading. Owner: 0 the player, 1 a demon.
    // A bird thrown in the level, among its tiles.
    Projectile(Level* home, float x, float y, float z, std::vector<Tile*> tiles, int direction, int owner);
    ~Projectile() override;

    bool update(Ogre::FrameEvent evt) override;
    bool frameEnded(Ogre::FrameEvent evt) override { return true; }

    bool isFinished() const { return flipCount >= maxFlips || finished; }
    void hideBird();
    // True (and the burst switched off) once the bird burst more than 2000 ms ago.
    bool explosionDone();
    // Takes the bird out of the scene; a bird kept at a checkpoint is only hidden, so a restore can
    // bring it back. Harmless when called again.
    void removeFromScene();
    void saveState();
    void restoreState();

    int getDirection() const { return direction; }
    int getFlipCount() const { return flipCount; }
    int getMaxFlips() const { return maxFlips; }
    bool isKeptAtCheckpoint() const { return keptAtCheckpoint; }
    bool isRemoved() const { return removed; }
    const std::string& getName() const { return name; }
    const std::vector<Tile*>& getPath() const { return path; }
    Ogre::ParticleSystem* getExplosion() const { return explosion.system(); }
    const Ogre::Vector3& getVelocity() const { return velocity; }

    void turnLeft();
    void turnRight();

private:
    void createVisuals(float x, float y, float z);
    void buildPath(const std::vector<Tile*>& tiles, int newDirection);
    // The bird is past the tile's centre line (direction table): the tile has been reached.
    bool reached(Tile* tile);
    void setDirectionVelocity();
    bool alongX() const { return direction == GridHeading::PlusX || direction == GridHeading::MinusX; }
    void burst();
    void collectPickupsOn(Tile* tile);

    Ogre::AnimationState* animation = nullptr;
    OwnedParticles explosion;
    OwnedParticles demonFire;  // a demon's fireball only
    float flightSpeed;
    GameTimer flapTimer;
    GameTimer explosionTimer;
    GameTimer flipTimer;
    Level* level;
    SoundManager* sounds;
    bool keptAtCheckpoint = false;
    bool redirectPending = false;
    bool removed = false;
    float liveTimeAfterLastFlip;
    float extraHeight;
    // The node's place and turn at the last save point (Ogre holds the live ones).
    Ogre::Vector3 savedPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion savedOrientation;
    int owner;
    std::vector<Tile*> path;
    std::vector<Tile*> allTiles;
    std::vector<Pickup*> pickups;
    std::string name;
};
