#pragma once

#include "game/core/GameClock.h"
#include "game/core/SavedState.h"
#include "game/creatures/Creature.h"

#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre {
class AnimationState;
}
class Level;
class Player;
class SoundManager;

// What a save point keeps of a rabbit; a restore puts it back on the ground, calm and idle.
struct RabbitState {
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    int direction = 0;
    std::vector<Tile*> tiles;
};

// Sits still until the player comes near, then hops toward the player one cell at a time, only onto
// platforms that can be set off and show their first side. Each platform it hops away from is set
// off; in the player's cell, unable to hop on, it sets off its own platform under both of them. With
// no ground, or on a turned platform, it falls out of the game. It never counts for the portal.
class Rabbit : public Creature, private SavedState<RabbitState> {
public:
    // Direction: a GridHeading.
    Rabbit(Level* home, int direction);

    bool update(Ogre::FrameEvent evt) override;
    void setup(std::vector<Tile*> tiles) override;
    bool isAliveOrCounted() override { return alive; }
    void saveState() override;
    void restoreState() override;

    void setAnimation(const std::string& name, bool enabled);
    void setDirection(int d);
    void detectPlayer();
    void findFreeDirections();
    void chooseHop();
    void jumpStep();

    // Read by tests and tools.
    bool isAlerted() const { return alerted; }
    bool isJumping() const { return jumping; }
    bool isDropped() const { return dropped; }
    bool isFalling() const { return falling; }
    int getDirection() const { return direction; }
    bool isFree(int d) const { return free[d]; }
    float getHopTime() const { return hopTime; }
    float getRange() const { return range; }
    const Ogre::Vector3& getVelocity() const { return velocity; }
    Ogre::AnimationState* getAnimation() const { return animation; }

private:
    // Sets the tile off, and when `hop`, starts a hop in direction d (after clearing its free flag);
    // the hop only starts when the way is free.
    void tryHop(Tile* tile, int d, bool sameCell);
    void drop();
    void play(const char* sound);

    Ogre::AnimationState* animation = nullptr;
    float jumpHeight = 0;
    float jumpSpeed = 0;
    float hopTime = 0;
    GameTimer jumpTimer;
    float lastJumpTime = 0;
    bool alive = true;
    bool jumping = false;
    bool alerted = false;
    Level* level;
    Player* player = nullptr;
    bool free[4] = {false, false, false, false};
    bool dropped = false;
    float speed = 0;
    float fallSpeed = 0;
    float range = 0;
    // The node's place at the last save point (Ogre holds the live one).
    float savedX = 0, savedZ = 0;
    Tile* tileBelow = nullptr;
    SoundManager* sounds;
    bool inRangeLastFrame = false;
    bool fallSoundArmed = true;
    GameTimer fallTimer;
    bool falling = false;
};
