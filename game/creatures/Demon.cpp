/*
 * Drives one demon each step: update moves it by the velocity settled in the previous step, and
 * think then works out ground contact and which of three cells 16 units away brings it nearer the
 * player. Grounded, it runs the hidden, watching and chasing state machine; off an edge, it starts
 * a hop. In chase, actionTimer is shared by pushes and shots, and searchTimer serves both the
 * appearance delay and re-aiming. Fireballs are owned here, updated with the demon and deleted
 * once their explosion ends. Save and restore keep the DemonState snapshot plus the node's
 * position.
 */
#include "game/creatures/Demon.h"

#include "game/camera/FollowCamera.h"
#include "game/camera/ShakeEffectList.h"
#include "game/core/ConfigReader.h"
#include "game/creatures/CreatureConfig.h"
#include "game/level/Level.h"
#include "game/player/AnimationBlender.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"

#include <Ogre.h>

#include <algorithm>
#include <cstdlib>

namespace {
const char* LandSound = "Creatures/Demon/Demon_Land.wav";
const char* FallSound = "Creatures/Demon/Demon_Fall.wav";
const char* AttackSound = "Creatures/Demon/Demon_attack.wav";
const char* FlameSound = "Creatures/Demon/Demon_Flame.wav";
const char* JumpSound = "Creatures/Demon/Demon_Jump.wav";
const char* PushSound = "Creatures/Demon/Demon_push.wav";
const char* WalkSound = "Creatures/Demon/Demon_walk.wav";

const float Gravity = -196.0f;
// Within 10 units the demon pushes, within 75 units it may shoot.
const float PushDistance2 = 100.0f;
const float FireDistance2 = 5625.0f;

// The yaw of a DemonHeading; an unknown number keeps the mesh's yaw 0.
float demonYaw(int facing) {
    static const float yaws[4] = {90, 0, -90, 180};
    return facing >= 0 && facing <= 3 ? yaws[facing] : 0;
}

// A fireball flies by the grid's count (GridHeading): the demon's +z and -x have other numbers there.
int birdCode(int facing) {
    switch (facing) {
        case DemonHeading::PlusZ: return GridHeading::PlusZ;
        case DemonHeading::MinusX: return GridHeading::MinusX;
        default: return facing;
    }
}
}  // namespace

Demon::Demon(Level* home, int r, int, int) : targetYaw(demonYaw(r)), shownYaw(demonYaw(r)) {
    state = Hidden;
    facing = r;
    meshName = "demon.mesh";
    level = home;
    const std::string path = CreatureConfig::pathFor("Demon", "demonconfig", level->getDifficulty());
    ConfigReader config(path);
    speed = config.getFloat("Demonspeed");
    searchTime = config.getFloat("Searchtime") * 1000;
    reloadTime = config.getFloat("Reloadtime") * 1000;
    const float start = config.getFloat("StartDistance");
    const float stop = config.getFloat("StopDistance");
    // Config distances are multiplied by 15 before squaring, so a StartDistance of 4 becomes
    // (4·15)² = 3600 and is compared with squared ground distances; the times above are read in
    // seconds and kept in milliseconds.
    startDistance2 = start * start * 225;
    stopDistance2 = stop * stop * 225;
    sizeX = config.getFloat("SizeX");
    // The depth of the foot print comes from the SizeY key.
    sizeZ = config.getFloat("SizeY");

    searchTimer.reset();
    actionTimer.reset();
    // The demon stays hidden for 1000 to 5999 ms, measured by searchTimer from its reset above.
    appearanceDelay = static_cast<unsigned long>(std::rand() % 5000 + 1000);

    sounds = SoundManager::instance();
    for (const char* sound : {LandSound, FallSound, AttackSound, FlameSound, JumpSound, PushSound, WalkSound})
        sounds->loadSound(sound, false);
    walkSoundTimer.reset();
    // Takes the first snapshot, so a restore before any save point returns the kept fields to
    // these starting values.
    keep();
}

Demon::~Demon() {
    // Fireballs go before the blender; the demon owns both.
    removeFireballs();
    delete blender;
}

void Demon::removeFireballs() {
    for (auto it = fireballs.rbegin(); it != fireballs.rend(); ++it) {
        (*it)->removeFromScene();
        delete *it;
    }
    fireballs.clear();
}

