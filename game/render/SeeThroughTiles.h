#pragma once

#include <OgreMaterial.h>

#include <map>
#include <vector>

namespace Ogre {
class Entity;
class SceneNode;
}  // namespace Ogre
class LevelScenery;

// The tiles drawn see-through, so that the player shows through the walls that stand between it and
// the camera. A tile set see-through draws by its own entities, out of the static batch, with
// copies of their materials that blend at a fixed opacity and leave the depth buffer as it is, and
// casts no shadow; set back, its entities get their own materials and shadows again and the tile
// rejoins the batch.
class SeeThroughTiles {
public:
    explicit SeeThroughTiles(LevelScenery& scenery) : scenery(scenery) {}

    void set(Ogre::SceneNode* tile, bool seeThrough);
    bool isSeeThrough(Ogre::SceneNode* tile) const { return tiles.count(tile) > 0; }
    // The level's tiles are gone: forgets them without touching them.
    void forget() { tiles.clear(); }

    // How much of what lies behind a see-through tile it leaves to show.
    static const float Opacity;

private:
    struct Kept {
        Ogre::Entity* entity;
        std::vector<Ogre::MaterialPtr> materials;  // one a sub-entity
        bool castShadows;
    };
    static Ogre::MaterialPtr seeThroughCopyOf(const Ogre::MaterialPtr& material);

    LevelScenery& scenery;
    std::map<Ogre::SceneNode*, std::vector<Kept>> tiles;
};
