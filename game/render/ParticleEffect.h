#pragma once

#include <OgreMovableObject.h>
#include <OgreParticleSystem.h>

#include <vector>

// A particle system that leaves itself out of the frame while it holds no particle. An idle effect
// (a save pad's flash, an unlit fire, a shut portal) holds none for most of a level, yet a plain
// particle system hands its billboards to the frame even then, and the renderer sets up material
// and lights for a draw of nothing: thousands of such draws a frame over a big level. An effect may
// also thin out with distance from the camera that sees it: a far one is a few pixels on the screen,
// where fewer sprites read the same, yet each costs as much to build as a near one's. Everything
// else about it is an Ogre::ParticleSystem's.
class ParticleEffect : public Ogre::ParticleSystem {
public:
    ParticleEffect(const Ogre::String& name, const Ogre::String& resourceGroup)
        : Ogre::ParticleSystem(name, resourceGroup) {}
    void _updateRenderQueue(Ogre::RenderQueue* queue) override;

    // From now on the emitters' rates, as they now stand, are the full ones: kept up to
    // FullRateWithin units from the camera, falling in proportion to the distance beyond, to a
    // quarter at four times that distance and further.
    void thinWithDistance();
    static const float FullRateWithin;
    // The share of its full rates an effect at that distance from the camera emits.
    static float rateAt(float distance);

    void _notifyCurrentCamera(Ogre::Camera* camera) override;

private:
    std::vector<Ogre::Real> fullRates;
};

// Makes every particle system of the game: SceneSpeedUps::setup registers it with Ogre's root in
// place of Ogre's own factory for the kind "ParticleSystem".
class ParticleEffectFactory : public Ogre::MovableObjectFactory {
public:
    const Ogre::String& getType() const override;

    // Whether an effect with no particle leaves itself out of the frame (RenderSettings).
    void setSkippingEmpty(bool on) { skippingEmpty = on; }
    bool isSkippingEmpty() const { return skippingEmpty; }
    // Whether the effects made to thin out with distance do (RenderSettings).
    void setThinning(bool on) { thinning = on; }
    bool isThinning() const { return thinning; }

protected:
    Ogre::MovableObject* createInstanceImpl(const Ogre::String& name,
                                            const Ogre::NameValuePairList* params) override;

private:
    bool skippingEmpty = true;
    bool thinning = true;
};
