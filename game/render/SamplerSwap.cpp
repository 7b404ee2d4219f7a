/*
 * Walks every texture unit of every pass and technique of each loaded material. On each unit the
 * Choice accepts, it first restores the sampler recorded as replaced, then, when on, installs a
 * changed copy. It records that pair in a fresh map, which replaces given at the end.
 */
#include "game/render/SamplerSwap.h"

#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

void SamplerSwap::apply(const Choice& chosen, bool on, const Change& change) {
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    std::map<const Ogre::Sampler*, std::pair<Ogre::SamplerPtr, Ogre::SamplerPtr>> now;
    for (auto it = Ogre::MaterialManager::getSingleton().getResourceIterator(); it.hasMoreElements();) {
        auto* material = static_cast<Ogre::Material*>(it.getNext().get());
        for (Ogre::Technique* technique : material->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
                    if (!chosen(*material, *unit))
                        continue;
                    // The key is a raw address, but given also holds that sampler's pointer, so
                    // the address cannot be reused while it is recorded.
                    const auto ours = given.find(unit->getSampler().get());
                    if (ours != given.end())
                        unit->setSampler(ours->second.second);  // as it was
                    if (!on)
                        continue;
                    const Ogre::SamplerPtr before = unit->getSampler();
                    Ogre::SamplerPtr sampler = textures.createSampler();
                    *sampler = *before;
                    change(*sampler);
                    unit->setSampler(sampler);
                    now[sampler.get()] = {sampler, before};
                }
    }
    given.swap(now);
}
