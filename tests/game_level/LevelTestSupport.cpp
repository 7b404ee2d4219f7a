#include "tests/game_level/LevelTestSupport.h"

#include <OgreCamera.h>

#include <cstdlib>

namespace leveltest {

Ogre::SceneManager* scene() {
    korvtest::OgreTestHarness::instance();
    return SceneContext::instance()->getSceneManager();
}

Level* emptyLevel() {
    scene();
    Level* level = Level::instance();
    level->clear();
    level->setDifficulty(0);
    return level;
}

std::string fixture(const std::string& name) {
    return "../data/levels/fixtures/" + name;
}

std::string nextName(const std::string& prefix) {
    static int counter = 0;
    return prefix + std::to_string(counter++);
}

void run(GameObject& object, float seconds, float dt) {
    while (seconds > 1e-6f) {
        const float step = seconds < dt ? seconds : dt;
        object.update(korvtest::frameEvent(step));
        seconds -= step;
    }
}

void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target) {
    Ogre::Camera* camera = SceneContext::instance()->getCamera();
    Ogre::SceneNode* node = camera->getParentSceneNode();
    if (!node) {
        node = scene()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
    }
    node->setFixedYawAxis(true);
    node->setPosition(eye);
    node->lookAt(target, Ogre::Node::TS_WORLD);
    camera->setFarClipDistance(0);
}

void seedForQuarterTurn(int wanted) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 4 == wanted) {
            std::srand(seed);
            return;
        }
    }
}

}  // namespace leveltest
