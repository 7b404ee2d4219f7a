// The scene context, game objects and the tile map on real Ogre (see tests/support).
#include "game/objects/GameObject.h"
#include "game/objects/TileMap.h"
#include "game/render/RendererChoice.h"
#include "game/scene/SceneContext.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class Scene : public ::testing::Test {
protected:
    void SetUp() override { korvtest::OgreTestHarness::instance(); }
    void TearDown() override { context->destroyScene(); }

    SceneContext* context = SceneContext::instance();
};

TEST_F(Scene, ClearingTheSceneKeepsCameraAndViewport) {
    Ogre::SceneManager* scene = context->getSceneManager();
    Ogre::Camera* camera = context->getCamera();
    Ogre::Viewport* viewport = context->getViewport();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(scene->createEntity(Ogre::SceneManager::PT_CUBE));
    node->attachObject(TileEntity::create(scene, "Tile0", "Prefab_Cube"));
    scene->createLight();
    korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);

    context->destroyScene();
    EXPECT_EQ(scene->getRootSceneNode()->numChildren(), 0u);
    EXPECT_TRUE(scene->getMovableObjects("Entity").empty());
    EXPECT_TRUE(scene->getMovableObjects(TileEntity::TypeName).empty());
    EXPECT_TRUE(scene->getMovableObjects("Light").empty());
    EXPECT_EQ(context->getCamera(), camera);
    EXPECT_EQ(scene->getCamera("PlayerCam"), camera);
    EXPECT_EQ(context->getViewport(), viewport);
    EXPECT_EQ(viewport->getCamera(), camera);

    // The next level builds on the same scene.
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(
        scene->createEntity(Ogre::SceneManager::PT_SPHERE));
    korvtest::OgreTestHarness::instance().renderFrames(1, korvtest::FrameStep);
}

// A frame a test draws takes the time the test gives it, however long drawing it took: Ogre's
// controllers (and the particle systems and scrolling textures they move) and the frame listeners
// go on by exactly that, and by nothing in a still frame.
TEST_F(Scene, FramesTakeTheTimeTheTestGives) {
    struct Listener : Ogre::FrameListener {
        std::vector<float> started, ended;
        bool frameStarted(const Ogre::FrameEvent& evt) override {
            started.push_back(evt.timeSinceLastFrame);
            return true;
        }
        bool frameEnded(const Ogre::FrameEvent& evt) override {
            ended.push_back(evt.timeSinceLastFrame);
            return true;
        }
    } listener;
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    Ogre::ControllerManager& controllers = Ogre::ControllerManager::getSingleton();
    ogre.root()->addFrameListener(&listener);
    const Ogre::Real before = controllers.getElapsedTime();
    ogre.renderFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(controllers.getElapsedTime() - before, 0.75f);
    ogre.renderFrames(2, korvtest::StillFrame);
    EXPECT_FLOAT_EQ(controllers.getElapsedTime() - before, 0.75f);
    ogre.root()->removeFrameListener(&listener);
    const std::vector<float> times{0.25f, 0.25f, 0.25f, 0, 0};
    EXPECT_EQ(listener.started, times);
    EXPECT_EQ(listener.ended, times);
}

TEST_F(Scene, GameObjectReadsAndWritesItsNodesPosition) {
    GameObject object;
    EXPECT_EQ(object.getNode(), nullptr);
    EXPECT_EQ(object.getEntity(), nullptr);
    Ogre::SceneNode* node = context->getSceneManager()->getRootSceneNode()->createChildSceneNode();
    object.setNode(node);
    node->setPosition(23.99f, 4.0f, -24.0f);
    EXPECT_EQ(object.getColumn(), 1);
    EXPECT_EQ(object.getRow(), -1);

    object.setX(8.0f);
    node->setPosition(node->getPosition().x, 7.0f, 40.0f);  // moved by Ogre since the last read
    object.setY(2.5f);
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(8.0f, 2.5f, 40.0f));
    EXPECT_FLOAT_EQ(object.getZ(), 40.0f);
    EXPECT_EQ(object.getColumn(), 1);
    EXPECT_EQ(object.getRow(), 3);
    EXPECT_TRUE(object.update(korvtest::frameEvent(0.016f)));
    EXPECT_TRUE(object.frameEnded(korvtest::frameEvent(0.016f)));
}

}  // namespace

// Tiles are only ever pointers to the map, so any address stands for one here.
TEST(TileMap, TheLastTileOnACellWinsAndColumnsAppearWhenLookedUp) {
    TileMap map;
    Tile* first = reinterpret_cast<Tile*>(0x10);
    Tile* second = reinterpret_cast<Tile*>(0x20);
    map.place(3, 4, first);
    map.place(3, 4, second);
    EXPECT_EQ(map.at(3, 4), second);
    EXPECT_EQ(map.at(3, 5), nullptr);
    EXPECT_TRUE(map.column(7).empty());  // created empty
    EXPECT_EQ(map.column(3).size(), 1u);
    map.clear();
    EXPECT_TRUE(map.empty());
}

