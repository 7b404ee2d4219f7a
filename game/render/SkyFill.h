#pragma once

#include "game/render/SamplerSwap.h"

#include <OgreRenderTargetListener.h>
#include <OgreViewport.h>

namespace Ogre {
class SceneManager;
class Viewport;
}  // namespace Ogre

// What the sky box costs the software renderer beyond its own pixels, cut without changing one:
// - its cube textures are read from their full-size level only. Seen from inside the box a face
//   spans far more pixels than it has texels, so the level a pixel gets is always the full-size
//   one; picking it per pixel (the mipmap filter) is work for nothing.
// - the window's colour is not cleared while a sky box is shown: the sky covers every pixel that
//   nothing else covers, so the cleared colour never shows (the depth and stencil still are).
class SkyFill : public Ogre::RenderTargetListener, public Ogre::Viewport::Listener {
public:
    ~SkyFill() override;

    // The viewport the scene is drawn into, once it exists. It may go before this (its window closed,
    // another made in the same process): it says so.
    void watch(Ogre::Viewport* viewport);
    // Switches each cut as asked, on every cube texture of the materials loaded.
    void configure(bool fullSizeOnly, bool clearSkipped);

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& evt) override;
    void viewportDestroyed(Ogre::Viewport* gone) override;

private:
    Ogre::Viewport* viewport = nullptr;
    bool clearSkipped = false;
    // The samplers given to the cube textures read from their full-size level only.
    SamplerSwap fullSizeOnly;
};
