/*
 * Runs one rabbit. Each update moves it by its velocity, drops it when its cell has no tile or a
 * tile whose state is not 0, and, once the player has come within range, hops one 16-unit cell at
 * a time toward the player along the axis of the larger gap. A hop needs a free neighbouring cell,
 * triggers the tile the rabbit stands on, and follows a fixed up-then-down height profile timed by
 * jumpTimer. Save and restore keep the ground position beside the SavedState snapshot.
 */
#include "game/creatures/Rabbit.h"

#include "game/creatures/CreatureConfig.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"

#include <Ogre.h>

#include <cmath>

namespace {
const char* RabbitAttackSound = "Creatures/rabbit_attack.wav";
const char* RabbitJumpSound = "Creatures/rabbit_jump.wav";
const char* RabbitFallSound = "Creatures/rabbit_fall.wav";
}  // namespace

Rabbit::Rabbit(Level* home, int r) {
    direction = r;
    keep();
    level = home;
    meshName = "rabbit.mesh";
    jumpTimer.reset();
    fallTimer.reset();
    const std::string path = CreatureConfig::pathFor("Rabbit", "rabbitconfig", level->getDifficulty());
    // Words 4, 6, 8 and 10 of the file: hop speed, range, jump height and fall speed.
    const std::vector<float> values = CreatureConfig::readByPosition(path, {4, 6, 8, 10});
    speed = values[0];
    range = values[1];
    jumpHeight = values[2];
    fallSpeed = values[3];
    // Only the speed is checked, since it divides the 16-unit cell. Speed 32 gives hopTime 0.5 s,
    // and a jump height of 8 then gives jumpSpeed 8 / 0.25 = 32, reaching the top at half the hop.
    CreatureConfig::requirePositive(path, "hop speed", speed);
    hopTime = 16 / speed;
    jumpSpeed = jumpHeight / (hopTime * 0.5f);
    sounds = SoundManager::instance();
    for (const char* sound : {RabbitAttackSound, RabbitJumpSound, RabbitFallSound})
        sounds->loadSound(sound, false);
}

void Rabbit::setup(std::vector<Tile*> levelTiles) {
    tiles = std::move(levelTiles);
    player = level->getPlayer();
    saveState();
    setAnimation("idle", true);
}

void Rabbit::play(const char* sound) {
    const Ogre::Vector3& p = node->getPosition();
    sounds->playSoundAt(sound, 1.0f, p.x, p.y, p.z);
}

void Rabbit::setAnimation(const std::string& name, bool enabled) {
    // animation keeps the last name set, so callers disable the old clip first and enable the new
    // one last. Only that clip gets update's time.
    animation = entity->getAnimationState(name);
    animation->setLoop(true);
    animation->setEnabled(enabled);
}

void Rabbit::setDirection(int d) {
    direction = d;
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    velocity = Ogre::Vector3::ZERO;
    // Orientation and velocity are rebuilt from scratch, and an unknown code leaves the rabbit
    // unturned and still.
    if (CreatureDirection::yawOf(d) != 0)
        node->yaw(Ogre::Degree(CreatureDirection::yawOf(d)), Ogre::Node::TS_LOCAL);
    switch (d) {
        case GridHeading::PlusX: velocity.x = speed; break;
        case GridHeading::MinusX: velocity.x = -speed; break;
        case GridHeading::PlusZ: velocity.z = speed; break;
        case GridHeading::MinusZ: velocity.z = -speed; break;
        default: break;
    }
}

void Rabbit::detectPlayer() {
    if (!player)
        return;
    // The range is a square: both gaps must be under range. alerted stays set until restoreState,
    // and the attack sound plays only on entering the range.
    if (std::fabs(player->getX() - getX()) < range && std::fabs(player->getZ() - getZ()) < range) {
        alerted = true;
        if (!inRangeLastFrame)
            play(RabbitAttackSound);
        inRangeLastFrame = true;
    } else {
        inRangeLastFrame = false;
    }
}

void Rabbit::findFreeDirections() {
    const float x = getX(), z = getZ();
    // Neighbour cell centres are listed in the order +x, -x, +z, -z, and free is indexed with the
    // GridHeading codes that chooseHop passes.
    const float cx[4] = {x + 16, x - 16, x, x};
    const float cz[4] = {z, z, z + 16, z - 16};
    for (int d = 0; d < 4; ++d)
        for (Tile* tile : tiles)
            if (contains(tile, cx[d], cz[d]))
                free[d] = tile->canBeTriggered() && tile->getState() == 0;
}

