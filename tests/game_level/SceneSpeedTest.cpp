// The scene's speed-ups change nothing the game relies on: the static batch of the scenery tiles,
// the fixed bounds of the tile effects and their freezing out of view, the shadow search that
// passes over the tiles, the resting platforms in the batch, the idle effects left out of the
// frame and the flush of the solids, each switched on and off.

#include "tests/game_level/LevelTestSupport.h"

#include "common/BlockKinds.h"
#include "game/render/TileEntity.h"
#include "game/tiles/GateTile.h"
#include "game/tiles/LowWallTile.h"
#include "game/tiles/SavePointTile.h"
#include "game/tiles/TornadoTile.h"
#include "game/tiles/WallTile.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreBillboardSet.h>
#include <OgreParticle.h>
#include <OgreParticleEmitter.h>
#include <OgreRenderObjectListener.h>
#include <OgreParticleSystem.h>
#include <OgreSceneQuery.h>
#include <OgreRenderWindow.h>
#include <OgreLight.h>
#include <OgreManualObject.h>
#include <OgrePass.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

using leveltest::emptyLevel;
using leveltest::fixture;
using leveltest::place;
using leveltest::scene;
using leveltest::scenery;
using leveltest::speedUps;
using leveltest::switchSpeedUps;

namespace {
// The level's batches in the scene.
int batchCount() {
    int n = 0;
    const std::string prefix = LevelScenery::NamePrefix;
    for (int x = -1; x < 16; ++x)
        for (int z = -1; z < 16; ++z)
            n += scene()->hasManualObject(prefix + " " + std::to_string(x) + " " + std::to_string(z));
    return n;
}

// Entities of the scenery kinds are hidden exactly when the batch draws them; every other kind
// shows as it would without a batch (the hidden ones stay hidden). The tiles are one of each kind,
// in the order of their numbers.
void expectDrawnBy(const std::vector<Tile*>& tiles, bool batch) {
    ASSERT_EQ(batchCount() > 0, batch);
    for (const BlockKind& kind : BlockKind::all()) {
        SCOPED_TRACE(kind.name);
        ASSERT_EQ(tiles[kind.number]->getBlockKind(), &kind);
        const bool scenery = kind.role == BlockKind::Role::Scenery;
        const bool hiddenByItself = kind.role == BlockKind::Role::Hidden;
        EXPECT_EQ(tiles[kind.number]->getEntity()->isVisible(), !hiddenByItself && !(batch && scenery));
    }
}

// Draws frames until the frames after a load have built every queued batch.
void finishBatches() {
    for (int frame = 0; frame < 20 && scenery().queuedCount() > 0; ++frame)
        korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    ASSERT_EQ(scenery().queuedCount(), 0);
}

std::vector<Ogre::ParticleSystem*> particleSystems() {
    std::vector<Ogre::ParticleSystem*> systems;
    for (const auto& entry : scene()->getMovableObjects("ParticleSystem"))
        systems.push_back(static_cast<Ogre::ParticleSystem*>(entry.second));
    return systems;
}

// Puts the scene's speed-ups back as the test found them, and the shadows option back on, however a
// test ends.
struct DefaultEffects {
    const RenderSettings found = speedUps().getSettings();
    ~DefaultEffects() {
        speedUps().configure(found);
        Level::instance()->setShadows(true);
    }
};

void setStaticBatch(bool on) {
    switchSpeedUps([on](RenderSettings& s) { s.staticBatch = on; });
}

// Puts the camera on a node of its own at eye, looking at target (an earlier test may have left it
// on a node that moves with something else).
void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target) {
    Ogre::Camera* camera = SceneContext::instance()->getCamera();
    if (Ogre::SceneNode* parent = camera->getParentSceneNode())
        parent->detachObject(camera);
    leveltest::lookFrom(eye, target);
}

// The first particle's position, to see whether a system moved on.
Ogre::Vector3 firstParticle(Ogre::ParticleSystem* system) {
    return system->getNumParticles() ? system->getParticle(0)->mPosition : Ogre::Vector3::ZERO;
}
}  // namespace

TEST(SceneSpeed, SceneryTilesDrawFromBatchesBuiltAfterTheLoadThatSwitchAndClear) {
    Level* level = emptyLevel();
    DefaultEffects restore;
    level->load(fixture("all_tiles.klf"), false);
    const auto tiles = level->getTiles();
    ASSERT_EQ(tiles.size(), 26u);
    // The load only queues the squares: until the frames after it build them, every tile draws itself.
    EXPECT_EQ(scenery().queuedCount(), 4);
    expectDrawnBy(tiles, false);
    // The square nearest the camera comes first: here the one of columns 24 to 31.
    lookFrom(Ogre::Vector3(16 * 30, 50, 0), Ogre::Vector3(16 * 30, 0, 16));
    scenery().buildSome(0);
    EXPECT_EQ(scenery().builtCount(), 1);
    EXPECT_TRUE(scene()->hasManualObject(std::string(LevelScenery::NamePrefix) + " 3 0"));
    // The tests' frames build one square each, however fast the machine.
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    EXPECT_EQ(scenery().builtCount(), 2);
    finishBatches();
    expectDrawnBy(tiles, true);
    // Row 0 from column 0 to 31: four squares of eight cells a side; and the tile at (4, 4).
    EXPECT_EQ(batchCount(), 4);

    // Off: every entity draws itself again; on: the batches come back at once.
    setStaticBatch(false);
    expectDrawnBy(tiles, false);
    setStaticBatch(true);
    expectDrawnBy(tiles, true);
    // Switched off before a load, the level queues no batch at all.
    setStaticBatch(false);
    leveltest::clearLevel();
    level->load(fixture("all_tiles.klf"), false);
    EXPECT_EQ(scenery().queuedCount(), 0);
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    expectDrawnBy(level->getTiles(), false);
    setStaticBatch(true);

    // The batches go with the level, and a scene emptied by itself takes them too.
    leveltest::clearLevel();
    EXPECT_EQ(batchCount(), 0);
    // Given more time a frame, a frame builds more: here all of them.
    switchSpeedUps([](RenderSettings& s) { s.batchBuildMsPerFrame = 60000; });
    level->load(fixture("all_tiles.klf"), false);
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    EXPECT_EQ(scenery().queuedCount(), 0);
    ASSERT_GT(batchCount(), 0);
    SceneContext::instance()->destroyScene();
    EXPECT_EQ(batchCount(), 0);
    leveltest::clearLevel();
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
}

