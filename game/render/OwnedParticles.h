#pragma once

#include <OgreMovableObject.h>

#include <string>

namespace Ogre {
class ParticleEmitter;
class ParticleSystem;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// A particle system that one object of the game owns (a torch's fire, the player's dust, a bird's
// burst): made from a template, reached through its first emitter, and destroyed with its owner.
// The scene may go first, emptied between levels or with Ogre's shutdown; the system then tells its
// owner, which lets go of it instead of destroying it twice.
class OwnedParticles : private Ogre::MovableObject::Listener {
public:
    OwnedParticles() = default;
    ~OwnedParticles() override;
    OwnedParticles(const OwnedParticles&) = delete;
    OwnedParticles& operator=(const OwnedParticles&) = delete;

    // Makes the system, a copy of the template, in the scene under the name; it is attached nowhere.
    void create(Ogre::SceneManager* scene, const std::string& name, const std::string& templateName);
    void attachTo(Ogre::SceneNode* node);

    // Null before create() and once the scene destroyed the system.
    Ogre::ParticleSystem* system() const { return particles; }
    Ogre::ParticleEmitter* emitter() const { return firstEmitter; }

private:
    void objectDestroyed(Ogre::MovableObject* object) override;

    Ogre::ParticleSystem* particles = nullptr;
    Ogre::ParticleEmitter* firstEmitter = nullptr;
};
