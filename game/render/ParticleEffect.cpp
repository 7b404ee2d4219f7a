/*
 * A particle system that, as its factory allows, leaves itself out of the render queue while empty
 * and thins its emission with the camera's distance, plus the factory that makes it from a
 * template or a quota. thinWithDistance records each emitter's rate as its full rate; each camera
 * notification then sets every rate to that times rateAt's share.
 */
#include "game/render/ParticleEffect.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystemManager.h>
#include <OgreStringConverter.h>

#include <algorithm>

void ParticleEffect::_updateRenderQueue(Ogre::RenderQueue* queue) {
    const auto* factory = static_cast<const ParticleEffectFactory*>(_getCreator());
    // The factory's setting decides whether a system with no live particles is left out of this
    // frame's queue.
    if (getNumParticles() == 0 && factory && factory->isSkippingEmpty())
        return;
    Ogre::ParticleSystem::_updateRenderQueue(queue);
}

const float ParticleEffect::FullRateWithin = 96;

void ParticleEffect::thinWithDistance() {
    // Cleared first, so calling it again replaces the record instead of appending to it.
    fullRates.clear();
    for (unsigned short i = 0; i < getNumEmitters(); ++i)
        fullRates.push_back(getEmitter(i)->getEmissionRate());
}

// Full rate within 96 units; beyond that it falls as 96 / distance, floored at a quarter: 192
// gives 0.5, and 500 gives 0.25 rather than 0.192.
float ParticleEffect::rateAt(float distance) {
    return distance <= FullRateWithin ? 1.0f : std::max(0.25f, FullRateWithin / distance);
}

void ParticleEffect::_notifyCurrentCamera(Ogre::Camera* camera) {
    Ogre::ParticleSystem::_notifyCurrentCamera(camera);
    // Leaves the rates alone until thinWithDistance has run, or when emitters were added or
    // removed since it ran.
    if (fullRates.size() != getNumEmitters())
        return;
    const auto* factory = static_cast<const ParticleEffectFactory*>(_getCreator());
    // Without a parent node there is no position to measure from, so the share stays at full rate.
    const bool thinning = factory && factory->isThinning() && getParentNode();
    const float share =
        thinning ? rateAt(camera->getDerivedPosition().distance(getParentNode()->_getDerivedPosition()))
                 : 1.0f;
    for (unsigned short i = 0; i < getNumEmitters(); ++i)
        getEmitter(i)->setEmissionRate(fullRates[i] * share);
}

const Ogre::String& ParticleEffectFactory::getType() const {
    return Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME;
}

// The two ways Ogre's own factory makes a system: a copy of a named template, or an empty system of
// a given quota.
Ogre::MovableObject* ParticleEffectFactory::createInstanceImpl(const Ogre::String& name,
                                                               const Ogre::NameValuePairList* params) {
    const auto value = [params](const char* key) -> const Ogre::String* {
        if (!params)
            return nullptr;
        const auto found = params->find(key);
        return found == params->end() ? nullptr : &found->second;
    };
    if (const Ogre::String* templateName = value("templateName")) {
        Ogre::ParticleSystem* pattern =
            Ogre::ParticleSystemManager::getSingleton().getTemplate(*templateName);
        if (!pattern)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        "Cannot find required template '" + *templateName + "'",
                        "ParticleEffectFactory::createInstance");
        auto* effect = new ParticleEffect(name, pattern->getResourceGroupName());
        // Copies the template's settings into the new system through ParticleSystem's assignment.
        static_cast<Ogre::ParticleSystem&>(*effect) = *pattern;
        return effect;
    }
    const Ogre::String* quota = value("quota");
    const Ogre::String* group = value("resourceGroup");
    auto* effect =
        new ParticleEffect(name, group ? *group : Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Falls back to a quota of 500 when none is given.
    effect->setParticleQuota(quota ? Ogre::StringConverter::parseUnsignedInt(*quota) : 500);
    return effect;
}