namespace {
// Writes a level of `columns` x `rows` cells whose block kinds `kindAt(column, row)` gives (a
// negative kind leaves a hole), and returns its path (named per process: suites may run side by side).
template <typename F>
std::string writeLevel(const std::string& name, int columns, int rows, F kindAt) {
    const std::string path =
        korvtest::OgreTestHarness::scratchDir() + "/" + name + "-" + std::to_string(getpid()) + ".klf";
    std::ofstream out(path, std::ios::binary);
    out << "medalTime: 300\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: 0\r\n"
        << "startingAmmoEasy: 5\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 1\r\n\r\nblocks:\r\n";
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (kindAt(column, row) >= 0)  // none: a hole
                out << "0 " << column << ' ' << row << ' ' << kindAt(column, row) << " \r\n";
    return path;
}

// Loads the level as the play screen does, with its batches built and the tile effects hidden
// (their particles are random from frame to frame).
Level* loadForPictures(const std::string& path) {
    Level* level = emptyLevel();
    // The same ground variants and pillar angles every run.
    std::srand(7);
    level->load(path, false);
    level->setupEnvironment();
    finishBatches();
    for (Ogre::ParticleSystem* system : particleSystems())
        system->setVisible(false);
    return level;
}

// From each eye (looking at target), the batches must draw the picture the tiles drew alone. A
// batch works out its corners' places in another order than the renderer does for a tile, so a
// lone pixel on an edge two faces share may fall to the other face; a change in lighting or in
// which of two surfaces shows moves hundreds.
void expectBatchesLookAsTheirTiles(const std::vector<Ogre::Vector3>& eyes, const Ogre::Vector3& target) {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    for (const Ogre::Vector3& eye : eyes) {
        SCOPED_TRACE("from " + Ogre::StringConverter::toString(eye));
        lookFrom(eye, target);
        setStaticBatch(false);
        ogre.renderFrames(1, korvtest::StillFrame);
        const std::vector<std::uint8_t> tilesAlone = leveltest::windowPixels();
        setStaticBatch(true);
        ogre.renderFrames(1, korvtest::StillFrame);
        EXPECT_LT(leveltest::percentChanged(tilesAlone, leveltest::windowPixels()), 0.002);
    }
}
}  // namespace

// Far more lights reach each square than a pass takes, and each tile is lit by its own nearest
// ones: the batches must still look as their tiles did, the renderer lighting them by the sun
// alone. A light that comes on later (a low wall catching fire) lights the batch at once.
TEST(SceneSpeed, BatchesUnderManyLightsLookAsTheirTilesDid) {
    const int kinds[] = {4, 13, 4, 16, 10, 4, 17, 5};
    const std::string path = writeLevel("many_lights", 16, 8, [&](int column, int row) {
        return (column + 2 * row) % 3 == 0 ? 9 : kinds[(column * 5 + row * 3) % 8];
    });
    DefaultEffects restore;
    Level* level = loadForPictures(path);
    ASSERT_EQ(batchCount(), 2);
    ASSERT_GT(level->getLights().size(), 40u);
    for (float x : {56.0f, 184.0f}) {
        Ogre::ManualObject* batch = scenery().batchAt(x, 56);
        ASSERT_NE(batch, nullptr);
        ASSERT_FALSE(batch->queryLights().empty());
        for (Ogre::Light* light : batch->queryLights())
            EXPECT_EQ(light->getType(), Ogre::Light::LT_DIRECTIONAL) << light->getName();
    }
    // Both views take in the whole level, so every light shines into them.
    const Ogre::Vector3 middle(120, 0, 56);
    expectBatchesLookAsTheirTiles({Ogre::Vector3(120, 260, 330), Ogre::Vector3(-120, 200, -140)}, middle);

    // A low wall catches fire under the batch: its light comes on, and the batch must show it as the
    // tiles alone do.
    LowWallTile* wall = nullptr;
    for (Tile* tile : level->getTiles())
        if (!wall && tile->isLowWall())
            wall = static_cast<LowWallTile*>(tile);
    ASSERT_NE(wall, nullptr);
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    lookFrom(Ogre::Vector3(120, 260, 330), middle);
    ogre.renderFrames(1, korvtest::FrameStep);
    wall->trigger(0);
    ASSERT_TRUE(wall->isBurning());
    for (Ogre::ParticleSystem* system : particleSystems())
        system->setVisible(false);
    ogre.renderFrames(1, korvtest::FrameStep);
    const std::vector<std::uint8_t> batched = leveltest::windowPixels();
    setStaticBatch(false);
    ogre.renderFrames(1, korvtest::StillFrame);
    EXPECT_LT(leveltest::percentChanged(leveltest::windowPixels(), batched), 0.002);
}