void Rabbit::tryHop(Tile* tile, int d, bool sameCell) {
    // Taking a direction clears its free flag, so another tile under the rabbit in the same pass
    // cannot take it again.
    if (free[d]) {
        free[d] = false;
        tile->trigger(GridHeading::MinusX);
        setDirection(d);
        jumping = true;
    } else {
        velocity = Ogre::Vector3::ZERO;
        // Even when blocked, a rabbit sharing the player's cell triggers the tile under it.
        if (sameCell)
            tile->trigger(GridHeading::MinusX);
    }
}

void Rabbit::chooseHop() {
    if (!player)
        return;
    const float x = getX(), z = getZ();
    const float playerX = player->getX(), playerZ = player->getZ();
    const float adx = std::fabs(x - playerX), adz = std::fabs(z - playerZ);
    findFreeDirections();
    const bool sameCell = getColumn() == player->getColumn() && getRow() == player->getRow();
    for (Tile* tile : tiles) {
        if (!contains(tile, x, z))
            continue;
        // The larger gap picks the axis, x on a tie. A direction is tried when the player is at
        // least 8 past the rabbit that way: a rabbit at x = 32 and a player at 20 give 28 <= 32,
        // so -x. In the player's cell, both ways are tried.
        if (adx >= adz) {
            if (playerX + 8 <= x || sameCell)
                tryHop(tile, GridHeading::MinusX, sameCell);
            if (playerX - 8 >= x || sameCell)
                tryHop(tile, GridHeading::PlusX, sameCell);
        } else {
            if (playerZ + 8 <= z || sameCell)
                tryHop(tile, GridHeading::MinusZ, sameCell);
            if (playerZ - 8 >= z || sameCell)
                tryHop(tile, GridHeading::PlusZ, sameCell);
        }
    }
}

void Rabbit::jumpStep() {
    setAnimation("idle", false);
    setAnimation("jump", true);
    const float t = jumpTimer.getMilliseconds() * 0.001f;
    const float d = t - lastJumpTime;
    const float T = hopTime, v = jumpSpeed;
    float y = getY();
    // A frame wholly in the first half rises, one in the second half falls, and one straddling the
    // midpoint rises to it and falls after it. With T = 0.5 and v = 32, going from 0.2 to 0.3 s
    // adds 1.6 and then removes 1.6.
    if (lastJumpTime < T && t <= T / 2)
        y += d * v;
    else if (lastJumpTime < T && lastJumpTime >= T / 2)
        y -= d * v;
    else if (lastJumpTime < T)
        y += (T / 2 - lastJumpTime) * v - (t - T / 2) * v;
    else
        y -= d * v;
    lastJumpTime = t;
    // Landing is the first frame below 0: the rabbit snaps to the grid, plays the jump sound and
    // restarts jumpTimer.
    if (y < 0) {
        velocity = Ogre::Vector3::ZERO;
        y = 0;
        snapToGrid();
        setAnimation("jump", false);
        setAnimation("idle", true);
        jumping = false;
        lastJumpTime = 0;
        jumpTimer.reset();
        play(RabbitJumpSound);
    }
    setY(y);
}

void Rabbit::drop() {
    dropped = true;
    jumping = false;
    setAnimation("idle", false);
    setAnimation("fall", true);
    velocity = Ogre::Vector3(0, -fallSpeed, 0);
    if (fallSoundArmed) {
        play(RabbitFallSound);
        fallSoundArmed = false;
    }
}

bool Rabbit::update(Ogre::FrameEvent evt) {
    const float dt = evt.timeSinceLastFrame;
    if (animation)
        animation->addTime(dt);
    node->translate(velocity * dt, Ogre::Node::TS_PARENT);
    if (!jumping && !falling) {
        // Checked only on the ground. A tile whose state is not 0 also starts the fall timer, and
        // after 3 s the rabbit is hidden and stops sinking.
        tileBelow = level->getTileMap().at(getColumn(), getRow());
        if (!tileBelow) {
            drop();
        } else if (tileBelow->getState() != 0) {
            drop();
            fallTimer.reset();
            falling = true;
        }
    }
    if (falling && fallTimer.getMilliseconds() > 3000) {
        node->setVisible(false, true);
        velocity.y = 0;
    }
    detectPlayer();
    if (alerted && !dropped) {
        if (jumping)
            jumpStep();
        if (!jumping)
            chooseHop();
    }
    return true;
}

void Rabbit::saveState() {
    keep();
    savedX = getX();
    savedZ = getZ();
}

void Rabbit::restoreState() {
    node->setVisible(true, true);
    falling = false;
    setAnimation("jump", false);
    setAnimation("fall", false);
    setAnimation("idle", true);
    // The kept fields come back first; then the rabbit is set on the ground at y = 0 at the saved
    // x and z.
    restoreKept();
    setY(0);
    setX(savedX);
    setZ(savedZ);
    alerted = dropped = inRangeLastFrame = false;
    fallSoundArmed = true;
}
