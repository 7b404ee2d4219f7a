// The level's static batch: the tiles whose looks never change drawn as a few large meshes, one per
// region of the level, instead of one entity each.

#include "game/level/Level.h"
#include "game/tiles/Tile.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStaticGeometry.h>

namespace {
const char* BatchName = "LevelScenery";
// Eight cells a side: large enough to cut the draw calls, small enough that the view still culls
// most of a big level and each region's nearest lights are those of its own tiles.
const float RegionSize = 128.0f;
}  // namespace

void Level::setStaticScenery(bool on) {
    staticScenery = on;
    rebuildStaticScenery();
}

void Level::destroyStaticScenery() {
    if (sceneManager->hasStaticGeometry(BatchName))
        sceneManager->destroyStaticGeometry(BatchName);
}

void Level::rebuildStaticScenery() {
    destroyStaticScenery();
    Ogre::StaticGeometry* batch = nullptr;
    for (Tile* tile : tiles) {
        if (!tile->isScenery())
            continue;
        Ogre::SceneNode* node = tile->getNode();
        for (Ogre::MovableObject* object : node->getAttachedObjects()) {
            if (object->getMovableType() != Ogre::EntityFactory::FACTORY_TYPE_NAME)
                continue;
            object->setVisible(!staticScenery);
            if (!staticScenery)
                continue;
            if (!batch) {
                batch = sceneManager->createStaticGeometry(BatchName);
                batch->setRegionDimensions(Ogre::Vector3(RegionSize));
            }
            batch->addEntity(static_cast<Ogre::Entity*>(object), node->_getDerivedPosition(),
                             node->_getDerivedOrientation(), node->_getDerivedScale());
        }
    }
    if (batch)
        batch->build();
}