// One square of scenery tiles round a torch that reaches every one of them, and no other light:
// surfaces that only the draw order told apart would show here.
TEST(SceneSpeed, BatchedSquareLitByOneTorchLooksAsItsTilesDid) {
    const int mix[] = {4, 4, 17, 4, 13, 4, 16, 4, 5, 4, 22};
    const std::string path = writeLevel("one_square", 8, 8, [&](int column, int row) {
        return row == 0 && column == 0 ? 0 : row == 4 && column == 4 ? 9 : mix[(row * 8 + column) % 11];
    });
    DefaultEffects restore;
    Level* level = loadForPictures(path);
    ASSERT_EQ(batchCount(), 1);
    ASSERT_EQ(level->getLights().size(), 1u);
    expectBatchesLookAsTheirTiles({Ogre::Vector3(56, 90, 200), Ogre::Vector3(-90, 70, -60)},
                                  Ogre::Vector3(56, 0, 56));
}

namespace {
// Whether the renderer is kept from drawing the entity because a batch draws it.
bool masked(Ogre::Entity* entity) {
    return entity->getVisibilityFlags() == 0;
}

// One frame of play: every tile moves on, then the scene is drawn.
void playFrame(const std::vector<Tile*>& tiles, float dt) {
    for (Tile* tile : tiles)
        tile->update(korvtest::frameEvent(dt));
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
}

// The picture of the frame just drawn must be the one the tiles draw alone.
void expectAsTheTilesAlone() {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    const std::vector<std::uint8_t> batched = leveltest::windowPixels();
    setStaticBatch(false);
    ogre.renderFrames(1, korvtest::StillFrame);
    EXPECT_LT(leveltest::percentChanged(batched, leveltest::windowPixels()), 0.002);
    setStaticBatch(true);
    ogre.renderFrames(1, korvtest::StillFrame);
}
}  // namespace

// Flip, linked and cracked platforms join the batch while they rest (a tornado never rests) and
// draw themselves again from the very frame they move, or, moved out of view, from the frame they
// come into view; kept still, they join it again.
TEST(SceneSpeed, RestingPlatformsJoinTheBatchUntilTheyMove) {
    // Flip platforms on either face, linked platforms at either end of their clip, cracked ones.
    const int mix[] = {2, 4, 3, 6, 7, 4, 8, 9, 2, 11, 3, 4, 6, 8, 7};
    const std::string path = writeLevel("resting_platforms", 8, 8,
                                        [&](int column, int row) { return mix[(row * 8 + column) % 15]; });
    DefaultEffects restore;
    Level* level = loadForPictures(path);
    const std::vector<Tile*> tiles = level->getTiles();
    Tile* flip = nullptr;
    Tile* linked = nullptr;
    Tile* cracked = nullptr;
    for (Tile* tile : tiles) {
        SCOPED_TRACE(tile->getMeshName());
        const BlockKind* kind = tile->getBlockKind();
        ASSERT_EQ(kind->number, mix[(tile->getRow() * 8 + tile->getColumn()) % 15]);
        EXPECT_EQ(masked(tile->getEntity()), kind->role == BlockKind::Role::RestsBetweenMoves);
        if (tile->isFlipPlatform() && !flip)
            flip = tile;
        if (tile->isLinkedFlipPlatform() && !linked)
            linked = tile;
        if (tile->getMeshName() == "platform_cracked.mesh" && !cracked)
            cracked = tile;
    }
    ASSERT_TRUE(flip && linked && cracked);
    const Ogre::Vector3 eye(56, 140, 220), middle(56, 0, 56);
    expectBatchesLookAsTheirTiles({eye, Ogre::Vector3(-60, 90, -50)}, middle);

    // Set off, each draws itself in the same frame, and the picture is the one without the batch.
    lookFrom(eye, middle);
    for (Tile* tile : {flip, linked, cracked}) {
        SCOPED_TRACE(tile->getMeshName());
        ASSERT_TRUE(tile->trigger(0));
        playFrame(tiles, 0.1f);
        EXPECT_FALSE(masked(tile->getEntity()));
        expectAsTheTilesAlone();
    }
    // Halfway through and at rest again, still its own.
    for (int frame = 0; frame < 20; ++frame)
        playFrame(tiles, 0.1f);
    EXPECT_FALSE(masked(flip->getEntity()));
    expectAsTheTilesAlone();
    // Kept still, the flip and linked platforms join the batch again, turned over; the broken one
    // stays hidden.
    for (int frame = 0; frame <= LevelScenery::RestFrames; ++frame)
        playFrame(tiles, 0.1f);
    finishBatches();
    EXPECT_TRUE(masked(flip->getEntity()));
    EXPECT_TRUE(masked(linked->getEntity()));
    EXPECT_FALSE(cracked->getEntity()->getVisible());
    playFrame(tiles, 0.1f);
    expectAsTheTilesAlone();

    // A restore turns them back at once.
    for (Tile* tile : tiles)
        tile->restoreState();
    playFrame(tiles, 0.1f);
    EXPECT_FALSE(masked(flip->getEntity()));
    EXPECT_TRUE(cracked->getEntity()->getVisible());
    expectAsTheTilesAlone();

    // Set off while the camera looks away, a platform is left to the batch until its square comes
    // into view again, and draws itself from that frame on.
    for (int frame = 0; frame <= LevelScenery::RestFrames; ++frame)
        playFrame(tiles, 0.1f);
    finishBatches();
    ASSERT_TRUE(masked(flip->getEntity()));
    lookFrom(eye, eye + (eye - middle));
    ASSERT_TRUE(flip->trigger(0));
    for (int frame = 0; frame < 3; ++frame)
        playFrame(tiles, 0.1f);
    EXPECT_TRUE(masked(flip->getEntity()));
    lookFrom(eye, middle);
    playFrame(tiles, 0.1f);
    EXPECT_FALSE(masked(flip->getEntity()));
    expectAsTheTilesAlone();
}

