/*
 * Moves a thrown bird, or a demon's fireball when the owner id is 1, straight along one grid
 * heading, and sets off the tiles in its lane as it passes their centres. The constructor reads
 * birdconfig.txt, builds the visuals and collects the path, which is the tiles ahead in the lane.
 * Each update moves the node, then scans the path for reached tiles. Tornado tiles turn the
 * projectile and rebuild the path; other triggerable tiles flip, count toward maxFlips and leave
 * the path. Reaching maxFlips, or a bird going too long without a flip, sets finished and shows
 * the explosion; explosionDone and removeFromScene then end it, unless a save point keeps it for
 * restoreState.
 */
#include "game/player/Projectile.h"

#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"

#include <Ogre.h>

#include <algorithm>

namespace {

const char* FlapSound = "Weapons/bird_flap.wav";

// The constructor loads tones 1 to 5; update picks one by flipCount, so each flip of a flight
// plays the next file.
std::string flipTone(int n) {
    return "Tiles/flipTones/flip_" + std::to_string(n) + ".wav";
}
}  // namespace

Projectile::Projectile(Level* home, float px, float py, float pz, std::vector<Tile*> tiles, int dir,
                       int ownerId)
    : owner(ownerId) {
    // Keeps the heading within the four entries that the yaw and turn tables index.
    direction = dir % 4;
    ConfigReader config(GamePaths::data("config/birdconfig.txt"));
    flightSpeed = config.getFloat("FlightSpeed");
    maxFlips = config.getInt("NrOfFlips");
    liveTimeAfterLastFlip = config.getFloat("LiveTimeAfterLastFlip");
    extraHeight = config.getFloat("ExtraHeightY");

    name = SceneNames::next(SceneNames::Kind::Bird);
    sounds = SoundManager::instance();
    level = home;
    allTiles = std::move(tiles);
    pickups = level->getPickups();

    // The bird flies extraHeight above the given point; buildPath then works from this raised node
    // position.
    createVisuals(px, py + extraHeight, pz);
    buildPath(allTiles, direction);

    // What a restore before any save point puts back; no save point holds the bird yet.
    saveState();
    // saveState marks the bird as kept, so the mark is cleared here; until a real save point takes
    // the bird, removeFromScene destroys it.
    keptAtCheckpoint = false;

    sounds->loadSound(FlapSound, false);
    for (int i = 1; i <= 5; ++i)
        sounds->loadSound(flipTone(i), false);
}

Projectile::~Projectile() = default;

