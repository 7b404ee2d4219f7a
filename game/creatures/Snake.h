#pragma once

#include "game/core/GameClock.h"
#include "game/core/SavedState.h"
#include "game/creatures/Creature.h"
#include "game/render/OwnedParticles.h"

#include <OgreVector.h>

#include <deque>
#include <vector>

namespace Ogre {
class AnimationState;
}  // namespace Ogre
class Level;

// What a save point keeps of a snake.
struct SnakeState {
    // The tiles the snake covers, tail first.
    std::deque<Tile*> body;
    int length = 0;
    int direction = 0;
    bool alive = true;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    float stepX = 0, stepZ = 0;
    std::vector<Tile*> tiles;
    // Only the black snake's timer is kept; a white snake goes on timing its stuck wait across a
    // restore.
    GameTimer blackMoveTimer;
};

// Crawls in a straight line over platforms that can be set off and turns them over as it goes; its
// body is the platforms it covers, at most `length` of them, and the one left behind the tail is
// turned back. A black snake crawls onto platforms showing their first side, a white one onto
// turned platforms. At a closed way it turns to a random open side; with both sides closed it gives
// up its body one platform at a time and dies when nothing is left. It never looks at the player.
class Snake : public Creature, private SavedState<SnakeState> {
public:
    enum Colour { Black = 0, White = 1 };

    // Direction: a GridHeading.
    Snake(Level* home, int direction, int length, int colour);

    bool update(Ogre::FrameEvent evt) override;
    void setup(std::vector<Tile*> tiles) override;
    bool isAliveOrCounted() override { return alive; }
    void saveState() override;
    void restoreState() override;

    void setDirection(int d);
    void think();

    // The body, tail first, and the most tiles it may hold.
    using SnakeState::body;
    using SnakeState::length;

    // Read by tests and tools.
    int getDirection() const { return direction; }
    int getColour() const { return colour; }
    bool isAlive() const { return alive; }
    float getCellTime() const { return cellTime; }
    const Ogre::Vector3& getVelocity() const { return velocity; }
    Ogre::ParticleEmitter* getDeathEmitter() const { return deathParticles.emitter(); }
    Ogre::ParticleEmitter* getMoveEmitter() const { return moveParticles.emitter(); }

private:
    // Can be set off now and shows the side this snake's colour crawls onto.
    bool suitable(Tile* tile);
    GameTimer& moveTimer() { return colour == Black ? blackMoveTimer : whiteMoveTimer; }
    void turn();

    Ogre::AnimationState* animation = nullptr;
    int colour;
    Level* level;
    // The node's place at the last save point (Ogre holds the live one).
    float savedX = 0, savedZ = 0;
    GameTimer whiteMoveTimer;
    float speed = 0;
    float cellTime = 0;
    OwnedParticles moveParticles;
    OwnedParticles deathParticles;
    GameTimer deathTimer;
};
