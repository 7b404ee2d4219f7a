#pragma once

#include <OgreCommon.h>
#include <OgreRenderObjectListener.h>
#include <OgreRenderQueueListener.h>

namespace Ogre {
class Camera;
class SceneManager;
class Viewport;
}  // namespace Ogre

// Keeps the sun's shadows to the part of the window they can reach. Modulative stencil shadows
// draw each caster's shadow volume into the stencil buffer, then darken the marked pixels with a
// quad over the whole window; a software rasteriser tests every pixel of that quad, and fills every
// pixel the volumes (stretched far along the sun's rays) cover, though the shadows on the level
// take a small part of the window. The stencil marks only surfaces inside a volume, and a volume
// lies within its caster's box swept along the sun's direction: swept through the box of the
// visible receivers and seen through the camera, the casters' boxes give a rectangle outside which
// no pixel is marked. The scissor test keeps the volumes and the quad inside it (none of either
// when nothing casts into view), which changes no pixel. SceneSpeedUps registers it with the scene
// manager; a light other than a directional one casting shadows leaves the window whole.
class ShadowBound : public Ogre::RenderObjectListener, public Ogre::RenderQueueListener {
public:
    void attach(Ogre::SceneManager* scene);
    void setEnabled(bool on);

    // The part of the viewport, in pixels of its render target, where the shadows of the scene as
    // it was last found visible through the camera can fall (empty when none can).
    static Ogre::Rect reach(Ogre::SceneManager* scene, const Ogre::Camera* camera,
                            const Ogre::Viewport* viewport);

    // How many shadow draws (volumes and quads) were kept to a rectangle so far, and the last one.
    unsigned long getBoundedCount() const { return boundedCount; }
    const Ogre::Rect& getLastBound() const { return lastBound; }

    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                  const Ogre::AutoParamDataSource* source, const Ogre::LightList* lights,
                                  bool suppressRenderStateChanges) override;
    void renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String& invocation,
                          bool& repeatThisInvocation) override;

private:
    void release();

    Ogre::SceneManager* scene = nullptr;
    bool enabled = false;
    // Whether the scissor test is on for a shadow draw, and the frame and camera it was worked out
    // for (the volumes and the quad of a frame share it).
    bool scissored = false;
    unsigned long boundFrame = ~0ul;
    const Ogre::Camera* boundCamera = nullptr;
    unsigned long boundedCount = 0;
    Ogre::Rect lastBound;
};
