#pragma once

#include <OgreRenderQueue.h>

namespace Ogre {
class SceneManager;
}  // namespace Ogre

// Orders a frame's draws so that the depth test rejects what would be drawn over. A software
// rasteriser spends most of a frame shading pixels, and the sky box, drawn first under everything,
// shaded the whole window only for the level to be drawn over most of it. With the sky late, it
// comes after the opaque surfaces (and their shadows), where the depth test leaves it only the
// pixels nothing opaque covers, and the see-through draws that blend over it come after the sky,
// in the order they had. Front to back, the opaque surfaces are drawn nearest first (in place of
// grouped by material), so what lies behind them fails the depth test before it is shaded. The
// same picture for less shading; SceneSpeedUps registers it with the scene's render queue.
class DrawOrder : public Ogre::RenderQueue::RenderableListener {
public:
    // The queue the see-through draws of the main queue move to: after the sky, before the overlays.
    static const Ogre::uint8 SeeThroughQueue = Ogre::RENDER_QUEUE_SKIES_LATE + 1;

    void attach(Ogre::SceneManager* scene);
    void setSkyLate(bool on);
    void setFrontToBack(bool on);

    bool renderableQueued(Ogre::Renderable* renderable, Ogre::uint8 group, Ogre::ushort priority,
                          Ogre::Technique** technique, Ogre::RenderQueue* queue) override;

private:
    Ogre::SceneManager* scene = nullptr;
    bool skyLate = false;
    bool frontToBack = false;
};
