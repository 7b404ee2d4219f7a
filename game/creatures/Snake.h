#pragma once

#include "game/core/GameClock.h"
#include "game/creatures/Creature.h"
#include "game/render/OwnedParticles.h"

#include <OgreVector.h>

#include <deque>
#include <vector>

namespace Ogre {
class AnimationState;
}  // namespace Ogre
class Level;

// Crawls in a straight line over platforms that can be set off and turns them over as it goes; its
// body is the platforms it covers, at most `length` of them, and the one left behind the tail is
// turned back. A black snake crawls onto platforms showing their first side, a white one onto
// turned platforms. At a closed way it turns to a random open side; with both sides closed it gives
// up its body one platform at a time and dies when nothing is left. It never looks at the player.
class Snake : public Creature {
public:
    enum Colour { Black = 0, White = 1 };

    // Direction: 0 +x, 1 -x, 2 +z, 3 -z.
    Snake(Level* home, int direction, int length, int colour);

    bool update(Ogre::FrameEvent evt) override;
    void setup(std::vector<Tile*> tiles) override;
    bool isAliveOrCounted() override { return alive; }
    void saveState() override;
    void restoreState() override;

    void setDirection(int d);
    void think();

    // The tiles the snake covers, tail first.
    std::deque<Tile*> body;
    int length;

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
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 savedVelocity = Ogre::Vector3::ZERO;
    int direction;
    int savedDirection;
    int savedLength;
    int colour;
    bool alive = true;
    bool savedAlive = true;
    std::vector<Tile*> tiles;
    std::vector<Tile*> savedTiles;
    std::deque<Tile*> savedBody;
    Level* level;
    float stepX = 0, stepZ = 0;
    float savedStepX = 0, savedStepZ = 0;
    float savedX = 0, savedZ = 0;
    GameTimer blackMoveTimer;
    GameTimer whiteMoveTimer;
    unsigned long savedMoveStart = 0;
    float speed = 0;
    float cellTime = 0;
    OwnedParticles moveParticles;
    OwnedParticles deathParticles;
    GameTimer deathTimer;
};