void Projectile::createVisuals(float px, float py, float pz) {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    entity = scene->createEntity(name, "bird_flight.mesh");
    node = scene->getRootSceneNode()->createChildSceneNode(name, Ogre::Vector3(px, py, pz),
                                                           Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    x = px;
    z = pz;
    animation = entity->getAnimationState("flight");
    animation->setLoop(true);
    animation->setEnabled(true);

    // One starting turn per heading, indexed by direction.
    static const float initialYaw[4] = {90, -90, 0, 180};
    if (initialYaw[direction] != 0)
        node->yaw(Ogre::Degree(initialYaw[direction]), Ogre::Node::TS_LOCAL);
    node->scale(2, 2, 2);

    explosion.create(scene, SceneNames::next(SceneNames::Kind::BirdExplosion), "birdExplosion");
    explosion.system()->setVisible(false);
    explosion.attachTo(node);
    explosion.emitter()->setEnabled(false);

    // Demon fire shows only the fireball particles; the bird mesh is hidden but still carries the
    // node and its animation.
    if (owner == 1) {
        demonFire.create(scene, SceneNames::next(SceneNames::Kind::DemonFireball), "demonWeapon");
        demonFire.attachTo(node->createChildSceneNode());
        entity->setVisible(false);
    }
}

// Sets only the heading's axis; turnLeft and turnRight zero velocity first, so the old axis stops.
void Projectile::setDirectionVelocity() {
    switch (direction) {
        case GridHeading::PlusX: velocity.x = flightSpeed; break;
        case GridHeading::MinusX: velocity.x = -flightSpeed; break;
        case GridHeading::PlusZ: velocity.z = flightSpeed; break;
        default: velocity.z = -flightSpeed; break;
    }
}

// Appends and never clears, so callers clear path before a rebuild. A tile is ahead when its
// centre lies at least 8 units past the bird along the heading. It is in the lane when the bird's
// cross coordinate falls in [centre - 8, centre + 8): a tile at z = 40 takes a bird at z = 32 but
// not one at z = 48.
void Projectile::buildPath(const std::vector<Tile*>& tiles, int newDirection) {
    direction = newDirection;
    setDirectionVelocity();
    const Ogre::Vector3& p = node->getPosition();
    for (Tile* tile : tiles) {
        const float tx = tile->getX(), tz = tile->getZ();
        bool ahead, inLane;
        if (alongX()) {
            ahead = direction == GridHeading::PlusX ? tx >= p.x + 8 : tx <= p.x - 8;
            inLane = tz - 8 <= p.z && p.z < tz + 8;
        } else {
            ahead = direction == GridHeading::PlusZ ? tz >= p.z + 8 : tz <= p.z - 8;
            inLane = tx - 8 <= p.x && p.x < tx + 8;
        }
        if (ahead && inLane)
            path.push_back(tile);
    }
}

// A tile counts as reached once the bird has passed its centre along the heading; for PlusX, a
// tile at x = 40 is reached once the bird is beyond 40.
bool Projectile::reached(Tile* tile) {
    const Ogre::Vector3& p = node->getPosition();
    switch (direction) {
        case GridHeading::PlusX: return tile->getX() < p.x;
        case GridHeading::MinusX: return tile->getX() >= p.x;
        case GridHeading::PlusZ: return tile->getZ() < p.z;
        default: return tile->getZ() > p.z;
    }
}

// The table maps each heading to the one on its left; velocity restarts on the new axis and the
// node yaws 90 degrees to match.
void Projectile::turnLeft() {
    using namespace GridHeading;
    static const int next[4] = {MinusZ, PlusZ, PlusX, MinusX};
    velocity = Ogre::Vector3::ZERO;
    direction = next[direction];
    setDirectionVelocity();
    node->yaw(Ogre::Degree(90), Ogre::Node::TS_LOCAL);
}

// Mirror of turnLeft: the table maps each heading to the one on its right, and the yaw is -90
// degrees.
void Projectile::turnRight() {
    using namespace GridHeading;
    static const int next[4] = {PlusZ, MinusZ, MinusX, PlusX};
    velocity = Ogre::Vector3::ZERO;
    direction = next[direction];
    setDirectionVelocity();
    node->yaw(Ogre::Degree(-90), Ogre::Node::TS_LOCAL);
}

// Every pickup on the tile is collected, whoever threw the projectile.
void Projectile::collectPickupsOn(Tile* tile) {
    for (Pickup* pickup : pickups)
        if (pickup->isOnTile(*tile))
            pickup->collect();
}

// Shows the explosion and finishes the flight; explosionDone counts its 2 s from this reset.
void Projectile::burst() {
    explosionTimer.reset();
    explosion.system()->setVisible(true);
    explosion.emitter()->setEnabled(true);
    finished = true;
}

bool Projectile::update(Ogre::FrameEvent evt) {
    const float dt = evt.timeSinceLastFrame;
    // Moves first, so x, z and every reached test below use this frame's position.
    node->translate(velocity * dt, Ogre::Node::TS_PARENT);
    x = node->getPosition().x;
    z = node->getPosition().z;
    animation->addTime(dt);

    if (flapTimer.getMilliseconds() > 500) {
        sounds->playSoundAt(FlapSound, 1.0f, x, node->getPosition().y, z);
        flapTimer.reset();
    }

    // The scan advances i only when the tile at i stays in the path; an erase shifts the next tile
    // into i.
    if (flipCount < maxFlips) {
        size_t i = 0;
        while (i < path.size()) {
            Tile* tile = path[i];
            if (!reached(tile)) {
                ++i;
                continue;
            }
            bool dropped = false;
            if (tile->isLowWall())
                tile->trigger(GridHeading::MinusX);
            if (tile->isPillarOrWall())
                tile->trigger(GridHeading::MinusX);
            if (tile->isTornado()) {
                const bool wasAlongX = alongX();
                if (tile->turnsLeft())
                    turnLeft();
                else
                    turnRight();
                tile->trigger(GridHeading::MinusX);
                // Snaps the coordinate it flew along to the tornado's centre. That becomes the
                // cross axis of the new heading, so the rebuilt lane is centred on the tornado.
                if (wasAlongX)
                    setX(tile->getX());
                else
                    setZ(tile->getZ());
                path.clear();
                redirectPending = true;
                flipTimer.reset();
            } else {
                // A wall raises the count to 5, so when maxFlips is no more than 5 the check below
                // ends the flight on it.
                if (tile->isPillarOrWall() || tile->isLowWall())
                    flipCount = 5;
                bool setOff = false;
                // Tiles that cannot be triggered leave the path and are never tested again.
                if (!tile->canBeTriggered()) {
                    path.erase(path.begin() + i);
                    dropped = true;
                } else {
                    setOff = tile->trigger(direction);
                }
                if (setOff) {
                    // Setting off one linked flip platform also flips every other one in allTiles
                    // and collects their pickups; these extra flips add nothing to flipCount.
                    if (tile->isLinkedFlipPlatform()) {
                        for (Tile* other : allTiles) {
                            if (other == tile || !other->isLinkedFlipPlatform())
                                continue;
                            other->trigger(GridHeading::MinusX);
                            collectPickupsOn(other);
                        }
                    }
                    // Tones exist only for counts 0 to 4; later flips are silent.
                    if (flipCount >= 0 && flipCount <= 4)
                        sounds->playSoundAt(flipTone(flipCount + 1), 4.0f, tile->getX(), tile->getY(),
                                            tile->getZ());
                    collectPickupsOn(tile);
                    path.erase(path.begin() + i);
                    dropped = true;
                    ++flipCount;
                    flipTimer.reset();
                }
            }
            if (redirectPending) {
                buildPath(allTiles, direction);
                redirectPending = false;
                i = 0;
                dropped = true;  // the scan starts again at the new path's first tile
            }
            // Demon fire just stops its flames, while a bird shows its explosion. Returning here
            // skips the timed burst below.
            if (flipCount >= maxFlips && !finished) {
                explosionTimer.reset();
                if (owner == 1) {
                    demonFire.emitter()->setEnabled(false);
                } else {
                    explosion.emitter()->setEnabled(true);
                    explosion.system()->setVisible(true);
                }
                finished = true;
                return true;
            }
            if (!dropped)
                ++i;
        }
    }

    // Only a bird bursts, after liveTimeAfterLastFlip seconds without a reset of flipTimer; each
    // flip, each tornado and each restore resets it.
    if (flipTimer.getMilliseconds() * 0.001f > liveTimeAfterLastFlip && !finished && owner == 0)
        burst();
    return true;
}

void Projectile::hideBird() {
    entity->setVisible(false);
}

// Stays false until the flight has finished and more than 2 s have passed since explosionTimer was
// reset; then it hides the explosion and reports true.
bool Projectile::explosionDone() {
    if (!finished || explosionTimer.getMilliseconds() <= 2000)
        return false;
    explosion.emitter()->setEnabled(false);
    explosion.system()->setVisible(false);
    return true;
}

// A bird that a save point keeps is only hidden, so restoreState can show it again. Otherwise the
// bird is destroyed once, and the removed flag makes later calls do nothing.
void Projectile::removeFromScene() {
    if (keptAtCheckpoint) {
        entity->setVisible(false);
        return;
    }
    if (removed)
        return;
    removed = true;
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    explosion.emitter()->setEnabled(false);
    explosion.system()->setVisible(false);
    node->detachAllObjects();
    scene->getRootSceneNode()->removeAndDestroyChild(name);
    scene->destroyEntity(name);
    node = nullptr;
    entity = nullptr;
}

// keep() stores the saved state; the node's place and turn are stored here alongside it.
void Projectile::saveState() {
    keep();
    savedPosition = node->getPosition();
    savedOrientation = node->getOrientation();
    // Every bird the thrower still holds is kept, also one whose burst has just played out: the
    // thrower's saved list holds it, so a restore must find it in the scene.
    keptAtCheckpoint = true;
}

// The path is rebuilt from the restored place and direction, because tiles passed since the save
// are no longer in it. The bird is shown only if the restored state had not finished.
void Projectile::restoreState() {
    flipTimer.reset();
    restoreKept();
    node->setPosition(savedPosition);
    x = savedPosition.x;
    z = savedPosition.z;
    entity->setVisible(!finished);
    path.clear();
    buildPath(allTiles, direction);
    node->setOrientation(savedOrientation);
}