namespace {
// Draws frames until the group of squares round (x, z) is built.
Ogre::ManualObject* groupBuiltAt(float x, float z) {
    for (int frame = 0; frame < 20 && !scenery().groupAt(x, z); ++frame)
        korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    return scenery().groupAt(x, z);
}
}  // namespace

// Four squares make a group, whose batch draws in their place while the view takes in all of it;
// one of the squares holds only flip platforms, which its batch must still draw. A platform set
// off drops the group in the same frame; kept still, the group comes back. Every picture is the
// tiles' own.
TEST(SceneSpeed, GroupsOfSquaresDrawInTheirPlaceWhileWhollyInView) {
    const int mix[] = {4, 13, 4, 16, 10, 4, 17, 5, 9, 4, 22};
    const std::string path = writeLevel("square_groups", 16, 16, [&](int column, int row) {
        return column >= 8 && row >= 8 ? 2 : mix[(column * 5 + row * 3) % 11];
    });
    DefaultEffects restore;
    // The groups are the software renderer's, and pay only on a big level: switched on for whichever
    // renderer runs the test, on this small one.
    switchSpeedUps([](RenderSettings& s) {
        s.squareGroups = true;
        s.squareGroupsFromTiles = 0;
    });
    Level* level = loadForPictures(path);
    LevelScenery& scenery = leveltest::scenery();
    const std::vector<Tile*> tiles = level->getTiles();
    ASSERT_EQ(batchCount(), 4);
    Tile* flip = nullptr;
    for (Tile* tile : tiles)
        if (tile->isFlipPlatform() && !flip)
            flip = tile;
    ASSERT_NE(flip, nullptr);
    EXPECT_TRUE(masked(flip->getEntity()));
    ASSERT_NE(scenery.batchAt(flip->getX(), flip->getZ()), nullptr);

    const Ogre::Vector3 middle(120, 0, 120), overview(120, 330, 480), close(40, 24, -40);
    ASSERT_NE(groupBuiltAt(0, 0), nullptr);
    const auto groupShown = [&] {
        lookFrom(overview, middle);
        korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
        Ogre::ManualObject* group = scenery.groupAt(0, 0);
        return group && group->isVisible() && !scenery.batchAt(0, 0)->isVisible() &&
               !scenery.batchAt(flip->getX(), flip->getZ())->isVisible();
    };
    EXPECT_TRUE(groupShown());
    expectBatchesLookAsTheirTiles({overview}, middle);
    EXPECT_TRUE(groupShown());
    // Seen in part, the squares draw themselves.
    lookFrom(close, Ogre::Vector3(40, 0, 60));
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    EXPECT_FALSE(scenery.groupAt(0, 0)->isVisible());
    EXPECT_TRUE(scenery.batchAt(0, 0)->isVisible());
    expectBatchesLookAsTheirTiles({close}, Ogre::Vector3(40, 0, 60));

    // Set off in full view: the group goes in that very frame, and the tiles' picture stays.
    lookFrom(overview, middle);
    ASSERT_TRUE(groupShown());
    ASSERT_TRUE(flip->trigger(0));
    playFrame(tiles, 0.1f);
    EXPECT_EQ(scenery.groupAt(0, 0), nullptr);
    EXPECT_TRUE(scenery.batchAt(0, 0)->isVisible());
    EXPECT_FALSE(masked(flip->getEntity()));
    expectAsTheTilesAlone();
    // Kept still, the platform joins its square again and the group comes back.
    for (int frame = 0; frame <= LevelScenery::RestFrames + 20; ++frame)
        playFrame(tiles, 0.1f);
    EXPECT_TRUE(masked(flip->getEntity()));
    EXPECT_TRUE(groupShown());
    expectAsTheTilesAlone();

    // Switched off, the groups go and the squares draw; on, the frames build them again.
    switchSpeedUps([](RenderSettings& s) { s.squareGroups = false; });
    EXPECT_EQ(scenery.groupAt(0, 0), nullptr);
    EXPECT_TRUE(scenery.batchAt(0, 0)->isVisible());
    playFrame(tiles, 0.1f);
    EXPECT_EQ(scenery.groupAt(0, 0), nullptr);
    switchSpeedUps([](RenderSettings& s) { s.squareGroups = true; });
    EXPECT_NE(groupBuiltAt(0, 0), nullptr);

    // On a level smaller than their threshold there are none: the squares draw.
    const int tileCount = static_cast<int>(tiles.size());
    switchSpeedUps([tileCount](RenderSettings& s) { s.squareGroupsFromTiles = tileCount + 1; });
    EXPECT_EQ(groupBuiltAt(0, 0), nullptr);
    EXPECT_TRUE(scenery.batchAt(0, 0)->isVisible());
    switchSpeedUps([tileCount](RenderSettings& s) { s.squareGroupsFromTiles = tileCount; });
    EXPECT_NE(groupBuiltAt(0, 0), nullptr);
}

namespace {
// Every object a box query round the whole scene finds.
std::vector<Ogre::MovableObject*> queryEverything() {
    struct Collect : Ogre::SceneQueryListener {
        std::vector<Ogre::MovableObject*> found;
        bool queryResult(Ogre::MovableObject* object) override {
            found.push_back(object);
            return true;
        }
        bool queryResult(Ogre::SceneQuery::WorldFragment*) override { return true; }
    } collect;
    Ogre::AxisAlignedBoxSceneQuery* query = scene()->createAABBQuery(Ogre::AxisAlignedBox::BOX_INFINITE);
    query->execute(&collect);
    scene()->destroyQuery(query);
    return collect.found;
}

size_t tileEntitiesIn(const std::vector<Ogre::MovableObject*>& objects) {
    return std::count_if(objects.begin(), objects.end(),
                         [](Ogre::MovableObject* o) { return o->getMovableType() == TileEntity::TypeName; });
}
}  // namespace

