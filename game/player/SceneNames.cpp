/*
 * Picks names for scene nodes and entities that are free in the current scene manager, checking
 * each candidate through firstFreeName.
 */
#include "game/player/SceneNames.h"

#include "game/scene/SceneContext.h"

#include <OgreSceneManager.h>

namespace SceneNames {

int nextNumber() {
    static int counter = 0;
    // A function-local static: the first call returns 1 and each later call one more.
    return ++counter;
}

std::string freeNodeName(const std::string& base) {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    return firstFreeName(base, [scene](const std::string& n) { return scene->hasSceneNode(n); });
}

std::string freeEntityName(const std::string& base) {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    return firstFreeName(base, [scene](const std::string& n) { return scene->hasEntity(n); });
}

}  // namespace SceneNames
