/*
 * Helpers for the level tests. They reach the scene through the test harness, which each scene
 * accessor touches first, and reset the level between tests. They also name objects a test places
 * by hand, step an object's updates, aim the camera, and read and compare the window's pixels.
 */
#include "tests/game_level/LevelTestSupport.h"

#include "game/player/Player.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>

#include <algorithm>
#include <cstdlib>

namespace leveltest {

Ogre::SceneManager* scene() {
    korvtest::OgreTestHarness::instance();
    return SceneContext::instance()->getSceneManager();
}

SceneSpeedUps& speedUps() {
    scene();
    return SceneContext::instance()->getSpeedUps();
}

LevelScenery& scenery() {
    return speedUps().getScenery();
}

void clearLevel() {
    scene();
    Level* level = Level::instance();
    delete level->getPlayer();
    level->clear();
}

Level* emptyLevel() {
    clearLevel();
    Level* level = Level::instance();
    level->setDifficulty(0);
    return level;
}

std::string fixture(const std::string& name) {
    return "../data/levels/fixtures/" + name;
}

std::string nextName(const std::string& prefix) {
    static int counter = 0;
    // The counter is shared by every prefix and never resets, so names stay unique for the whole
    // run.
    return prefix + std::to_string(counter++);
}

void run(GameObject& object, float seconds, float dt) {
    // The small tolerance ends the loop on float leftovers: 0.12 seconds with dt 0.05 runs 0.05,
    // 0.05, then 0.02.
    while (seconds > 1e-6f) {
        const float step = seconds < dt ? seconds : dt;
        object.update(korvtest::frameEvent(step));
        seconds -= step;
    }
}

void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target) {
    Ogre::Camera* camera = SceneContext::instance()->getCamera();
    Ogre::SceneNode* node = camera->getParentSceneNode();
    // A camera with no node gets one under the root, which later calls then reuse.
    if (!node) {
        node = scene()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
    }
    node->setFixedYawAxis(true);
    node->setPosition(eye);
    node->lookAt(target, Ogre::Node::TS_WORLD);
    // In Ogre a far clip distance of zero means no far plane.
    camera->setFarClipDistance(0);
}

std::vector<std::uint8_t> windowPixels() {
    Ogre::RenderWindow* window = korvtest::OgreTestHarness::instance().window();
    std::vector<std::uint8_t> pixels(size_t(window->getWidth()) * window->getHeight() * 4);
    const Ogre::PixelBox box(window->getWidth(), window->getHeight(), 1, Ogre::PF_BYTE_RGBA, pixels.data());
    window->copyContentsToMemory(box, box);
    return pixels;
}

double percentChanged(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const size_t pixels = std::min(a.size(), b.size()) / 4;
    size_t changed = 0;
    for (size_t i = 0; i < pixels * 4; i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 13) {
                ++changed;
                break;
            }
    // With empty input the divisor becomes 1, so the result is 0.
    return 100.0 * changed / std::max<size_t>(pixels, 1);
}

void seedForQuarterTurn(int wanted) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 4 == wanted) {
            // Reseeding with the found seed makes the next rand() repeat the value just tested.
            std::srand(seed);
            return;
        }
    }
}

}  // namespace leveltest
