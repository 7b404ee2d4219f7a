#pragma once

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

// Puts a point light at a world position on a node of its own (the node goes with the scene).
inline void placeLight(Ogre::SceneManager* scene, Ogre::Light* light, const Ogre::Vector3& position) {
    scene->getRootSceneNode()->createChildSceneNode(position)->attachObject(light);
}
