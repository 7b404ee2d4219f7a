/*
 * Builds the level's creatures, pickups and signs, each as a heap object given an Ogre entity and
 * a node under the root that share one name, and also the player, follow camera and energy
 * display. Callers keep the returned raw pointers and free them through the matching destroy
 * overload. Camera shakes write into the camera's held position, so the shake list is cleared
 * before the camera is deleted. The read-only player hooks answer empty or false while there is no
 * player.
 */
#include "game/level/LevelHooks.h"

#include "game/camera/FollowCamera.h"
#include "game/camera/ShakeEffectList.h"
#include "common/BlockFamilies.h"
#include "game/creatures/Demon.h"
#include "game/creatures/Rabbit.h"
#include "game/creatures/Snake.h"
#include "game/hud/EnergyDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/pickups/TutorialSign.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"

#include <Ogre.h>

#include <memory>

namespace {
// Entity and node of a pickup or sign, named by the level, standing at (x, 0, z); then its set-up.
Pickup* place(Pickup* pickup, const std::string& name, float x, float z) {
    // The entity and the node are created under the same name, so that name must not already
    // belong to another entity or node in the scene.
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    Ogre::Entity* entity = scene->createEntity(name, pickup->getMeshName());
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(name, Ogre::Vector3::ZERO,
                                                                            Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    pickup->setEntity(entity);
    pickup->setNode(node);
    pickup->setX(x);
    pickup->setZ(z);
    // Runs last, so the pickup's own set-up already sees its entity, node and final X/Z.
    pickup->setup();
    return pickup;
}
}  // namespace

namespace LevelHooks {

Creature* createCreature(Level* level, const CreatureClass& kind, int direction, int e,
                         const std::string& name, float x, float z, float yawDegrees) {
    // Held as unique_ptr so the creature is freed if a scene call throws, then released to the
    // caller at the end.
    std::unique_ptr<Creature> creature;
    switch (kind.species) {
        case CreatureClass::Species::Snake:
            creature = std::make_unique<Snake>(level, direction, e, kind.variant);
            break;
        case CreatureClass::Species::Rabbit: creature = std::make_unique<Rabbit>(level, direction); break;
        case CreatureClass::Species::Demon:
            creature = std::make_unique<Demon>(level, direction, e, kind.number);
            break;
        // Returns before touching the scene, so a class of no species leaves no entity or node
        // behind.
        case CreatureClass::Species::None: return nullptr;
    }
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    Ogre::Entity* entity = scene->createEntity(name, creature->getMeshName());
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(name, Ogre::Vector3::ZERO,
                                                                            Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    creature->setEntity(entity);
    creature->setNode(node);
    creature->setX(x);
    creature->setZ(z);
    // A zero yaw is skipped, and any other turns the node about its own axis; its position is
    // unaffected.
    if (yawDegrees != 0)
        node->yaw(Ogre::Degree(yawDegrees), Ogre::Node::TS_LOCAL);
    // Only creatures have their shadow turned off here; pickups and signs keep theirs.
    entity->setCastShadows(false);
    return creature.release();
}
Pickup* createPickup(const PickupClass& kind, int counter, const std::string& name, float x, float z) {
    Pickup* pickup = nullptr;
    switch (kind.kind) {
        // The counter reaches only the energy power-up; corn and gold birds ignore it.
        case PickupClass::Kind::Energy: pickup = new EnergyPowerUp(counter); break;
        case PickupClass::Kind::Corn: pickup = new CornPickup(); break;
        case PickupClass::Kind::GoldBird: pickup = new GoldBird(); break;
    }
    return place(pickup, name, x, z);
}
Pickup* createSign(const std::string& text, int e, const std::string& name, float x, float z) {
    return place(new TutorialSign(text, e), name, x, z);
}
void setupCreature(Creature* creature, const std::vector<Tile*>& tiles) {
    creature->setup(tiles);
}
void destroy(Creature* creature) {
    delete creature;
}
void destroy(Pickup* pickup) {
    delete pickup;
}

Player* makePlayer(Level* level) {
    return new Player(level);
}
FollowCamera* makeCamera() {
    return new FollowCamera();
}
EnergyDisplay* makeEnergyDisplay(int startingEnergy) {
    auto* display = new EnergyDisplay();
    display->init(startingEnergy);
    return display;
}
void initPlayer(Player* player, EnergyDisplay*) {
    player->init();
}
void destroy(FollowCamera* camera) {
    // Shakes write into the camera's held position: end them all before the camera goes.
    ShakeEffectList::instance()->clear();
    delete camera;
}
void showCameraTheWalls(FollowCamera* camera, const std::vector<Tile*>& tiles) {
    LineOfSight& sight = camera->getLineOfSight();
    // Emptied first, so blockers from an earlier level never linger with the new tiles.
    sight.clear();
    for (Tile* tile : tiles)
        if (tile->getBlockKind() && tile->getBlockKind()->blocksSight() && tile->getEntity())
            sight.addBlocker(tile->getEntity()->getWorldBoundingBox(true), tile->getNode());
}

// Null in, null out, so callers need no separate player check.
Ogre::SceneNode* playerNode(Player* player) {
    return player ? player->getNode() : nullptr;
}
bool playerPosition(Player* player, float& x, float& z) {
    if (!player)
        return false;
    // On false, x and z are left as the caller had them.
    x = player->getX();
    z = player->getZ();
    return true;
}
std::vector<std::pair<float, float>> thrownBirdPositions(Player* player) {
    std::vector<std::pair<float, float>> positions;
    // With no player, the result is an empty list rather than an error.
    if (player)
        for (Projectile* bird : player->getThrownBirds())
            positions.emplace_back(bird->getX(), bird->getZ());
    return positions;
}

void shakeCameraForSavePoint() {
    FollowCamera* camera = Level::instance()->getCamera();
    // Without a camera there is nothing to shake, and no shake effect is added.
    if (!camera)
        return;
    for (float& held : camera->heldPosition)
        ShakeEffectList::instance()->add(held).start(5.0f, 0.05f, 0.1f, 0.25f);
}

}  // namespace LevelHooks
