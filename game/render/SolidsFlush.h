#pragma once

#include <OgreRenderObjectListener.h>

// Hands a frame's opaque draws to the GL driver before its first see-through one. A software
// rasteriser (the only renderer of a machine without a GPU) bins every draw of a frame first and
// rasterises the whole frame when the buffers are swapped, so its threads sat idle while the CPU
// issued the frame and the CPU sat idle while they drew. Flushed at that point, the rasteriser
// fills in the level while the CPU still sorts and issues the effects' blended quads, which a
// close camera has thousands of. A flush changes no pixel. SceneSpeedUps registers it with the
// scene manager when Ogre draws through OpenGL, and enables it on the software renderer for a big
// enough level.
class SolidsFlush : public Ogre::RenderObjectListener {
public:
    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                  const Ogre::AutoParamDataSource* source, const Ogre::LightList* lights,
                                  bool suppressRenderStateChanges) override;

    void setEnabled(bool on) { enabled = on; }
    // How many frames it has flushed so far.
    unsigned long getFlushCount() const { return flushCount; }

private:
    bool enabled = false;
    unsigned long flushCount = 0;
    // The frame of the last flush: one per frame, at its first see-through draw.
    unsigned long flushedFrame = ~0ul;
};
