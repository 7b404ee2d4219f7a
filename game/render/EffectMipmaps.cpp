/*
 * Puts the effects' materials on point mipmap filtering through a SamplerSwap, picking each
 * material by the script it came from or by a particle template naming it.
 */
#include "game/render/EffectMipmaps.h"

#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>

namespace {
// The script that defines the clouds' materials.
const char* CloudMaterials = "clouds.material";
}  // namespace

bool EffectMipmaps::isEffectMaterial(const Ogre::Material& material) {
    if (material.getOrigin() == CloudMaterials)
        return true;
    for (auto it = Ogre::ParticleSystemManager::getSingleton().getTemplateIterator(); it.hasMoreElements();)
        if (it.getNext()->getMaterialName() == material.getName())
            return true;
    return false;
}

void EffectMipmaps::configure(bool nearestLevel) {
    // The first lambda chooses the texture units to swap; the last changes only the mip filter,
    // leaving min and mag filtering as they were.
    nearest.apply([](const Ogre::Material& material,
                     const Ogre::TextureUnitState&) { return isEffectMaterial(material); },
                  nearestLevel,
                  [](Ogre::Sampler& sampler) { sampler.setFiltering(Ogre::FT_MIP, Ogre::FO_POINT); });
}
