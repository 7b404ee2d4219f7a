#pragma once

#include <OgreMovableObject.h>
#include <OgreParticleSystem.h>

// A particle system that leaves itself out of the frame while it holds no particle. An idle effect
// (a save pad's flash, an unlit fire, a shut portal) holds none for most of a level, yet a plain
// particle system hands its billboards to the frame even then, and the renderer sets up material
// and lights for a draw of nothing: thousands of such draws a frame over a big level. Everything
// else about it is an Ogre::ParticleSystem's.
class ParticleEffect : public Ogre::ParticleSystem {
public:
    ParticleEffect(const Ogre::String& name, const Ogre::String& resourceGroup)
        : Ogre::ParticleSystem(name, resourceGroup) {}
    void _updateRenderQueue(Ogre::RenderQueue* queue) override;
};

// Makes every particle system of the game: SceneSpeedUps::setup registers it with Ogre's root in
// place of Ogre's own factory for the kind "ParticleSystem".
class ParticleEffectFactory : public Ogre::MovableObjectFactory {
public:
    const Ogre::String& getType() const override;

    // Whether an effect with no particle leaves itself out of the frame (RenderSettings).
    void setSkippingEmpty(bool on) { skippingEmpty = on; }
    bool isSkippingEmpty() const { return skippingEmpty; }

protected:
    Ogre::MovableObject* createInstanceImpl(const Ogre::String& name,
                                            const Ogre::NameValuePairList* params) override;

private:
    bool skippingEmpty = true;
};
