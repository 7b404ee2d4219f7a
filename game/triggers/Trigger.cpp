/*
 * Implements the trigger's distance test. update gathers the player's X/Z when there is a player
 * and, only when birds are watched, the thrown birds' X/Z. It then passes them to testTargets,
 * which calls fire() on a match. The base fire does nothing and leaves fired unchanged, so
 * stopping later tests depends on a subclass's fire.
 */
#include "game/triggers/Trigger.h"

#include "game/level/Level.h"
#include "game/level/LevelHooks.h"

Trigger::Trigger(Level* home) : level(home), number(0), testsBirds(false), testsPlayer(false), range(0) {}

Trigger::~Trigger() = default;

bool Trigger::update(Ogre::FrameEvent) {
    if (fired)
        return true;
    Player* player = level->getPlayer();
    std::pair<float, float> position;
    const bool hasPlayer = LevelHooks::playerPosition(player, position.first, position.second);
    std::vector<std::pair<float, float>> birds;
    if (testsBirds)
        birds = LevelHooks::thrownBirdPositions(player);
    testTargets(hasPlayer ? &position : nullptr, birds);
    return true;
}

void Trigger::testTargets(const std::pair<float, float>* player,
                          const std::vector<std::pair<float, float>>& birds) {
    if (fired)
        return;
    // The player is tested first. The bird test below still runs in the same call, because fired
    // is not checked again between the two.
    if (testsPlayer && player && inRange(player->first, player->second))
        fire();
    if (testsBirds) {
        for (const auto& bird : birds) {
            // The loop stops at the first bird in range, so birds cause at most one fire() per
            // call.
            if (inRange(bird.first, bird.second)) {
                fire();
                break;
            }
        }
    }
}

bool Trigger::inRange(float otherX, float otherZ) {
    const float dx = getX() - otherX;
    const float dz = getZ() - otherZ;
    // range is compared with the squared distance. With range 25, a target fires only when it is
    // closer than 5 units.
    return dx * dx + dz * dz < range;
}

bool Trigger::frameEnded(Ogre::FrameEvent) {
    return true;
}
void Trigger::setup() {}
bool Trigger::isMusicTrigger() {
    return false;
}
void Trigger::saveState() {}
void Trigger::restoreState() {}
void Trigger::hide() {}
void Trigger::fire() {}