// Mesa's software rasterisers get the speed-ups tuned to them; any other driver does not. A forced
// profile wins over the name, and a value that names none is refused with where it came from.
TEST(RendererChoice, SoftwareRasterisersAloneGetTheSoftwareProfile) {
    const struct {
        const char* renderer;
        RendererProfile profile;
    } names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererProfile::Software},
        {"softpipe", RendererProfile::Software},
        {"Gallium 0.4 on SWRAST", RendererProfile::Software},
        {"Software Rasterizer", RendererProfile::Software},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererProfile::Hardware},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", RendererProfile::Hardware},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", RendererProfile::Hardware},
        {"", RendererProfile::Hardware},
    };
    for (const auto& name : names)
        EXPECT_EQ(RendererChoice::profileOf(name.renderer), name.profile) << name.renderer;

    const std::string gpu = "NVIDIA GeForce RTX 3060/PCIe/SSE2", mesa = "llvmpipe (LLVM 15.0.6, 256 bits)";
    EXPECT_EQ(RendererChoice::choose(mesa, "hardware", "test"), RendererProfile::Hardware);
    EXPECT_EQ(RendererChoice::choose(gpu, "Software", "test"), RendererProfile::Software);
    EXPECT_EQ(RendererChoice::choose(mesa, "auto", "test"), RendererProfile::Software);
    EXPECT_EQ(RendererChoice::choose(gpu, "", "test"), RendererProfile::Hardware);
    try {
        RendererChoice::choose(mesa, "fast", "The value rendererProfile in graphicsconfig.txt");
        ADD_FAILURE() << "an unknown profile was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("graphicsconfig.txt"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("\"fast\""), std::string::npos) << error.what();
    }

    // Software only: the groups of squares, the solids flush, the heap's thresholds, the draw order,
    // trilinear filtering, the sky's fill, the shadows' bound and the effects' mipmaps.
    const RenderSettings software = RenderSettings::forProfile(RendererProfile::Software);
    const RenderSettings hardware = RenderSettings::forProfile(RendererProfile::Hardware);
    for (bool RenderSettings::*on :
         {&RenderSettings::squareGroups, &RenderSettings::solidsFlushed, &RenderSettings::heapThresholdsFixed,
          &RenderSettings::skyAfterSolids, &RenderSettings::solidsFrontToBack,
          &RenderSettings::trilinearFiltering, &RenderSettings::skyFullSizeOnly,
          &RenderSettings::colourClearSkipped, &RenderSettings::shadowsBounded,
          &RenderSettings::effectsNearestMipmap}) {
        EXPECT_TRUE(software.*on);
        EXPECT_FALSE(hardware.*on);
    }
    for (bool RenderSettings::*on :
         {&RenderSettings::staticBatch, &RenderSettings::fixedEffectBounds,
          &RenderSettings::hiddenEffectsFrozen, &RenderSettings::tilesOutOfQueries,
          &RenderSettings::emptyEffectsSkipped, &RenderSettings::distantEffectsThinned}) {
        EXPECT_TRUE(software.*on);
        EXPECT_TRUE(hardware.*on);
    }

    // The scene of this process was set up as the game would set it up for its renderer.
    korvtest::OgreTestHarness::instance();
    const RenderSettings& running = SceneContext::instance()->getSpeedUps().getSettings();
    const char* forced = std::getenv(RendererChoice::Variable);
    EXPECT_EQ(running.profile, RendererChoice::choose(running.renderer, forced ? forced : "", "test"));
    EXPECT_NE(running.renderer, "");
}

// The tiles of an area come in the order they were entered, both tiles of a doubly filled cell
// among them, whether the area is small or wider than the whole level.
TEST(TileMap, TilesOfAnAreaComeInTheOrderEntered) {
    TileMap map;
    const auto tile = [](int n) { return reinterpret_cast<Tile*>(0x10 * n); };
    map.place(5, 5, tile(1));
    map.place(2, 3, tile(2));
    map.place(5, 5, tile(3));  // the same cell again
    map.place(-1, 4, tile(4));
    map.place(3, 2, tile(5));
    map.place(9, 9, tile(6));
    using Tiles = std::vector<Tile*>;
    EXPECT_EQ(map.tilesIn(2, 2, 5, 5), (Tiles{tile(1), tile(2), tile(3), tile(5)}));
    EXPECT_EQ(map.tilesIn(5, 5, 5, 5), (Tiles{tile(1), tile(3)}));
    EXPECT_EQ(map.tilesIn(-1, 3, 2, 4), (Tiles{tile(2), tile(4)}));
    EXPECT_EQ(map.tilesIn(6, 6, 8, 8), Tiles{});
    EXPECT_EQ(map.tilesIn(5, 5, 4, 5), Tiles{});  // no area at all
    EXPECT_EQ(map.tilesIn(-2000000000, -2000000000, 2000000000, 2000000000),
              (Tiles{tile(1), tile(2), tile(3), tile(4), tile(5), tile(6)}));
    EXPECT_EQ(map.tilesIn(0, -2000000000, 4, 2000000000), (Tiles{tile(2), tile(5)}));
    map.clear();
    EXPECT_EQ(map.tilesIn(-10, -10, 10, 10), Tiles{});
}
