#include "game/camera/FollowCamera.h"
#include "game/hud/LayoutConfig.h"
#include "game/level/Level.h"
#include "game/objects/GameObject.h"
#include "game/scene/SceneContext.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <AL/al.h>
#include <Ogre.h>
#include <gtest/gtest.h>

namespace {

// The camera on a bare target node in an empty level.
class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        korvtest::OgreTestHarness::instance();
        Level::instance()->clear();
        scene = SceneContext::instance()->getSceneManager();
        target.setNode(scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(32, 0, 48)));
        camera.attach(&target);
    }
    void TearDown() override { Level::instance()->clear(); }

    Ogre::Camera* ogreCamera() { return SceneContext::instance()->getCamera(); }
    static void expectNear(const Ogre::Vector3& a, const Ogre::Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }

    Ogre::SceneManager* scene = nullptr;
    GameObject target;
    FollowCamera camera;
};

TEST_F(Camera, HangsBehindThePlayerOnThePathOfTheStartZoom) {
    const LayoutConfig* layout = LayoutConfig::instance();
    EXPECT_FLOAT_EQ(camera.getZoomLevel(), layout->StartZoom);
    EXPECT_EQ(ogreCamera()->getParentSceneNode(), camera.getPitchNode());
    EXPECT_EQ(camera.getCameraNode()->getParentSceneNode(), target.getNode());
    expectNear(ogreCamera()->getPosition(), camera.pathPoint(camera.getZoomLevel()));
    EXPECT_LT(ogreCamera()->getDerivedPosition().z, 48);  // behind a player facing +z
    EXPECT_NEAR(ogreCamera()->getFOVy().valueDegrees(), 45, 1e-3);
    // The path ends are the two configured points.
    expectNear(camera.pathPoint(1),
               Ogre::Vector3(layout->EndPointNear.x, layout->EndPointNear.y, layout->EndPointNear.z));
    expectNear(camera.pathPoint(0),
               Ogre::Vector3(layout->EndPointFar.x, layout->EndPointFar.y, layout->EndPointFar.z));
}

TEST_F(Camera, TheWheelZoomsWithinItsBounds) {
    const float start = camera.getZoomLevel();
    const float sensitivity = LayoutConfig::instance()->ZoomSensitivity;
    camera.zoom(mouseMove(0, 120));
    EXPECT_NEAR(camera.getZoomLevel(), start + 0.12f * sensitivity, 1e-5f);
    expectNear(ogreCamera()->getPosition(), camera.pathPoint(camera.getZoomLevel()));
    camera.zoom(mouseMove(0, 100000));
    EXPECT_EQ(camera.getZoomLevel(), 1.0f);
    camera.zoom(mouseMove(0, -100000));
    EXPECT_EQ(camera.getZoomLevel(), 0.0f);
    // A move without the wheel re-aims at the turned target.
    target.getNode()->yaw(Ogre::Degree(90));
    camera.zoom(mouseMove(15, 0));
    EXPECT_EQ(camera.getZoomLevel(), 0.0f);
    Ogre::Vector3 look = ogreCamera()->getDerivedDirection();
    look.y = 0;
    EXPECT_GT(look.normalisedCopy().x, 0.95f);  // the player now faces +x, and so does the camera
}

TEST_F(Camera, KeepsItsHeightWhileThePlayerJumps) {
    camera.placeForFrame();
    const float height = ogreCamera()->getDerivedPosition().y;
    target.getNode()->setPosition(32, 12, 48);
    camera.placeForFrame();
    EXPECT_NEAR(ogreCamera()->getDerivedPosition().y, height, 1e-3f);
    // Shakes move the camera through the held position.
    camera.heldPosition[0] += 2;
    camera.placeForFrame();
    EXPECT_NEAR(camera.getCameraNode()->getPosition().x, 2, 1e-4f);
}