void Demon::setup(std::vector<Tile*> levelTiles) {
    tiles = std::move(levelTiles);
    computeStep();
    // The blender is built on the entity, so the demon must already have its entity and node when
    // setup runs.
    blender = new AnimationBlender(entity);
    blender->init("idle");
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    fireHair.create(scene, SceneNames::next(SceneNames::Kind::DemonHair), "demonHead");
    // The flame hair stays off until the demon appears; runStateMachine turns it on.
    fireHair.emitter()->setEnabled(false);
    Ogre::SceneNode* hairNode = node->createChildSceneNode();
    // Placed 23 units above the demon's origin in the parent's frame, so it moves and turns with
    // the demon's node.
    hairNode->translate(Ogre::Vector3(0, 23, 0), Ogre::Node::TS_PARENT);
    fireHair.attachTo(hairNode);
    // Hidden until it drops in; the level's first step does not update creatures yet.
    entity->setVisible(false);
}

// Each step is 8 units, half a 16-unit cell, and think looks two steps ahead. An unknown facing
// leaves both steps at 0, so every candidate cell is the demon's own spot.
void Demon::computeStep() {
    stepX = stepZ = 0;
    switch (facing) {
        case DemonHeading::PlusX: stepX = 8; break;
        case DemonHeading::PlusZ: stepZ = 8; break;
        case DemonHeading::MinusX: stepX = -8; break;
        case DemonHeading::MinusZ: stepZ = -8; break;
        default: break;
    }
}

Ogre::Vector3 Demon::turnToward(const Ogre::Vector3& target) {
    const Ogre::Vector3& p = node->getPosition();
    const float dx = target.x - p.x, dz = target.z - p.z;
    using namespace DemonHeading;
    // The larger gap picks the axis. For dx = 5, dz = -10 the second branch sees -10 < -5 and
    // faces -z; for dx = dz = 5 it faces +x.
    if (dx >= 0 && dz >= 0)
        facing = dz > dx ? PlusZ : PlusX;
    else if (dx >= 0)
        facing = dz < -dx ? MinusZ : PlusX;
    else if (dz >= 0)
        facing = dz > -dx ? PlusZ : MinusX;
    else
        facing = dz < dx ? MinusZ : MinusX;
    targetYaw = demonYaw(facing);
    computeStep();
    static const Ogre::Vector3 units[4] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z,
                                           Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z};
    return units[facing];
}

void Demon::play(const char* sound) {
    const Ogre::Vector3& p = node->getPosition();
    sounds->playSoundAt(sound, 1.0f, p.x, p.y, p.z);
}

void Demon::startJump() {
    play(JumpSound);
    // With Gravity at -196, an upward speed of 100 peaks after about 0.51 s, and think clears
    // jumping there.
    velocity = Ogre::Vector3(0, 100, 0);
    jumping = true;
}

