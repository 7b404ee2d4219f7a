// The factories of the level: the game's classes for the block numbers of the editor (the kinds of
// tile come from BlockKind's table, the other classes from BlockFamilies.h), and the placement of
// each object in the scene.

#include "common/BlockFamilies.h"
#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "game/core/Grid.h"
#include "common/level/GapEdges.h"
#include "game/creatures/Creature.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/scene/SceneNames.h"
#include "game/render/LevelScenery.h"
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
// A tile with this mesh gets a second entity, made from the alpha mesh, on the same node.
const char* StalactiteBase = "platform_ground_stalaktit_base.mesh";
const char* StalactiteAlpha = "platform_ground_stalaktit_alpha.mesh";
// Lies on the +x side of its cell.
const char* GapEdgeMesh = "gap_edge.mesh";

// Maps each tile class to its constructor and passes the kind's variant to those that take one
// (the gate takes it as a float). A class outside the switch gives null.
Tile* makeTile(const BlockKind& kind) {
    switch (kind.tileClass) {
        case BlockKind::Class::SavePoint: return new SavePointTile(kind.variant);
        case BlockKind::Class::Gate: return new GateTile(static_cast<float>(kind.variant));
        case BlockKind::Class::FlipPlatform: return new FlipPlatformTile(kind.variant);
        case BlockKind::Class::Ground: return new GroundTile();
        case BlockKind::Class::CrackedPlatform: return new CrackedPlatformTile();
        case BlockKind::Class::LinkedFlipPlatform: return new LinkedFlipPlatformTile(kind.variant);
        case BlockKind::Class::Wall: return new WallTile(kind.variant);
        case BlockKind::Class::LowWall: return new LowWallTile();
        case BlockKind::Class::Tornado: return new TornadoTile(kind.variant);
        case BlockKind::Class::JumpPlatform: return new JumpPlatformTile();
        case BlockKind::Class::PlainFlipPlatform: return new PlainFlipPlatformTile(kind.variant);
        case BlockKind::Class::BigPillar: return new BigPillarTile();
        case BlockKind::Class::Pillar: return new PillarTile();
    }
    return nullptr;
}

// Loads a tile mesh with shadow copies of its buffers and adds tangent vectors when it has none.
void prepareMesh(const std::string& name) {
    // The vertex buffers are dynamic and the index buffers static, both write-only, with shadow
    // copies kept in memory so that the tangent build can read them.
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().load(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                               Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY,
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    unsigned short source = 0, destination = 0;
    // suggestTangentVectorBuildParams returns true when the mesh already has tangents, so tangents
    // are built only for a mesh without them. A mesh already prepared is not built again; source
    // and destination are the texture coordinate sets the call picked.
    if (!mesh->suggestTangentVectorBuildParams(Ogre::VES_TANGENT, source, destination))
        mesh->buildTangentVectors(Ogre::VES_TANGENT, source, destination);
}

// Pickups, triggers and signs stand on finer grids measured from the corner of cell (0, 0).
float fineGrid(int cell, double spacing) {
    // Cells are 16 units wide with cell 0 centred on 0, so its corner is at -8. A pickup at column
    // 25 on the 0.1 grid sits at 25 * 0.1 * 16 - 8 = 32, and a sign at column 100 on the 0.02 grid
    // sits at 100 * 0.02 * 16 - 8 = 24.
    return static_cast<float>(cell * spacing * 16 - 8);
}

float cellCentre(int cell) {
    // Gives the centre of a 16-unit cell, truncated to a whole number; column 3 gives 48.
    return static_cast<float>(static_cast<int>(16.0f * cell));
}
}  // namespace

void Level::createBlock(const BlockLine& line) {
    const BlockKind* kind = line.tileKind();
    // A line with no tile kind places nothing, though the caller still advances tileCounter.
    if (!kind)
        return;
    Tile* tile = makeTile(*kind);
    tile->setBlockKind(kind);
    const std::string name = SceneNames::numbered(SceneNames::Kind::Tile, tileCounter);
    const std::string mesh = tile->getMeshName();
    // The mesh is prepared before any entity is made from it, so the entity gets the tangents.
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
    // The tile is registered in the map by column and row, then positioned at the centre of that
    // same cell.
    tileMap.place(line.column, line.row, tile);
    tile->setX(cellCentre(line.column));
    tile->setZ(cellCentre(line.row));
    entity->setCastShadows(false);
    tiles.push_back(tile);
    // setup runs only once the tile has its kind, entity, node and place.
    tile->setup();

    if (kind->light == BlockKind::Light::Torch)
        createTileLight(GamePaths::data("config/torchconfig.txt"),
                        SceneNames::numbered(SceneNames::Kind::TorchLight, tileCounter), line.column,
                        line.row);
    else if (kind->light == BlockKind::Light::Exit)
        createTileLight(GamePaths::data("config/exitlightconfig.txt"),
                        SceneNames::numbered(SceneNames::Kind::ExitLight, tileCounter), line.column,
                        line.row);
}

