// The scene's speed-ups change nothing the game relies on: the static batch of the scenery tiles,
// the fixed bounds of the tile effects and their freezing out of view, each switched on and off.

#include "tests/game_level/LevelTestSupport.h"

#include "game/tiles/GateTile.h"
#include "game/tiles/LowWallTile.h"
#include "game/tiles/SavePointTile.h"
#include "game/tiles/TileEffects.h"
#include "game/tiles/TornadoTile.h"
#include "game/tiles/WallTile.h"

#include <OgreCamera.h>
#include <OgreParticle.h>
#include <OgreParticleSystem.h>
#include <OgreRenderWindow.h>
#include <OgreStaticGeometry.h>
#include <OgreStringConverter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

using leveltest::emptyLevel;
using leveltest::fixture;
using leveltest::place;
using leveltest::scene;

namespace {
// Block kinds whose tiles never change how they look: ground, jump pad, big pillar, walls, low
// wall, save pads and gates. Flip, cracked and linked platforms, tornadoes and the hidden pillar
// move, break, spin or stay hidden, so they keep drawing themselves.
bool isSceneryKind(int kind) {
    for (int k : {0, 1, 4, 5, 9, 10, 13, 16, 17, 18, 19, 20, 22, 23, 24})
        if (k == kind)
            return true;
    return false;
}

// The level's batches in the scene.
int batchCount() {
    int n = 0;
    const std::string prefix = LevelScenery::NamePrefix;
    for (int x = -1; x < 16; ++x)
        for (int z = -1; z < 16; ++z)
            n += scene()->hasStaticGeometry(prefix + " " + std::to_string(x) + " " + std::to_string(z));
    return n;
}

// Entities of the scenery kinds are hidden exactly when the batch draws them; every other kind
// shows as it would without a batch (the invisible flip platforms and the pillar stay hidden).
void expectDrawnBy(const std::vector<Tile*>& tiles, bool batch) {
    ASSERT_EQ(batchCount() > 0, batch);
    for (int kind = 0; kind < 25; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(tiles[kind]->isScenery(), isSceneryKind(kind));
        const bool hiddenByItself = kind == 14 || kind == 15 || kind == 21;
        EXPECT_EQ(tiles[kind]->getEntity()->isVisible(), !hiddenByItself && !(batch && isSceneryKind(kind)));
    }
}

// Draws frames until the frames after a load have built every queued batch.
void finishBatches() {
    for (int frame = 0; frame < 20 && Level::instance()->getScenery().queuedCount() > 0; ++frame)
        korvtest::OgreTestHarness::instance().renderFrames(1);
    ASSERT_EQ(Level::instance()->getScenery().queuedCount(), 0);
}

std::vector<Ogre::ParticleSystem*> particleSystems() {
    std::vector<Ogre::ParticleSystem*> systems;
    for (const auto& entry : scene()->getMovableObjects("ParticleSystem"))
        systems.push_back(static_cast<Ogre::ParticleSystem*>(entry.second));
    return systems;
}

// Puts the effect settings back to their defaults however a test ends.
struct DefaultEffects {
    ~DefaultEffects() {
        TileEffects::setFixedBounds(scene(), true);
        TileEffects::setFrozenOutOfView(scene(), true);
        Level::instance()->setStaticScenery(true);
    }
};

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
    EXPECT_EQ(level->getScenery().queuedCount(), 4);
    expectDrawnBy(tiles, false);
    // The square nearest the camera comes first: here the one of columns 24 to 31.
    lookFrom(Ogre::Vector3(16 * 30, 50, 0), Ogre::Vector3(16 * 30, 0, 16));
    level->getScenery().buildSome(0);
    EXPECT_EQ(level->getScenery().builtCount(), 1);
    EXPECT_TRUE(scene()->hasStaticGeometry(std::string(LevelScenery::NamePrefix) + " 3 0"));
    finishBatches();
    expectDrawnBy(tiles, true);
    // Row 0 from column 0 to 31: four squares of eight cells a side; and the tile at (4, 4).
    EXPECT_EQ(batchCount(), 4);

    // Off: every entity draws itself again; on: the batches come back at once.
    level->setStaticScenery(false);
    expectDrawnBy(tiles, false);
    level->setStaticScenery(true);
    expectDrawnBy(tiles, true);
    // Switched off before a load, the level queues no batch at all.
    level->setStaticScenery(false);
    level->clear();
    level->load(fixture("all_tiles.klf"), false);
    EXPECT_EQ(level->getScenery().queuedCount(), 0);
    korvtest::OgreTestHarness::instance().renderFrames(1);
    expectDrawnBy(level->getTiles(), false);
    level->setStaticScenery(true);

    // The batches go with the level, and a scene emptied by itself takes them too.
    level->clear();
    EXPECT_EQ(batchCount(), 0);
    level->load(fixture("all_tiles.klf"), false);
    finishBatches();
    ASSERT_GT(batchCount(), 0);
    SceneContext::instance()->destroyScene();
    EXPECT_EQ(batchCount(), 0);
    level->clear();
    korvtest::OgreTestHarness::instance().renderFrames(1);
}