bool Demon::update(Ogre::FrameEvent evt) {
    // The height before this step's move; think looks for ground only when this was at or above
    // -0.1.
    previousY = node->getPosition().y;
    // A long stall is clamped to 0.5 s, and the clamped time is written back into evt so the
    // fireballs advance by the same amount.
    const float dt = std::min(evt.timeSinceLastFrame, 0.5f);
    evt.timeSinceLastFrame = dt;
    // The move uses the velocity think settled in the previous step; think then reads the new
    // position.
    node->translate(appliedVelocity * dt, Ogre::Node::TS_PARENT);
    think(dt);
    // Walked backward so that erasing index i does not shift the fireballs still to be visited. A
    // finished fireball is first only hidden, then deleted once its explosion is over.
    for (std::size_t i = fireballs.size(); i-- > 0;) {
        Projectile* fireball = fireballs[i];
        fireball->update(evt);
        if (fireball->isFinished() && fireball->explosionDone()) {
            fireball->removeFromScene();
            delete fireball;
            fireballs.erase(fireballs.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (fireball->isFinished()) {
            fireball->hideBird();
        }
    }
    if (blender)
        blender->addTime(dt);
    return true;
}

bool Demon::overlaps(Tile* tile, float cx, float cz) const {
    const float tx = tile->getX(), tz = tile->getZ();
    // Tile squares span 8 on each side of the centre, and touching edges do not count as overlap.
    return tx - 8 < cx + sizeX && tx + 8 > cx - sizeX && tz - 8 < cz + sizeZ && tz + 8 > cz - sizeZ;
}

bool Demon::isOpen(float cx, float cz) const {
    for (Tile* tile : tiles)
        if (overlaps(tile, cx, cz) && tile->canStand() && !tile->isPillarOrWall())
            return true;
    return false;
}

void Demon::think(float dt) {
    const Ogre::Vector3 p = node->getPosition();
    const float x = p.x, y = p.y, z = p.z;
    const float sx = stepX, sz = stepZ;
    // Candidate cells 16 units away: ahead first, then the two sides. Facing +x (stepX 8, stepZ 0)
    // at (x, z), they are (x+16, z), (x, z+16) and (x, z-16).
    const float cellX[3] = {x + 2 * sx, x - 2 * sz, x + 2 * sz};
    const float cellZ[3] = {z + 2 * sz, z + 2 * sx, z - 2 * sx};

    appliedVelocity = Ogre::Vector3::ZERO;
    acceleration = Ogre::Vector3(0, Gravity, 0);

    // The yaw is rebuilt from identity each step and eased toward the target: with dt = 0.05, the
    // shown yaw covers a fifth of the remaining gap.
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    shownYaw += (targetYaw - shownYaw) * dt * 4.0f;
    node->yaw(Ogre::Degree(shownYaw), Ogre::Node::TS_LOCAL);

    velocity += acceleration * dt;
    // jumping marks only the rising part of a jump and ends at the apex; from then on the airborne
    // demon blends to the fall animation.
    if (velocity.y < 0 && jumping)
        jumping = false;

    // Without a player (never while a level is played) the demon sees nobody near.
    Player* player = level->getPlayer();
    // Placing a missing player 100000 units away keeps every distance test false, so the demon
    // never starts chasing.
    const float px = player ? player->getX() : x + 1.0e5f;
    const float pz = player ? player->getZ() : z;
    const float distance2 = (x - px) * (x - px) + (z - pz) * (z - pz);

    bool onGround = false;
    // Once the demon was below -0.1 at the start of a step, it never finds ground again and falls
    // until it leaves the world. Ground means a standable tile under the foot print, with the
    // demon no more than 2 above it.
    if (previousY >= -0.1f)
        for (Tile* tile : tiles)
            if (overlaps(tile, x, z) && tile->canStand() && y <= tile->getY() + 2) {
                onGround = true;
                break;
            }

    Sight sight{px, pz, distance2, sx, sz, false, 0, Ogre::Vector3(x, y, z)};
    bool open[3] = {false, false, false};
    float bestDistance2 = distance2;
    // betterCount counts each open cell that beats the best so far, and only cell 0 can set
    // aheadBetter, since the best starts at the demon's own distance. Against a current 60, cells
    // at 50, 40 and 45 give betterCount 2, with best at cell 1.
    for (int i = 0; i < 3; ++i) {
        open[i] = isOpen(cellX[i], cellZ[i]);
        if (!open[i])
            continue;
        const float d = (cellX[i] - px) * (cellX[i] - px) + y * y + (cellZ[i] - pz) * (cellZ[i] - pz);
        if (d < bestDistance2) {
            sight.aheadBetter = sight.aheadBetter || i == 0;
            ++sight.betterCount;
            bestDistance2 = d;
            sight.best = Ogre::Vector3(cellX[i], y, cellZ[i]);
        }
    }

    if (onGround) {
        if (velocity.y < 0)
            velocity.y = 0;
        // The first grounded step after a hop only stops the sideways drift; the state machine
        // waits for the next step.
        if (hopPending) {
            velocity.x = velocity.z = 0;
            hopPending = false;
        } else {
            runStateMachine(sight);
        }
    } else if (wasOnGround && !jumping) {
        startHop(open[1], open[2], cellX[1], cellZ[1], cellX[2], cellZ[2]);
    }
    wasOnGround = onGround;

    if (blender) {
        if (jumping)
            blender->blend("jump", AnimationBlender::FadeWhilePlaying, 0.2f, true);
        else if (!onGround)
            blender->blend("fall", AnimationBlender::FadeWhilePlaying, 0.2f, true);
    }
    // Kept for the next update's translate, so every velocity change made here takes effect one
    // step later.
    appliedVelocity = velocity;

    // The fall sound plays once, and only restoreState arms it again.
    if (y < -20 && fallSoundArmed) {
        play(FallSound);
        fallSoundArmed = false;
    }
    // Below -1000 the demon is out of the world, and isAliveOrCounted stays false until setCounted
    // is called.
    if (y < -1000) {
        inWorld = false;
        node->setVisible(false, true);
    }
}

void Demon::startHop(bool openB, bool openC, float bx, float bz, float cx, float cz) {
    const Ogre::Vector3 p = node->getPosition();
    startJump();
    hopPending = true;
    // This target is used only when the tile list holds no standable tile at all.
    Ogre::Vector3 target(p.x + 16, 0, p.z);
    // Side cell C wins over B. With neither open, the nearest standable tile by ground distance is
    // chosen; the list is scanned backward, so on a tie the later tile in the list is kept.
    if (openC) {
        target = Ogre::Vector3(cx, p.y, cz);
    } else if (openB) {
        target = Ogre::Vector3(bx, p.y, bz);
    } else {
        float nearest = 100000.0f;
        for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
            Tile* tile = *it;
            if (!tile->canStand())
                continue;
            const float dx = tile->getX() - p.x, dz = tile->getZ() - p.z;
            const float d = dx * dx + dz * dz;
            if (d < nearest) {
                nearest = d;
                target = Ogre::Vector3(tile->getX(), 0, tile->getZ());
            }
        }
    }
    // Toward a target at the demon's own height high in the air, the hop is nearly straight up.
    const Ogre::Vector3 n = (target - Ogre::Vector3(p.x, 0, p.z)).normalisedCopy();
    // The vertical part of n is dropped, because startJump already set velocity.y.
    velocity.x = 16 * n.x;
    velocity.z = 16 * n.z;
}

void Demon::runStateMachine(const Sight& sight) {
    const Ogre::Vector3 playerPoint(sight.px, 0, sight.pz);
    switch (state) {
        case Hidden:
            entity->setVisible(false);
            // The delay counts on searchTimer. The demon then drops in from y = 300 and lands
            // through the normal ground test in think.
            if (searchTimer.getMilliseconds() > appearanceDelay) {
                setY(300);
                node->setVisible(true, true);
                state = Watching;
                play(LandSound);
                if (fireHair.emitter())
                    fireHair.emitter()->setEnabled(true);
            }
            break;
        case Watching:
            turnToward(playerPoint);
            velocity.x = velocity.z = 0;
            // Chasing starts strictly inside the start distance; chase drops back to Watching only
            // beyond the stop distance.
            if (sight.distance2 < startDistance2) {
                state = Chasing;
                play(AttackSound);
            }
            if (blender)
                blender->blend("idle", AnimationBlender::FadeThenPlay, 0.4f, true);
            break;
        case Chasing: chase(sight); break;
        default: break;
    }
}

void Demon::push(float px, float pz) {
    play(PushSound);
    const Ogre::Vector3& p = node->getPosition();
    // The push is 250 along the ground direction from demon to player, added to the player's
    // knockback rather than replacing it.
    const Ogre::Vector3 n = Ogre::Vector3(px - p.x, 0, pz - p.z).normalisedCopy();
    if (Player* player = level->getPlayer())
        player->knockback += Ogre::Vector3(250 * n.x, 0, 250 * n.z);
    if (FollowCamera* camera = level->getCamera())
        for (float& held : camera->heldPosition)
            ShakeEffectList::instance()->add(held).start(10.0f, 0.025f, 0.1f, 0.25f);
    pushing = true;
    // actionTimer also gates shots, so a push delays the next fireball by the full reload time.
    actionTimer.reset();
}

void Demon::fireIfInLine(const Sight& sight) {
    // Nothing is fired until reloadTime ms after the last push or passed check, nor at a player 75
    // or more away.
    if (actionTimer.getMilliseconds() <= static_cast<unsigned long>(reloadTime) ||
        sight.distance2 >= FireDistance2)
        return;
    const Ogre::Vector3 p = node->getPosition();
    const float x = p.x, z = p.z, px = sight.px, pz = sight.pz;
    bool inLine = false;
    switch (facing) {
        // In line means ahead of the demon and strictly within 8 of its lane's centre. Facing +x
        // at (0, 0), a player at (40, 5) is in line; one at (40, 8) is not.
        case DemonHeading::PlusX: inLine = px > x && z - 8 < pz && pz < z + 8; break;
        case DemonHeading::PlusZ: inLine = pz > z && x - 8 < px && px < x + 8; break;
        case DemonHeading::MinusX: inLine = px < x && z - 8 < pz && pz < z + 8; break;
        case DemonHeading::MinusZ: inLine = pz < z && x - 8 < px && px < x + 8; break;
        default: break;
    }
    if (inLine) {
        fireballs.push_back(
            new Projectile(level, x + sight.stepX, p.y, z + sight.stepZ, tiles, birdCode(facing), 1));
        play(FlameSound);
        shooting = true;
    }
    // Reached after every check that passes the gates, fired or not, so the wait starts over
    // either way.
    actionTimer.reset();
}

void Demon::chase(const Sight& sight) {
    const Ogre::Vector3 playerPoint(sight.px, 0, sight.pz);
    // Re-aims at the player only every searchTime ms. In between, it keeps its old velocity unless
    // the cell logic below changes it.
    if (searchTimer.getMilliseconds() > static_cast<unsigned long>(searchTime)) {
        const Ogre::Vector3 u = turnToward(playerPoint);
        velocity.x = speed * u.x;
        velocity.z = speed * u.z;
        searchTimer.reset();
    }
    if (sight.distance2 < PushDistance2 && !pushing)
        push(sight.px, sight.pz);
    // Both flags time out from the last push or check: 600 ms for the shoot pose and 400 ms for
    // the push pose, after which another push is possible.
    if (actionTimer.getMilliseconds() > 600)
        shooting = false;
    if (actionTimer.getMilliseconds() > 400)
        pushing = false;
    fireIfInLine(sight);

    bool moving = true;
    // If the cell ahead is not nearer and betterCount > 0, best is a side cell. Otherwise no cell
    // helps, and the demon stands still facing the player.
    if (!sight.aheadBetter) {
        if (sight.betterCount > 0) {
            const Ogre::Vector3 u = turnToward(sight.best);
            velocity.x = speed * u.x;
            velocity.z = speed * u.z;
        } else {
            turnToward(playerPoint);
            velocity.x = velocity.z = 0;
            moving = false;
        }
    }
    if (sight.distance2 > stopDistance2)
        state = Watching;

    if (!blender)
        return;
    // When shooting and pushing overlap, the push pose is shown.
    if (shooting && pushing)
        blender->blend("push", AnimationBlender::FadeWhilePlaying, 0.2f, true);
    else if (shooting)
        blender->blend("shoot", AnimationBlender::FadeWhilePlaying, 0.2f, true);
    else if (pushing)
        blender->blend("push", AnimationBlender::FadeWhilePlaying, 0.2f, true);
    else if (moving) {
        blender->blend("run", AnimationBlender::FadeWhilePlaying, 0.2f, true);
        // The walk sound repeats only after its own length has passed. A sound the manager cannot
        // find gives length 0, so it plays again on the next moving step.
        if (walkSoundTimer.getMilliseconds() * 0.001f > walkSoundLength) {
            play(WalkSound);
            const SoundEntry* walk = sounds->findEntry(WalkSound);
            walkSoundLength = walk ? sounds->getSoundLength(*walk) : 0;
            walkSoundTimer.reset();
        }
    } else
        blender->blend("idle", AnimationBlender::FadeThenPlay, 0.4f, true);
}

void Demon::saveState() {
    keep();
    // Ogre holds the live position, so it is saved beside the DemonState snapshot.
    savedPosition = node->getPosition();
}

void Demon::restoreState() {
    restoreKept();
    velocity = Ogre::Vector3::ZERO;
    // Reads the tile list from the level again.
    tiles = level->getTiles();
    node->setPosition(savedPosition);
    node->setVisible(inWorld, true);
    // Fireballs in flight are not part of the snapshot, so all of them are deleted.
    removeFireballs();
    // A demon still in the world may play its fall sound again; one that has already left stays
    // hidden.
    if (inWorld)
        fallSoundArmed = true;
}
