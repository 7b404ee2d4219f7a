#include "game/render/TileEffects.h"

#include "game/render/ParticleEffect.h"

#include <OgreAny.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>
#include <OgreUserObjectBindings.h>

#include <algorithm>

namespace {
const char* ReachKey = "tileEffectReach";
// Seconds out of view before an effect stops simulating: long enough that a glance away and
// back does not freeze it.
const float FreezeAfter = 0.5f;

float emitterSize(const Ogre::ParticleEmitter* emitter, const char* name) {
    const Ogre::String value = emitter->getParameter(name);
    return value.empty() ? 0.0f : Ogre::StringConverter::parseReal(value);
}

// The box no particle of the system can leave: each emitter's area grown by the farthest a
// particle flies in its life, and by the largest particle. The tiles' templates have no force
// affectors and only shrinking scalers, so nothing carries a particle further.
Ogre::AxisAlignedBox reachOf(Ogre::ParticleSystem* system) {
    const float particle = std::max(system->getDefaultWidth(), system->getDefaultHeight());
    Ogre::AxisAlignedBox reach;
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i) {
        const Ogre::ParticleEmitter* emitter = system->getEmitter(i);
        const float flight = emitter->getMaxParticleVelocity() * emitter->getMaxTimeToLive() + particle;
        // An area emitter's box is turned to its direction: take the sphere round it.
        const Ogre::Vector3 area(emitterSize(emitter, "width"), emitterSize(emitter, "height"),
                                 emitterSize(emitter, "depth"));
        const Ogre::Vector3 grow(area.length() / 2 + flight);
        reach.merge(Ogre::AxisAlignedBox(emitter->getPosition() - grow, emitter->getPosition() + grow));
    }
    return reach;
}
}  // namespace

bool TileEffects::fixedBounds = true;
bool TileEffects::frozenOutOfView = true;

void TileEffects::add(Ogre::ParticleSystem* system, bool thinned) {
    system->getUserObjectBindings().setUserAny(ReachKey, Ogre::Any(reachOf(system)));
    if (auto* effect = dynamic_cast<ParticleEffect*>(system); effect && thinned)
        effect->thinWithDistance();
    apply(system);
}

void TileEffects::configure(Ogre::SceneManager* scene, bool fixed, bool frozen) {
    fixedBounds = fixed;
    frozenOutOfView = frozen;
    for (const auto& entry : scene->getMovableObjects(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME))
        apply(static_cast<Ogre::ParticleSystem*>(entry.second));
}

void TileEffects::apply(Ogre::ParticleSystem* system) {
    const Ogre::Any& reach = system->getUserObjectBindings().getUserAny(ReachKey);
    if (!reach.has_value())
        return;
    if (fixedBounds) {
        system->setBoundsAutoUpdated(false);
        system->setBounds(Ogre::any_cast<Ogre::AxisAlignedBox>(reach));
    } else {
        system->setBoundsAutoUpdated(true);
    }
    system->setNonVisibleUpdateTimeout(frozenOutOfView ? FreezeAfter : 0.0f);
}
