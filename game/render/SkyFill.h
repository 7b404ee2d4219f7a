#pragma once

#include <OgreRenderTargetListener.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include <map>
#include <utility>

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
    // The samplers given to the cube textures read from their full-size level only, each with the
    // sampler its texture had before. Held here, a sampler given is known again by its address even
    // after its material went with the Ogre root that made it (a test makes one after another).
    std::map<const Ogre::Sampler*, std::pair<Ogre::SamplerPtr, Ogre::SamplerPtr>> fullSizeOnly;
};
