/*
 * Watches one viewport through its render target's listener list and through its own, and on each
 * update of that viewport picks the buffers to clear. watch unregisters from the old viewport
 * before registering with the new one, and the destructor unregisters through watch(nullptr).
 */
#include "game/render/SkyFill.h"

#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>

SkyFill::~SkyFill() {
    watch(nullptr);
}

void SkyFill::watch(Ogre::Viewport* shown) {
    if (viewport) {
        // Both registrations are undone before switching, so no viewport that is no longer watched
        // keeps this as a listener.
        viewport->getTarget()->removeListener(this);
        viewport->removeListener(this);
    }
    viewport = shown;
    if (viewport) {
        viewport->getTarget()->addListener(this);
        viewport->addListener(this);
    }
}

void SkyFill::viewportDestroyed(Ogre::Viewport* gone) {
    // Its target removes its listeners itself as it goes.
    if (gone == viewport)
        viewport = nullptr;
}

void SkyFill::configure(bool fullSize, bool skipClear) {
    clearSkipped = skipClear;
    // With skipping off, preViewportUpdate returns at once, so the full clear is set back here.
    if (viewport && !clearSkipped)
        viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);

    fullSizeOnly.apply(
        [](const Ogre::Material&, const Ogre::TextureUnitState& unit) {
            return unit.getTextureType() == Ogre::TEX_TYPE_CUBE_MAP;
        },
        fullSize,
        [](Ogre::Sampler& sampler) {
            // Only the mipmap filter is turned off; minification and magnification filtering stay
            // as they were.
            sampler.setFiltering(sampler.getFiltering(Ogre::FT_MIN), sampler.getFiltering(Ogre::FT_MAG),
                                 Ogre::FO_NONE);
        });
}

void SkyFill::preViewportUpdate(const Ogre::RenderTargetViewportEvent& evt) {
    // Updates of other viewports on the same target are ignored.
    if (!clearSkipped || evt.source != viewport)
        return;
    // Without a camera, no sky is assumed and the colour is cleared too.
    const bool skyShown =
        viewport->getCamera() && viewport->getCamera()->getSceneManager()->isSkyBoxEnabled();
    viewport->setClearEveryFrame(true, skyShown ? Ogre::FBT_DEPTH | Ogre::FBT_STENCIL
                                                : Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
}