TEST_F(Camera, TheListenerHearsWhatTheCameraFaces) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        target.getNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(yaw), Ogre::Vector3::UNIT_Y));
        camera.zoom(mouseMove(0, 0));
        camera.placeForFrame();
        ALfloat orientation[6];
        alGetListenerfv(AL_ORIENTATION, orientation);
        Ogre::Vector3 view = ogreCamera()->getDerivedDirection();
        view.y = 0;
        view.normalise();
        EXPECT_NEAR(orientation[0], view.x, 1e-3f) << yaw;
        EXPECT_NEAR(orientation[2], view.z, 1e-3f) << yaw;
    }
}

TEST_F(Camera, PortalFlightRunsItsThreePhases) {
    const Ogre::Vector3 portal(100, 15, 200);
    const Ogre::Quaternion facing(Ogre::Degree(180), Ogre::Vector3::UNIT_Y);
    camera.update(korvtest::frameEvent(0.05f));
    const Ogre::Vector3 start = ogreCamera()->getDerivedPosition();
    camera.startPortalTransition(portal, facing);
    expectNear(camera.getPortalFar(), portal + facing * Ogre::Vector3(0, 0, 60));
    expectNear(camera.getPortalNear(), portal + facing * Ogre::Vector3(0, 0, 7.5f));
    EXPECT_EQ(ogreCamera()->getParentSceneNode(), nullptr);

    camera.update(korvtest::frameEvent(0.5f));  // phase 1, halfway
    expectNear(ogreCamera()->getPosition(), 0.5f * camera.getPortalFar() + 0.5f * start);
    camera.update(korvtest::frameEvent(0.625f));  // the pause at 1.125 s
    const Ogre::Vector3 paused = ogreCamera()->getPosition();
    const Ogre::Radian fov = ogreCamera()->getFOVy();
    camera.update(korvtest::frameEvent(0.125f));  // 1.25 s: still the pause
    expectNear(ogreCamera()->getPosition(), paused);
    camera.update(korvtest::frameEvent(0.25f));  // phase 3 at 1.5 s: half way in
    expectNear(ogreCamera()->getPosition(), 0.5f * camera.getPortalNear() + 0.5f * camera.getPortalFar());
    EXPECT_NEAR((ogreCamera()->getFOVy() - fov).valueRadians(), 0.75f, 1e-4f);
    EXPECT_FALSE(camera.isTransitionDone());
    camera.update(korvtest::frameEvent(0.3f));
    EXPECT_TRUE(camera.isTransitionDone());
    const Ogre::Vector3 done = ogreCamera()->getPosition();
    camera.update(korvtest::frameEvent(0.3f));
    expectNear(ogreCamera()->getPosition(), done);
}

TEST_F(Camera, OneLongFrameJumpsPastThePortalAndEnds) {
    camera.startPortalTransition(Ogre::Vector3(0, 15, 0), Ogre::Quaternion::IDENTITY);
    camera.update(korvtest::frameEvent(2.0f));
    EXPECT_TRUE(camera.isTransitionDone());
    // s = 1.5: half a path length beyond the near point.
    expectNear(ogreCamera()->getPosition(), 1.5f * camera.getPortalNear() - 0.5f * camera.getPortalFar());
    // No gate in this level: no portal particles, and nothing breaks.
    for (auto& entry : scene->getMovableObjects("ParticleSystem"))
        EXPECT_NE(entry.first.rfind("portalParticles2#", 0), 0u) << entry.first;
    // The view widened for the whole frame but stays a frustum Ogre can cull with (wider than
    // 180 degrees it would turn inside out, and Ogre's own check would end the game).
    EXPECT_NEAR(ogreCamera()->getFOVy().valueDegrees(), 170, 1e-3);
    EXPECT_TRUE(ogreCamera()->isVisible(Ogre::AxisAlignedBox(-1000, -1000, -1000, 1000, 1000, 1000)));
}

}  // namespace