// Ogre lights a batch by the lights nearest the middle of its region: each square's region must be
// the square itself, or every square is lit by the same few lights somewhere else.
TEST(SceneSpeed, EachBatchIsLitByTheLightsOfItsOwnSquare) {
    Level* level = emptyLevel();
    DefaultEffects restore;
    level->load(fixture("all_tiles.klf"), false);
    finishBatches();
    lookFrom(Ogre::Vector3(16 * 16, 500, 300), Ogre::Vector3(16 * 16, 0, 0));
    korvtest::OgreTestHarness::instance().renderFrames(1);

    int lit = 0;
    for (int square = 0; square < 4; ++square) {
        SCOPED_TRACE("square " + std::to_string(square));
        const std::string name = std::string(LevelScenery::NamePrefix) + " " + std::to_string(square) + " 0";
        ASSERT_TRUE(scene()->hasStaticGeometry(name));
        const auto& regions = scene()->getStaticGeometry(name)->getRegions();
        ASSERT_EQ(regions.size(), 1u);
        Ogre::StaticGeometry::Region* region = regions.begin()->second;
        // Cells 8 * square to 8 * square + 7 of row 0, each 16 units wide and centred on a multiple of 16.
        EXPECT_FLOAT_EQ(region->getCentre().x, 16 * (8 * square + 3.5f));
        EXPECT_FLOAT_EQ(region->getCentre().z, 16 * 3.5f);
        for (Ogre::Light* light : region->queryLights()) {
            if (light->getType() == Ogre::Light::LT_DIRECTIONAL)
                continue;
            ++lit;
            // Only lights that reach the square light it.
            EXPECT_LE(light->getDerivedPosition().distance(region->getCentre()),
                      light->getAttenuationRange() + region->getBoundingRadius())
                << light->getName();
        }
    }
    EXPECT_GT(lit, 0);
}

// One square of scenery tiles round a torch that reaches every one of them, and no other light: the
// batch lights each tile as the tile lit itself, so it must draw the same picture.
TEST(SceneSpeed, BatchedSquareLitByOneTorchLooksAsItsTilesDid) {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/one_square-" + std::to_string(getpid()) + ".klf";
    {
        std::ofstream out(path, std::ios::binary);
        out << "medalTime: 300\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: 0\r\n"
            << "startingAmmoEasy: 5\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 1\r\n\r\nblocks:\r\n";
        const int mix[] = {4, 4, 17, 4, 13, 4, 16, 4, 5, 4, 22};
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                const int kind = row == 0 && column == 0 ? 0 : row == 4 && column == 4 ? 9 : mix[(row * 8 + column) % 11];
                out << "0 " << column << ' ' << row << ' ' << kind << " \r\n";
            }
    }
    Level* level = emptyLevel();
    DefaultEffects restore;
    // The same ground variants and pillar angles every run.
    std::srand(7);
    level->load(path, false);
    level->setupEnvironment();
    finishBatches();
    ASSERT_EQ(batchCount(), 1);
    ASSERT_EQ(level->getLights().size(), 1u);
    // The torch's flame and smoke are random from frame to frame.
    for (Ogre::ParticleSystem* system : particleSystems())
        system->setVisible(false);
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    for (const Ogre::Vector3& eye : {Ogre::Vector3(56, 90, 200), Ogre::Vector3(-90, 70, -60)}) {
        SCOPED_TRACE("from " + Ogre::StringConverter::toString(eye));
        lookFrom(eye, Ogre::Vector3(56, 0, 56));
        level->setStaticScenery(false);
        ogre.renderFrames(1);
        const std::vector<std::uint8_t> tilesAlone = leveltest::windowPixels();
        level->setStaticScenery(true);
        ogre.renderFrames(1);
        EXPECT_EQ(leveltest::percentChanged(tilesAlone, leveltest::windowPixels()), 0.0);
    }
}

TEST(SceneSpeed, TileEffectBoundsHoldEveryParticle) {
    emptyLevel();
    DefaultEffects restore;
    Ogre::SceneManager* s = scene();
    TileEffects::setFrozenOutOfView(s, false);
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
    TileEffects::setFixedBounds(s, false);
    torch->setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    torch->fastForward(1.0f, 0.02f);
    EXPECT_NE(torch->getBoundingBox(), Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    TileEffects::setFixedBounds(s, true);
    EXPECT_EQ(torch->getBoundingBox(), reach);
    SceneContext::instance()->destroyScene();
}

TEST(SceneSpeed, EffectsOutOfViewFreezeUntilSeen) {
    emptyLevel();
    DefaultEffects restore;
    Ogre::SceneManager* s = scene();
    std::unique_ptr<WallTile> wall(place(new WallTile(0)));
    Ogre::ParticleSystem* torch = wall->getTorch();
    // Looking away, the torch stops within its half second and then stays exactly as it was.
    lookFrom(Ogre::Vector3(0, 10, 100), Ogre::Vector3(0, 10, 300));
    korvtest::OgreTestHarness::instance().renderFrames(2);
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
    korvtest::OgreTestHarness::instance().renderFrames(1);
    korvtest::OgreTestHarness::instance().window()->update(false);
    torch->fastForward(0.2f, 0.05f);
    EXPECT_NE(firstParticle(torch), first);

    // With freezing switched off, it moves on out of view too.
    lookFrom(Ogre::Vector3(0, 10, 100), Ogre::Vector3(0, 10, 300));
    korvtest::OgreTestHarness::instance().renderFrames(1);
    TileEffects::setFrozenOutOfView(s, false);
    torch->fastForward(1.0f, 0.05f);
    const Ogre::Vector3 later = firstParticle(torch);
    torch->fastForward(0.2f, 0.05f);
    EXPECT_NE(firstParticle(torch), later);
    SceneContext::instance()->destroyScene();
}