// The sun's search for shadow casters is a box query: it passes over the tiles, which cast no
// shadow, and still finds what does, so the shadows on the tiles are the ones it drew before.
TEST(SceneSpeed, ShadowSearchPassesOverTheTilesAndFindsTheCasters) {
    const std::string path = writeLevel("shadow_search", 8, 8,
                                        [](int column, int row) { return (column + row) % 4 == 1 ? 17 : 4; });
    DefaultEffects restore;
    Level* level = loadForPictures(path);
    level->setShadows(true);
    // A caster over the middle of the level, where the sun throws its shadow onto the tiles.
    Ogre::Entity* caster = scene()->createEntity("ShadowCaster", Ogre::SceneManager::PT_CUBE);
    Ogre::SceneNode* node = scene()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(56, 60, 56));
    node->setScale(0.3f, 0.6f, 0.3f);
    node->attachObject(caster);
    caster->setCastShadows(true);
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    ogre.renderFrames(1, korvtest::FrameStep);

    const std::vector<Ogre::MovableObject*> passing = queryEverything();
    EXPECT_EQ(tileEntitiesIn(passing), 0u);
    EXPECT_NE(std::find(passing.begin(), passing.end(), caster), passing.end());
    switchSpeedUps([](RenderSettings& s) { s.tilesOutOfQueries = false; });
    EXPECT_EQ(tileEntitiesIn(queryEverything()), scene()->getMovableObjects(TileEntity::TypeName).size());
    EXPECT_GE(tileEntitiesIn(queryEverything()), level->getTiles().size());

    lookFrom(Ogre::Vector3(56, 160, 200), Ogre::Vector3(56, 0, 56));
    ogre.renderFrames(1, korvtest::FrameStep);
    const std::vector<std::uint8_t> visitingTiles = leveltest::windowPixels();
    switchSpeedUps([](RenderSettings& s) { s.tilesOutOfQueries = true; });
    ogre.renderFrames(1, korvtest::StillFrame);
    const std::vector<std::uint8_t> passingTiles = leveltest::windowPixels();
    EXPECT_EQ(leveltest::percentChanged(visitingTiles, passingTiles), 0.0);
    // The shadow is in the picture.
    level->setShadows(false);
    ogre.renderFrames(1, korvtest::StillFrame);
    EXPECT_GT(leveltest::percentChanged(leveltest::windowPixels(), passingTiles), 0.5);
}

namespace {
// Counts the particle systems' draws of each frame.
struct BillboardDraws : Ogre::RenderObjectListener {
    int count = 0;
    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass*,
                                  const Ogre::AutoParamDataSource*, const Ogre::LightList*, bool) override {
        count += dynamic_cast<Ogre::BillboardSet*>(renderable) != nullptr;
    }
    int frame() {
        count = 0;
        korvtest::OgreTestHarness::instance().window()->update(false);
        return count;
    }
};
}  // namespace

// A save pad's three effects: an idle one (no particle) is left out of the frame, which draws the
// same picture; the moment it emits, it is drawn again.
TEST(SceneSpeed, EffectsWithNoParticleStayOutOfTheFrame) {
    emptyLevel();
    DefaultEffects restore;
    std::unique_ptr<SavePointTile> pad(place(new SavePointTile(0)));
    const std::vector<Ogre::ParticleSystem*> systems = particleSystems();
    ASSERT_EQ(systems.size(), 3u);
    lookFrom(Ogre::Vector3(0, 40, 80), Ogre::Vector3::ZERO);
    for (Ogre::ParticleSystem* system : systems)
        system->fastForward(1.0f, 0.05f);
    // Held still, so that two frames draw the same particles.
    for (Ogre::ParticleSystem* system : systems)
        system->setSpeedFactor(0);
    const auto holding = [&] {
        return std::count_if(systems.begin(), systems.end(),
                             [](Ogre::ParticleSystem* s) { return s->getNumParticles() > 0; });
    };
    ASSERT_EQ(holding(), 1);  // the start pad's smoke

    BillboardDraws draws;
    scene()->addRenderObjectListener(&draws);
    EXPECT_EQ(draws.frame(), 1);
    const std::vector<std::uint8_t> skipping = leveltest::windowPixels();
    switchSpeedUps([](RenderSettings& s) { s.emptyEffectsSkipped = false; });
    EXPECT_EQ(draws.frame(), 3);
    EXPECT_EQ(leveltest::percentChanged(skipping, leveltest::windowPixels()), 0.0);
    switchSpeedUps([](RenderSettings& s) { s.emptyEffectsSkipped = true; });

    // Used: the flash and the other smoke emit, and all three are drawn.
    pad->toggleActive();
    for (Ogre::ParticleSystem* system : systems) {
        system->setSpeedFactor(1);
        system->fastForward(0.2f, 0.05f);
    }
    ASSERT_EQ(holding(), 3);
    EXPECT_EQ(draws.frame(), 3);
    scene()->removeRenderObjectListener(&draws);
    SceneContext::instance()->destroyScene();
}

