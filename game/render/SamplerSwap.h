#pragma once

#include <OgreTextureUnitState.h>

#include <functional>
#include <map>
#include <utility>

namespace Ogre {
class Material;
}  // namespace Ogre

// Samplers given to chosen texture units of the loaded materials, each a changed copy of the one the
// unit had, and given back. Held here, a sampler given is known again by its address even after its
// material went with the Ogre root that made it (a test makes one after another).
class SamplerSwap {
public:
    using Choice = std::function<bool(const Ogre::Material&, const Ogre::TextureUnitState&)>;
    using Change = std::function<void(Ogre::Sampler&)>;

    // Gives every chosen unit its own sampler back, then, when `on`, a copy of it changed by `change`.
    void apply(const Choice& chosen, bool on, const Change& change);

private:
    // Each sampler given, with the one its unit had before.
    std::map<const Ogre::Sampler*, std::pair<Ogre::SamplerPtr, Ogre::SamplerPtr>> given;
};
