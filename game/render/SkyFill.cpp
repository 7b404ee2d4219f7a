#include "game/render/SkyFill.h"

#include <OgreMaterialManager.h>
#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

SkyFill::~SkyFill() {
    watch(nullptr);
}

void SkyFill::watch(Ogre::Viewport* shown) {
    if (viewport) {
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
    if (viewport && !clearSkipped)
        viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);

    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    std::map<const Ogre::Sampler*, std::pair<Ogre::SamplerPtr, Ogre::SamplerPtr>> given;
    for (auto it = Ogre::MaterialManager::getSingleton().getResourceIterator(); it.hasMoreElements();) {
        auto* material = static_cast<Ogre::Material*>(it.getNext().get());
        for (Ogre::Technique* technique : material->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
                    if (unit->getTextureType() != Ogre::TEX_TYPE_CUBE_MAP)
                        continue;
                    const auto ours = fullSizeOnly.find(unit->getSampler().get());
                    if (ours != fullSizeOnly.end())
                        unit->setSampler(ours->second.second);  // as it was
                    if (!fullSize)
                        continue;
                    const Ogre::SamplerPtr before = unit->getSampler();
                    Ogre::SamplerPtr sampler = textures.createSampler();
                    *sampler = *before;
                    sampler->setFiltering(before->getFiltering(Ogre::FT_MIN),
                                          before->getFiltering(Ogre::FT_MAG), Ogre::FO_NONE);
                    unit->setSampler(sampler);
                    given[sampler.get()] = {sampler, before};
                }
    }
    fullSizeOnly.swap(given);
}

void SkyFill::preViewportUpdate(const Ogre::RenderTargetViewportEvent& evt) {
    if (!clearSkipped || evt.source != viewport)
        return;
    const bool skyShown =
        viewport->getCamera() && viewport->getCamera()->getSceneManager()->isSkyBoxEnabled();
    viewport->setClearEveryFrame(true, skyShown ? Ogre::FBT_DEPTH | Ogre::FBT_STENCIL
                                                : Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
}