TEST(SceneSpeed, TileEffectBoundsHoldEveryParticle) {
    emptyLevel();
    DefaultEffects restore;
    Ogre::SceneManager* s = scene();
    switchSpeedUps([](RenderSettings& settings) { settings.hiddenEffectsFrozen = false; });
    std::vector<std::unique_ptr<Tile>> tiles;
    tiles.emplace_back(place(new WallTile(0)));
    auto* lowWall = place(new LowWallTile(), 16);
    tiles.emplace_back(lowWall);
    auto* pad = place(new SavePointTile(1), 32);
    tiles.emplace_back(pad);
    auto* gate = place(new GateTile(1.0f), 48);
    tiles.emplace_back(gate);
    tiles.emplace_back(place(new TornadoTile(0), 64));
    lowWall->trigger(0);
    pad->toggleActive();
    gate->openGate();
    s->getRootSceneNode()->_update(true, false);

    const auto systems = particleSystems();
    ASSERT_EQ(systems.size(), 7u);
    for (Ogre::ParticleSystem* system : systems) {
        SCOPED_TRACE(system->getName());
        const Ogre::AxisAlignedBox fixed = system->getBoundingBox();
        system->fastForward(3.0f, 0.02f);
        // The flash and the fire emit only for a moment: look at them while they do.
        if (system->getNumParticles() == 0)
            continue;
        EXPECT_EQ(system->getBoundingBox(), fixed);  // not re-measured
        Ogre::SceneNode* node = system->getParentSceneNode();
        for (size_t i = 0; i < system->getNumParticles(); ++i)
            ASSERT_TRUE(fixed.contains(node->convertWorldToLocalPosition(system->getParticle(i)->mPosition)))
                << "particle " << i;
    }

    // Switched off, the systems measure their particles again; switched on, they take their reach
    // as made.
    Ogre::ParticleSystem* torch = static_cast<WallTile*>(tiles[0].get())->getTorch();
    const Ogre::AxisAlignedBox reach = torch->getBoundingBox();
    switchSpeedUps([](RenderSettings& settings) { settings.fixedEffectBounds = false; });
    torch->setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    torch->fastForward(1.0f, 0.02f);
    EXPECT_NE(torch->getBoundingBox(), Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    switchSpeedUps([](RenderSettings& settings) { settings.fixedEffectBounds = true; });
    EXPECT_EQ(torch->getBoundingBox(), reach);
    SceneContext::instance()->destroyScene();
}

TEST(SceneSpeed, EffectsOutOfViewFreezeUntilSeen) {
    emptyLevel();
    DefaultEffects restore;
    std::unique_ptr<WallTile> wall(place(new WallTile(0)));
    Ogre::ParticleSystem* torch = wall->getTorch();
    // Looking away, the torch stops within its half second and then stays exactly as it was.
    lookFrom(Ogre::Vector3(0, 10, 100), Ogre::Vector3(0, 10, 300));
    korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
    torch->fastForward(1.0f, 0.05f);
    const size_t count = torch->getNumParticles();
    const Ogre::Vector3 first = firstParticle(torch);
    ASSERT_GT(count, 0u);
    torch->fastForward(1.0f, 0.05f);
    EXPECT_EQ(torch->getNumParticles(), count);
    EXPECT_EQ(firstParticle(torch), first);

    // Seen again, it moves on at once. The frame loop skips a window that another test's window
    // covers on the shared display, so the view is also drawn directly: the torch must be seen.
    lookFrom(Ogre::Vector3(0, 10, 100), Ogre::Vector3(0, 10, 0));
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    korvtest::OgreTestHarness::instance().window()->update(false);
    torch->fastForward(0.2f, 0.05f);
    EXPECT_NE(firstParticle(torch), first);

    // With freezing switched off, it moves on out of view too.
    lookFrom(Ogre::Vector3(0, 10, 100), Ogre::Vector3(0, 10, 300));
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
    switchSpeedUps([](RenderSettings& settings) { settings.hiddenEffectsFrozen = false; });
    torch->fastForward(1.0f, 0.05f);
    const Ogre::Vector3 later = firstParticle(torch);
    torch->fastForward(0.2f, 0.05f);
    EXPECT_NE(firstParticle(torch), later);
    SceneContext::instance()->destroyScene();
}

namespace {
// Notes, for each draw of a frame, whether it blends and how many flushes came before it. Added
// after the scene's own flush, it hears of each draw after the flush has.
struct FlushOrder : Ogre::RenderObjectListener {
    std::vector<std::pair<bool, unsigned long>> draws;
    void notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass* pass, const Ogre::AutoParamDataSource*,
                                  const Ogre::LightList*, bool) override {
        draws.emplace_back(pass->isTransparent(), speedUps().getSolidsFlush().getFlushCount());
    }
    // Draws a frame in which nothing moves on (so two frames draw the same particles); the flushes
    // it made.
    unsigned long frame() {
        draws.clear();
        const unsigned long before = speedUps().getSolidsFlush().getFlushCount();
        korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::StillFrame);
        return speedUps().getSolidsFlush().getFlushCount() - before;
    }
};
}  // namespace

