#include "game/render/DrawOrder.h"

#include <OgreRenderQueueSortingGrouping.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

namespace {
// What the render queue draws after the opaque surfaces: the same test as Ogre's own grouping.
bool seeThrough(const Ogre::Technique* technique) {
    return technique->isTransparentSortingForced() ||
           (technique->isTransparent() &&
            (!technique->isDepthWriteEnabled() || !technique->isDepthCheckEnabled() ||
             technique->hasColourWriteDisabled()));
}
}  // namespace

void DrawOrder::attach(Ogre::SceneManager* sceneManager) {
    scene = sceneManager;
    Ogre::RenderQueue* queue = scene->getRenderQueue();
    // Shadows are cast onto the opaque surfaces of the main queue alone, as before.
    queue->getQueueGroup(SeeThroughQueue)->setShadowsEnabled(false);
    queue->getQueueGroup(Ogre::RENDER_QUEUE_SKIES_LATE)->setShadowsEnabled(false);
    setSkyLate(skyLate);
    setFrontToBack(frontToBack);
}

void DrawOrder::setSkyLate(bool on) {
    skyLate = on;
    // Only a late sky needs to see each renderable as it is queued; otherwise the queue keeps
    // Ogre's own order without a call per renderable.
    if (scene)
        scene->getRenderQueue()->setRenderableListener(on ? this : nullptr);
}

void DrawOrder::setFrontToBack(bool on) {
    frontToBack = on;
    if (!scene)
        return;
    Ogre::RenderQueueGroup* main = scene->getRenderQueue()->getQueueGroup(Ogre::RENDER_QUEUE_MAIN);
    main->resetOrganisationModes();
    main->addOrganisationMode(on ? Ogre::QueuedRenderableCollection::OM_SORT_ASCENDING
                                 : Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
}

bool DrawOrder::renderableQueued(Ogre::Renderable* renderable, Ogre::uint8 group, Ogre::ushort priority,
                                 Ogre::Technique** technique, Ogre::RenderQueue* queue) {
    if (group == Ogre::RENDER_QUEUE_SKIES_EARLY) {
        queue->getQueueGroup(Ogre::RENDER_QUEUE_SKIES_LATE)->addRenderable(renderable, *technique, priority);
        return false;
    }
    if (group == Ogre::RENDER_QUEUE_MAIN && seeThrough(*technique)) {
        queue->getQueueGroup(SeeThroughQueue)->addRenderable(renderable, *technique, priority);
        return false;
    }
    return true;
}
