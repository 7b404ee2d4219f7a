// The factories of the level: the fixed tables that bind the editor's block numbers to the
// game's classes, and the placement of each object in the scene.

#include "game/core/ConfigReader.h"
#include "game/core/GamePaths.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/player/SceneNames.h"
#include "game/render/TileEntity.h"
#include "game/tiles/CrackedPlatformTile.h"
#include "game/tiles/FlipPlatformTile.h"
#include "game/tiles/GateTile.h"
#include "game/tiles/LinkedFlipPlatformTile.h"
#include "game/tiles/LowWallTile.h"
#include "game/tiles/PlainFlipPlatformTile.h"
#include "game/tiles/SavePointTile.h"
#include "game/tiles/StaticTiles.h"
#include "game/tiles/TileLights.h"
#include "game/tiles/TornadoTile.h"
#include "game/tiles/WallTile.h"
#include "game/triggers/MusicTrigger.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>

namespace {
const char* StalactiteBase = "platform_ground_stalaktit_base.mesh";
const char* StalactiteAlpha = "platform_ground_stalaktit_alpha.mesh";

Tile* makeTile(int kind) {
    switch (kind) {
        case 0: return new SavePointTile(1);
        case 1: return new GateTile(0.0f);
        case 2: return new FlipPlatformTile(0);
        case 3: return new FlipPlatformTile(1);
        case 4: return new GroundTile();
        case 5: return new SavePointTile(0);
        case 6: return new CrackedPlatformTile();
        case 7: return new LinkedFlipPlatformTile(0);
        case 8: return new LinkedFlipPlatformTile(1);
        case 9: return new WallTile(0);
        case 10: return new LowWallTile();
        case 11: return new TornadoTile(0);
        case 12: return new TornadoTile(1);
        case 13: return new JumpPlatformTile();
        case 14: return new PlainFlipPlatformTile(1);
        case 15: return new PlainFlipPlatformTile(0);
        case 16: return new BigPillarTile();
        case 17: return new WallTile(1);
        case 18: return new WallTile(2);
        case 19: return new WallTile(3);
        case 20: return new WallTile(0);
        case 21: return new PillarTile();
        case 22: return new GateTile(3.0f);
        case 23: return new GateTile(2.0f);
        case 24: return new GateTile(1.0f);
        default: return nullptr;
    }
}

// Loads a tile mesh with shadow copies of its buffers and adds tangent vectors when it has none.
void prepareMesh(const std::string& name) {
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().load(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                               Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY,
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    unsigned short source = 0, destination = 0;
    if (!mesh->suggestTangentVectorBuildParams(Ogre::VES_TANGENT, source, destination))
        mesh->buildTangentVectors(Ogre::VES_TANGENT, source, destination);
}

// Pickups, triggers and signs stand on finer grids measured from the corner of cell (0, 0).
float fineGrid(int cell, double spacing) {
    return static_cast<float>(cell * spacing * 16 - 8);
}

float cellCentre(int cell) {
    return static_cast<float>(static_cast<int>(16.0f * cell));
}
}  // namespace

void Level::createBlock(int column, int row, int kind) {
    Tile* tile = makeTile(kind);
    if (!tile)
        return;
    const std::string name = SceneNames::numbered(SceneNames::Kind::Tile, tileCounter);
    const std::string mesh = tile->getMeshName();
    prepareMesh(mesh);
    Ogre::Entity* entity = TileEntity::create(sceneManager, name, mesh);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    tile->setEntity(entity);
    tile->setNode(node);
    if (mesh == StalactiteBase) {
        Ogre::Entity* alpha = TileEntity::create(
            sceneManager, SceneNames::numbered(SceneNames::Kind::TileAlpha, tileCounter), StalactiteAlpha);
        node->attachObject(alpha);
        alpha->setCastShadows(false);
    }
    tileMap.place(column, row, tile);
    tile->setX(cellCentre(column));
    tile->setZ(cellCentre(row));
    entity->setCastShadows(false);
    tiles.push_back(tile);
    tileKinds.push_back(kind);
    tile->setup();

    if (kind == 9)
        createTileLight(GamePaths::data("config/torchconfig.txt"),
                        SceneNames::numbered(SceneNames::Kind::TorchLight, tileCounter), column, row);
    else if (kind == 1 || kind == 18 || kind == 19 || kind == 20)
        createTileLight(GamePaths::data("config/exitlightconfig.txt"),
                        SceneNames::numbered(SceneNames::Kind::ExitLight, tileCounter), column, row);
}

void Level::createTileLight(const std::string& configFile, const std::string& name, int column, int row) {
    ConfigReader config(configFile);
    const float red = config.getFloat("DiffuseRed");
    const float green = config.getFloat("DiffuseGreen");
    const float blue = config.getFloat("DiffuseBlue");
    const float height = config.getFloat("PositionY");
    const float range = config.getFloat("Range");
    const float constant = config.getFloat("constant");
    const float linear = config.getFloat("linear");
    const float quadratic = config.getFloat("quadratic");
    Ogre::Light* light = sceneManager->createLight(name);
    light->setType(Ogre::Light::LT_POINT);
    light->setDiffuseColour(Ogre::ColourValue(red, green, blue, 1.0f));
    placeLight(sceneManager, light, Ogre::Vector3(16.0f * column, height, 16.0f * row));
    light->setAttenuation(range, constant, linear, quadratic);
    light->setCastShadows(config.getBool("castShadows"));
    lights.push_back(light);
}

void Level::createCreature(int column, int row, int objectClass, int direction, int e) {
    // The line's direction in the creatures' own numbering.
    int remapped = direction;
    if (direction == 0)
        remapped = 3;
    else if (direction == 3)
        remapped = 0;
    if (objectClass < 0 || objectClass > 4 || objectClass == 3)
        return;
    float yaw = 0;
    if (remapped == 0)
        yaw = 90;
    else if (remapped == 1)
        yaw = -90;
    else if (remapped == 3)
        yaw = 180;
    Creature* creature = LevelHooks::createCreature(
        objectClass, remapped, e, SceneNames::numbered(SceneNames::Kind::Creature, creatureCounter),
        cellCentre(column), cellCentre(row), yaw);
    if (!creature)
        return;
    if (objectClass == 4)
        ++demonCount;
    creatures.push_back(creature);
}

void Level::createPickup(int column, int row, int objectClass) {
    if (objectClass < 0 || objectClass > 2)
        return;
    Pickup* pickup = LevelHooks::createPickup(objectClass, pickupCounter,
                                              SceneNames::numbered(SceneNames::Kind::Pickup, pickupCounter),
                                              fineGrid(column, 0.1), fineGrid(row, 0.1));
    if (!pickup)
        return;
    if (objectClass == 1)
        ++keyItemCount;
    pickups.push_back(pickup);
}

void Level::createSign(int column, int row, int objectClass, int textId, int e) {
    if (objectClass != 0)
        return;
    Pickup* sign = LevelHooks::createSign(textTable.getText(textId), e,
                                          SceneNames::numbered(SceneNames::Kind::Pickup, pickupCounter),
                                          fineGrid(column, 0.02), fineGrid(row, 0.02));
    if (sign)
        pickups.push_back(sign);
}

void Level::createTrigger(int column, int row, int objectClass, int target, const std::string& musicName) {
    if (objectClass != 0 || target < 0 || target > 2)
        return;
    std::unique_ptr<MusicTrigger> trigger(new MusicTrigger(triggerCounter, musicName));
    trigger->setTestsPlayer(target == 0 || target == 2);
    trigger->setTestsBirds(target == 1 || target == 2);
    const std::string name = SceneNames::numbered(SceneNames::Kind::Trigger, triggerCounter);
    Ogre::Entity* entity = sceneManager->createEntity(name, "tutorial.mesh");
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    trigger->setEntity(entity);
    trigger->setNode(node);
    trigger->setX(fineGrid(column, 0.1));
    trigger->setZ(fineGrid(row, 0.1));
    trigger->setup();
    triggers.push_back(trigger.release());
}