// A frame flushes its solids once, right before its first blended draw, and the flush changes no
// pixel. A frame with nothing blended, or with the flush off, flushes nothing.
TEST(SceneSpeed, SolidsAreFlushedOnceAFrameBeforeTheFirstBlendedDraw) {
    emptyLevel();
    DefaultEffects restore;
    // The flush is the software renderer's, and pays only on a big level: switched on for this one.
    switchSpeedUps([](RenderSettings& s) {
        s.solidsFlushed = true;
        s.solidsFlushFromTiles = 0;
    });
    const SolidsFlush& flush = speedUps().getSolidsFlush();
    Level::instance()->setShadows(false);  // the shadows' modulation would blend on its own
    std::unique_ptr<SavePointTile> pad(place(new SavePointTile(0)));
    std::unique_ptr<Tile> wall(place(new WallTile(0), 16));
    lookFrom(Ogre::Vector3(8, 40, 80), Ogre::Vector3(8, 0, 0));
    const std::vector<Ogre::ParticleSystem*> systems = particleSystems();
    for (Ogre::ParticleSystem* system : systems)
        system->fastForward(1.0f, 0.05f);

    FlushOrder order;
    scene()->addRenderObjectListener(&order);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const unsigned long before = flush.getFlushCount();
        EXPECT_EQ(order.frame(), 1u);
        const auto firstBlended =
            std::find_if(order.draws.begin(), order.draws.end(),
                         [](const std::pair<bool, unsigned long>& d) { return d.first; });
        ASSERT_NE(firstBlended, order.draws.end());
        ASSERT_NE(firstBlended, order.draws.begin());  // the solids come first
        for (auto draw = order.draws.begin(); draw != order.draws.end(); ++draw)
            EXPECT_EQ(draw->second, before + (draw < firstBlended ? 0 : 1));
    }
    const std::vector<std::uint8_t> flushed = leveltest::windowPixels();

    switchSpeedUps([](RenderSettings& s) { s.solidsFlushed = false; });
    EXPECT_EQ(order.frame(), 0u);
    EXPECT_EQ(leveltest::percentChanged(flushed, leveltest::windowPixels()), 0.0);
    switchSpeedUps([](RenderSettings& s) { s.solidsFlushed = true; });

    for (Ogre::ParticleSystem* system : systems)
        system->setVisible(false);
    EXPECT_EQ(order.frame(), 0u);
    for (const auto& draw : order.draws)
        EXPECT_FALSE(draw.first);
    scene()->removeRenderObjectListener(&order);
    SceneContext::instance()->destroyScene();
}

namespace {
Ogre::Light* pointLight(const std::string& name, const Ogre::Vector3& at, float range) {
    Ogre::Light* light = scene()->createLight(name);
    light->setAttenuation(range, 1, 0, 0);
    scene()->getRootSceneNode()->createChildSceneNode(at)->attachObject(light);
    return light;
}

// The centres of the spheres an update noted, in any order.
std::vector<Ogre::Vector3> centres(const std::vector<Ogre::Sphere>& spheres) {
    std::vector<Ogre::Vector3> out;
    for (const Ogre::Sphere& s : spheres)
        out.push_back(s.getCenter());
    std::sort(out.begin(), out.end(),
              [](const Ogre::Vector3& a, const Ogre::Vector3& b) { return a.x < b.x; });
    return out;
}
}  // namespace

// The batch's light watch notes where each point light that came, went, moved or was switched was
// and is, frame after frame, whether or not the scene's list of lights changed in between.
TEST(SceneSpeed, LightChangesAreNotedWhereTheLightWasAndIs) {
    emptyLevel();
    SceneryLighting lighting(scene());
    Ogre::Light* a = pointLight("watch a", Ogre::Vector3(10, 0, 0), 40);
    Ogre::Light* b = pointLight("watch b", Ogre::Vector3(20, 0, 0), 40);
    pointLight("watch c", Ogre::Vector3(30, 0, 0), 40);
    Ogre::Light* sun = scene()->createLight("watch sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);

    using V = Ogre::Vector3;
    EXPECT_EQ(centres(lighting.update()), (std::vector<V>{V(10, 0, 0), V(20, 0, 0), V(30, 0, 0)}));
    EXPECT_EQ(lighting.directionalLights().size(), 1u);
    EXPECT_TRUE(lighting.update().empty());
    EXPECT_EQ(lighting.directionalLights().size(), 1u);

    a->getParentSceneNode()->setPosition(15, 0, 0);
    scene()->getRootSceneNode()->_update(true, false);  // as a frame does before the watch
    EXPECT_EQ(centres(lighting.update()), (std::vector<V>{V(10, 0, 0), V(15, 0, 0)}));
    b->setVisible(false);
    const std::vector<Ogre::Sphere> hidden = lighting.update();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].getCenter(), V(20, 0, 0));
    EXPECT_EQ(hidden[0].getRadius(), 40);
    sun->setVisible(false);
    EXPECT_TRUE(lighting.update().empty());  // a directional light reaches everything alike
    EXPECT_TRUE(lighting.directionalLights().empty());

    scene()->destroyLight("watch c");
    pointLight("watch d", Ogre::Vector3(40, 0, 0), 40);
    EXPECT_EQ(centres(lighting.update()), (std::vector<V>{V(30, 0, 0), V(40, 0, 0)}));
    EXPECT_TRUE(lighting.update().empty());
    scene()->destroyLight("watch d");
    EXPECT_EQ(centres(lighting.update()), (std::vector<V>{V(40, 0, 0)}));
    SceneContext::instance()->destroyScene();
}

