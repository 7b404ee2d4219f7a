#include "game/render/SkyFill.h"

#include <OgreMaterialManager.h>
#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

SkyFill::~SkyFill() {
    if (viewport)
        viewport->getTarget()->removeListener(this);
}

void SkyFill::watch(Ogre::Viewport* shown) {
    if (viewport)
        viewport->getTarget()->removeListener(this);
    viewport = shown;
    if (viewport)
        viewport->getTarget()->addListener(this);
}

void SkyFill::configure(bool fullSize, bool skipClear) {
    clearSkipped = skipClear;
    if (viewport && !clearSkipped)
        viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);

    for (auto& entry : fullSizeOnly)
        entry.first->setSampler(entry.second);
    fullSizeOnly.clear();
    if (!fullSize)
        return;
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    for (auto it = Ogre::MaterialManager::getSingleton().getResourceIterator(); it.hasMoreElements();) {
        auto* material = static_cast<Ogre::Material*>(it.getNext().get());
        for (Ogre::Technique* technique : material->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
                    if (unit->getTextureType() != Ogre::TEX_TYPE_CUBE_MAP)
                        continue;
                    const Ogre::SamplerPtr& before = unit->getSampler();
                    Ogre::SamplerPtr sampler = textures.createSampler();
                    *sampler = *before;
                    sampler->setFiltering(before->getFiltering(Ogre::FT_MIN),
                                          before->getFiltering(Ogre::FT_MAG), Ogre::FO_NONE);
                    fullSizeOnly.emplace(unit, before);
                    unit->setSampler(sampler);
                }
    }
}

void SkyFill::preViewportUpdate(const Ogre::RenderTargetViewportEvent& evt) {
    if (!clearSkipped || evt.source != viewport)
        return;
    const bool skyShown =
        viewport->getCamera() && viewport->getCamera()->getSceneManager()->isSkyBoxEnabled();
    viewport->setClearEveryFrame(true, skyShown ? Ogre::FBT_DEPTH | Ogre::FBT_STENCIL
                                                : Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
}
