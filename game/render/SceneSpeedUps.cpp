#include "game/render/SceneSpeedUps.h"

#include "game/render/TileEffects.h"

#include <OgreCamera.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <malloc.h>

namespace {
// Drawing a frame makes the GL driver allocate and free megabytes of scratch memory. With the C
// library's default, self-adjusting thresholds, whether that memory is handed back to the system
// at each free depends on what the process allocated before, so the same scene drew either smoothly
// or up to twice as slowly, with ten times the page faults, from one run to the next. Fixed
// thresholds keep up to 256 MB of freed memory for reuse and serve blocks under 32 MB from the heap.
void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}
}  // namespace

SceneSpeedUps::SceneSpeedUps() = default;
SceneSpeedUps::~SceneSpeedUps() = default;

void SceneSpeedUps::setup(Ogre::Root* root, Ogre::SceneManager* sceneManager, const RenderSettings& initial) {
    scene = sceneManager;
    if (!root->hasMovableObjectFactory(TileEntity::TypeName))
        root->addMovableObjectFactory(&tileEntities);
    Ogre::MovableObjectFactory* particles = root->getMovableObjectFactory(particleEffects.getType());
    if (particles != &particleEffects) {
        // Queries pass over the kind as they passed over Ogre's own particle systems.
        particleEffects._notifyTypeFlags(particles->getTypeFlags());
        root->addMovableObjectFactory(&particleEffects, true);
    }
    if (root->getRenderSystem()->getName() == "OpenGL Rendering Subsystem")
        scene->addRenderObjectListener(&solidsFlush);
    drawOrder.attach(scene);
    shadowBound.attach(scene);
    if (initial.heapThresholdsFixed)
        keepFreedMemory();
    settings.heapThresholdsFixed = initial.heapThresholdsFixed;
    scenery.reset(new LevelScenery(scene));
    seeThrough.reset(new SeeThroughTiles(*scenery));
    configure(initial);
}

void SceneSpeedUps::configure(const RenderSettings& next) {
    const bool heapThresholdsFixed = settings.heapThresholdsFixed;
    settings = next;
    settings.heapThresholdsFixed = heapThresholdsFixed;
    tileEntities.setQueried(!settings.tilesOutOfQueries);
    particleEffects.setSkippingEmpty(settings.emptyEffectsSkipped);
    particleEffects.setThinning(settings.distantEffectsThinned);
    if (!scene)
        return;
    drawOrder.setSkyLate(settings.skyAfterSolids);
    drawOrder.setFrontToBack(settings.solidsFrontToBack);
    skyFill.configure(settings.skyFullSizeOnly, settings.colourClearSkipped);
    shadowBound.setEnabled(settings.shadowsBounded);
    effectMipmaps.configure(settings.effectsNearestMipmap);
    TileEffects::configure(scene, settings.fixedEffectBounds, settings.hiddenEffectsFrozen);
    applyGrouping();
    scenery->setFrameBudget(settings.batchBuildMsPerFrame);
    scenery->unbuild();
    if (settings.staticBatch) {
        scenery->queue(tiles);
        scenery->buildAll();
    }
    applyFlush();
}

void SceneSpeedUps::setCamera(const Ogre::Camera* camera) {
    if (scenery)
        scenery->setCamera(camera);
    skyFill.watch(camera ? camera->getViewport() : nullptr);
    skyFill.configure(settings.skyFullSizeOnly, settings.colourClearSkipped);
}

void SceneSpeedUps::levelLoaded(const std::vector<SceneryTile>& levelScenery, size_t levelTileCount) {
    tiles = levelScenery;
    levelTiles = levelTileCount;
    applyGrouping();
    if (scenery && settings.staticBatch)
        scenery->queue(tiles);
    applyFlush();
}

void SceneSpeedUps::levelCleared() {
    if (scenery)
        scenery->forget();
    if (seeThrough)
        seeThrough->forget();
    tiles.clear();
    levelTiles = 0;
    applyFlush();
}

void SceneSpeedUps::applyGrouping() {
    if (scenery)
        scenery->setGrouped(settings.squareGroups &&
                            levelTiles >= static_cast<size_t>(std::max(0, settings.squareGroupsFromTiles)));
}

void SceneSpeedUps::applyFlush() {
    solidsFlush.setEnabled(settings.solidsFlushed &&
                           levelTiles >= static_cast<size_t>(std::max(0, settings.solidsFlushFromTiles)));
}
