/*
 * Owns one particle system: create makes it and listens to it, and the destructor destroys it
 * through its own manager unless objectDestroyed has already nulled the pointers.
 */
#include "game/render/OwnedParticles.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

OwnedParticles::~OwnedParticles() {
    if (!particles)
        return;
    Ogre::ParticleSystem* gone = particles;
    // Unhooked first, so destroying it does not call objectDestroyed on this owner while it is
    // being destroyed.
    gone->setListener(nullptr);
    gone->_getManager()->destroyParticleSystem(gone);
}

void OwnedParticles::create(Ogre::SceneManager* scene, const std::string& name,
                            const std::string& templateName) {
    particles = scene->createParticleSystem(name, templateName);
    particles->setListener(this);
    firstEmitter = particles->getEmitter(0);
}

void OwnedParticles::attachTo(Ogre::SceneNode* node) {
    node->attachObject(particles);
}

void OwnedParticles::objectDestroyed(Ogre::MovableObject*) {
    particles = nullptr;
    firstEmitter = nullptr;
}
