// Loads a level into the real scene, dresses it and writes a picture of it.
// Usage (from build/bin, under a display): ../tests/game_level_shot <level file> <picture.png>

#include "game/level/Level.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"
#include "tests/game_level/LevelTestSupport.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: game_level_shot <level file> <picture.png>\n";
        return 2;
    }
    try {
        korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
        Level* level = Level::instance();
        level->setDifficulty(1);
        level->load(argv[1], false);
        level->setupEnvironment();

        // Look over the level from behind its start, slightly to the side.
        Ogre::AxisAlignedBox bounds;
        Ogre::Vector3 start = Ogre::Vector3::ZERO;
        for (Tile* tile : level->getTiles()) {
            bounds.merge(tile->getNode()->getPosition());
            if (tile->isStartSavePoint())
                start = tile->getNode()->getPosition();
        }
        const Ogre::Vector3 centre = bounds.isNull() ? Ogre::Vector3::ZERO : bounds.getCenter();
        const float size = bounds.isNull() ? 100.0f : std::max(bounds.getSize().x, bounds.getSize().z);
        Ogre::Vector3 back = (start - centre);
        back.y = 0;
        if (back.squaredLength() < 1)
            back = Ogre::Vector3(-1, 0, 0);
        back.normalise();
        const Ogre::Vector3 side = back.crossProduct(Ogre::Vector3::UNIT_Y);
        leveltest::lookFrom(
            centre + back * size * 0.55f + side * size * 0.4f + Ogre::Vector3(0, size * 0.3f, 0), centre);

        // Let the smoke, fire and wind build up before the picture.
        for (int i = 0; i < 40; ++i) {
            for (Tile* tile : level->getTiles())
                tile->update(korvtest::frameEvent(0.05f));
            ogre.renderFrames(1, korvtest::FrameStep);
        }
        ogre.window()->writeContentsToFile(argv[2]);
        std::cout << "wrote " << argv[2] << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