// The draw order (the sky after the opaque surfaces and their shadows, the see-through draws after
// the sky, the opaque surfaces nearest first) changes no pixel: seen from above, where the level
// hides most of the sky, the clouds blend over it and a caster's shadow falls on the tiles, and
// from low down, where the sky fills most of the window.
TEST(SceneSpeed, DrawOrderLeavesThePictureAsItWas) {
    const int mix[] = {4, 13, 4, 16, 10, 4, 17, 5, 9, 4, 22};
    const std::string path = writeLevel("draw_order", 16, 16, [&](int column, int row) {
        return (column + row) % 7 == 3 ? -1 : mix[(column * 5 + row * 3) % 11];
    });
    DefaultEffects restore;
    loadForPictures(path);
    Level::instance()->setShadows(true);
    Ogre::Entity* caster = scene()->createEntity("draw order caster", "big_pillar.mesh");
    caster->setCastShadows(true);
    scene()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(120, 30, 120))->attachObject(caster);
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    const Ogre::Vector3 middle(120, 0, 120);
    for (const Ogre::Vector3& eye :
         {Ogre::Vector3(120, 330, 480), Ogre::Vector3(-60, 12, -60), Ogre::Vector3(140, 40, 60)}) {
        SCOPED_TRACE("from " + Ogre::StringConverter::toString(eye));
        lookFrom(eye, middle);
        switchSpeedUps([](RenderSettings& s) {
            s.skyAfterSolids = false;
            s.solidsFrontToBack = false;
        });
        ogre.renderFrames(1, korvtest::StillFrame);
        const std::vector<std::uint8_t> before = leveltest::windowPixels();
        switchSpeedUps([](RenderSettings& s) { s.skyAfterSolids = true; });
        ogre.renderFrames(1, korvtest::StillFrame);
        // Not one byte of the window differs.
        EXPECT_TRUE(before == leveltest::windowPixels()) << "the sky after the solids";
        switchSpeedUps([](RenderSettings& s) { s.solidsFrontToBack = true; });
        ogre.renderFrames(1, korvtest::StillFrame);
        EXPECT_TRUE(before == leveltest::windowPixels()) << "and the solids nearest first";
    }
    scene()->destroyEntity(caster);
}

// The sky's fill (its cube textures read from their full-size level only, the window's colour left
// uncleared under a sky box) changes no pixel: from above, where the clouds blend over the sky, and
// from low down, where the sky fills most of the window, with and without the sky after the solids.
// Without a sky box the window's colour is cleared again: a frame drawn over a garish picture shows
// none of it.
TEST(SceneSpeed, SkyFillLeavesThePictureAsItWas) {
    const std::string path = writeLevel(
        "sky_fill", 12, 12, [](int column, int row) { return (column * 3 + row) % 5 == 0 ? -1 : 4; });
    DefaultEffects restore;
    loadForPictures(path);
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    const Ogre::Vector3 middle(90, 0, 90);
    for (bool skyLate : {true, false})
        for (const Ogre::Vector3& eye : {Ogre::Vector3(90, 300, 400), Ogre::Vector3(-50, 10, -50)}) {
            SCOPED_TRACE(std::string(skyLate ? "sky late, " : "sky first, ") + "from " +
                         Ogre::StringConverter::toString(eye));
            lookFrom(eye, middle);
            switchSpeedUps([skyLate](RenderSettings& s) {
                s.skyAfterSolids = skyLate;
                s.skyFullSizeOnly = false;
                s.colourClearSkipped = false;
            });
            ogre.renderFrames(1, korvtest::StillFrame);
            const std::vector<std::uint8_t> before = leveltest::windowPixels();
            switchSpeedUps([](RenderSettings& s) { s.skyFullSizeOnly = true; });
            ogre.renderFrames(1, korvtest::StillFrame);
            EXPECT_TRUE(before == leveltest::windowPixels()) << "the sky from its full-size level";
            switchSpeedUps([](RenderSettings& s) { s.colourClearSkipped = true; });
            ogre.renderFrames(1, korvtest::StillFrame);
            EXPECT_TRUE(before == leveltest::windowPixels()) << "and the colour left uncleared";
        }

    // No sky box: the viewport's background colour shows where nothing is drawn, every frame.
    Ogre::Viewport* viewport = SceneContext::instance()->getCamera()->getViewport();
    scene()->setSkyBox(false, "");
    lookFrom(Ogre::Vector3(-400, 2000, -400), Ogre::Vector3(-800, 2000, -800));  // nothing in view
    viewport->setBackgroundColour(Ogre::ColourValue(1, 0, 1));
    ogre.renderFrames(1, korvtest::StillFrame);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0));
    ogre.renderFrames(1, korvtest::StillFrame);
    const std::vector<std::uint8_t> cleared = leveltest::windowPixels();
    size_t garish = 0;
    for (size_t i = 0; i + 2 < cleared.size(); i += 4)
        garish += cleared[i] > 128 || cleared[i + 2] > 128;
    EXPECT_EQ(garish, 0u) << "pixels of the frame before";
}

// A save pad's smoke emits at its full rate near the camera and thins out beyond, to a quarter far
// away; the flash keeps its rate, and with the thinning switched off the smoke is whole everywhere.
TEST(SceneSpeed, SavePadSmokeThinsOutWithDistanceFromTheCamera) {
    emptyLevel();
    DefaultEffects restore;
    std::unique_ptr<SavePointTile> pad(place(new SavePointTile(0)));
    Ogre::ParticleEmitter* smoke = pad->getStartSmokeEmitter();
    Ogre::ParticleEmitter* flash = pad->getFlashEmitter();
    const float full = smoke->getEmissionRate(), flashRate = flash->getEmissionRate();
    struct Case {
        float distance, share;
    };
    const float within = ParticleEffect::FullRateWithin;
    for (const Case& c : {Case{40, 1}, Case{within, 1}, Case{2 * within, 0.5f}, Case{8 * within, 0.25f}}) {
        SCOPED_TRACE("at " + std::to_string(c.distance));
        lookFrom(Ogre::Vector3(0, 0, c.distance), Ogre::Vector3::ZERO);
        korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::StillFrame);
        EXPECT_FLOAT_EQ(smoke->getEmissionRate(), full * c.share);
        EXPECT_FLOAT_EQ(flash->getEmissionRate(), flashRate);
    }
    switchSpeedUps([](RenderSettings& s) { s.distantEffectsThinned = false; });
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::StillFrame);
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), full);
    pad.reset();
    SceneContext::instance()->destroyScene();
}
