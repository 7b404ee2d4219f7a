#pragma once

#include "game/render/DrawOrder.h"
#include "game/render/EffectMipmaps.h"
#include "game/render/LevelScenery.h"
#include "game/render/ParticleEffect.h"
#include "game/render/RenderSettings.h"
#include "game/render/SeeThroughTiles.h"
#include "game/render/ShadowBound.h"
#include "game/render/SkyFill.h"
#include "game/render/SolidsFlush.h"
#include "game/render/TileEntity.h"

#include <memory>
#include <vector>

namespace Ogre {
class Root;
class SceneManager;
}  // namespace Ogre

// The one boundary of the scene's speed-ups (game/render): the static batch and its lighting, the
// tile-entity and particle-effect kinds, the tile effects' bounds and freezing, the solids flush,
// the draw order, the sky's fill, the shadows' bound, the effects' mipmaps and the heap's
// thresholds, all configured by one RenderSettings. The scene hands the settings over once at
// set-up; the level only says when a level was loaded and when it is gone. The level benchmark and
// the tests switch the speed-ups by handing a changed copy to configure().
class SceneSpeedUps {
public:
    SceneSpeedUps();
    ~SceneSpeedUps();

    // Once, at scene set-up, before anything is made in the scene: registers the tile-entity and
    // particle-effect kinds with Ogre's root and the flush with the scene manager (when Ogre draws
    // through OpenGL), fixes the heap's thresholds if the settings ask, and applies the rest.
    void setup(Ogre::Root* root, Ogre::SceneManager* scene, const RenderSettings& settings);

    // Switches every speed-up as `settings` say, at once, on the scene and the level as they stand:
    // the static batch is built anew from the level's tiles (or dropped). The heap's thresholds stay
    // as set-up left them.
    void configure(const RenderSettings& settings);
    const RenderSettings& getSettings() const { return settings; }

    // The camera the levels are seen through, once it and its viewport are made.
    void setCamera(const Ogre::Camera* camera);
    // A level was loaded: its scenery (its tiles and the pieces drawn beside them, such as the lips
    // of gaps), with what the static batch may do with each. The static batch queues them for the
    // frames after the load, and the speed-ups that pay only on a big level learn the level's size,
    // counted in the level's own tiles.
    void levelLoaded(const std::vector<SceneryTile>& levelScenery, size_t levelTileCount);
    // The level's tiles are gone: drops the batches without touching them.
    void levelCleared();

    LevelScenery& getScenery() { return *scenery; }
    // The tiles drawn see-through (the walls that stand between the camera and the player); they
    // draw out of the static batch meanwhile.
    SeeThroughTiles& getSeeThrough() { return *seeThrough; }
    const SolidsFlush& getSolidsFlush() const { return solidsFlush; }
    const ShadowBound& getShadowBound() const { return shadowBound; }

private:
    // The speed-ups that pay only from a level size, for the level loaded.
    void applyFlush();
    void applyGrouping();

    RenderSettings settings;
    Ogre::SceneManager* scene = nullptr;
    // Lives as long as the process: Ogre's root asks it to delete the tile entities it still holds.
    TileEntityFactory tileEntities;
    ParticleEffectFactory particleEffects;
    SolidsFlush solidsFlush;
    DrawOrder drawOrder;
    SkyFill skyFill;
    ShadowBound shadowBound;
    EffectMipmaps effectMipmaps;
    std::unique_ptr<LevelScenery> scenery;
    std::unique_ptr<SeeThroughTiles> seeThrough;
    // The loaded level's scenery, and how many of the level's own tiles it holds.
    std::vector<SceneryTile> tiles;
    size_t levelTiles = 0;
};