void Level::createGapEdges(const std::vector<GapEdge>& edges, std::vector<SceneryTile>& scenery) {
    // With no edges, the edge mesh is not even loaded.
    if (edges.empty())
        return;
    prepareMesh(GapEdgeMesh);
    // The turn from +x to each side about the upward axis: seen from above, +z lies a quarter turn
    // clockwise of +x.
    const float yawDegrees[4] = {0, 180, -90, 90};
    // Two lips on sides of a gap that meet at a corner overlap there: those along the rows lie
    // lower, so that the same one shows whatever the order they are drawn in.
    const float drop[4] = {0, 0, 0.04f, 0.04f};
    for (const GapEdge& edge : edges) {
        // Each edge takes the next free gap-edge name rather than a number from this level's
        // counters.
        const std::string name = SceneNames::next(SceneNames::Kind::GapEdge);
        Ogre::Entity* entity = TileEntity::create(sceneManager, name, GapEdgeMesh);
        entity->setCastShadows(false);
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
            name, Ogre::Vector3(Grid::centreOf(edge.column), -drop[edge.side], Grid::centreOf(edge.row)),
            Ogre::Quaternion(Ogre::Degree(yawDegrees[edge.side]), Ogre::Vector3::UNIT_Y));
        node->attachObject(entity);
        // Edge nodes are handed on as scenery, so the static batch takes them along with the
        // tiles.
        scenery.push_back({node, BlockKind::Role::Scenery});
    }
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
    // The light stands at the cell's centre, 16 units per cell, at the height given in its file.
    placeLight(sceneManager, light, Ogre::Vector3(16.0f * column, height, 16.0f * row));
    light->setAttenuation(range, constant, linear, quadratic);
    light->setCastShadows(config.getBool("castShadows"));
    // The light is kept in the list so that clear can drop the pointer once the scene has
    // destroyed it.
    lights.push_back(light);
}

void Level::createCreature(const BlockLine& line) {
    // The line's direction in the creatures' own count, and the turn that goes with it.
    const StartingDirection* facing = line.startingDirection();
    // A starting direction given on the line supplies the creature's own direction; otherwise the
    // line's creature direction is used as it is.
    const int own = facing ? facing->own : line.creatureDirection();
    const float yaw = CreatureDirection::yawOf(own);
    const CreatureClass* kind = line.creatureClass();
    // A line with no class, or with a class of no species, places nothing.
    if (!kind || kind->species == CreatureClass::Species::None)
        return;
    Creature* creature = LevelHooks::createCreature(
        this, *kind, own, line.creatureE(), SceneNames::numbered(SceneNames::Kind::Creature, creatureCounter),
        cellCentre(line.column), cellCentre(line.row), yaw);
    if (!creature)
        return;
    // Only demons that were actually created count toward demonCount.
    if (kind->species == CreatureClass::Species::Demon)
        ++demonCount;
    creatures.push_back(creature);
}

void Level::createPickup(const BlockLine& line) {
    const PickupClass* kind = line.pickupClass();
    if (!kind)
        return;
    // pickupCounter serves both as the pickup's number and in its scene name.
    Pickup* pickup = LevelHooks::createPickup(*kind, pickupCounter,
                                              SceneNames::numbered(SceneNames::Kind::Pickup, pickupCounter),
                                              fineGrid(line.column, 0.1), fineGrid(line.row, 0.1));
    if (!pickup)
        return;
    // Only corn pickups raise keyItemCount.
    if (kind->kind == PickupClass::Kind::Corn)
        ++keyItemCount;
    pickups.push_back(pickup);
}

void Level::createSign(const BlockLine& line) {
    if (!line.signClass())
        return;
    // Signs stand on the finer 0.02 grid. Their text is looked up by the line's text id in the
    // table read when the level was constructed.
    Pickup* sign = LevelHooks::createSign(textTable.getText(line.signTextId()), line.signRadius(),
                                          SceneNames::numbered(SceneNames::Kind::Pickup, pickupCounter),
                                          fineGrid(line.column, 0.02), fineGrid(line.row, 0.02));
    if (sign)
        pickups.push_back(sign);
}

void Level::createTrigger(const BlockLine& line) {
    const TriggerTarget* watched = line.triggerTarget();
    if (!line.triggerClass() || !watched)
        return;
    // The trigger is held in a unique_ptr until the end, so a throw while its entity, node or
    // setup is made deletes the trigger.
    std::unique_ptr<MusicTrigger> trigger(new MusicTrigger(this, triggerCounter, line.triggerMusic()));
    // The watched target decides whether the player, the birds, or both are tested.
    trigger->setTestsPlayer(watched->player);
    trigger->setTestsBirds(watched->birds);
    const std::string name = SceneNames::numbered(SceneNames::Kind::Trigger, triggerCounter);
    Ogre::Entity* entity = sceneManager->createEntity(name, "tutorial.mesh");
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    trigger->setEntity(entity);
    trigger->setNode(node);
    trigger->setX(fineGrid(line.column, 0.1));
    trigger->setZ(fineGrid(line.row, 0.1));
    trigger->setup();
    // Ownership passes to triggers, which clear deletes.
    triggers.push_back(trigger.release());
}
