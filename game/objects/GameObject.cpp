/*
 * Base for objects placed in the scene, with their position held by their Ogre node. The x, y and
 * z fields only cache it: every getter reads the node and refreshes the field, and every setter
 * writes both. A node must be set before any position call. The column and row are the grid cells
 * of X and Z.
 */
#include "game/objects/GameObject.h"

#include "game/core/Grid.h"

#include <OgreSceneNode.h>

// The node stays null until it is set, and any position call before then dereferences it.
GameObject::GameObject() : node(nullptr), entity(nullptr), x(0.0f), y(0.0f), z(0.0f) {}

GameObject::~GameObject() = default;

bool GameObject::update(Ogre::FrameEvent) {
    return true;
}

bool GameObject::frameEnded(Ogre::FrameEvent) {
    return true;
}

float GameObject::getX() {
    // Reads the node rather than the field, so moves made directly on the node are still seen.
    x = node->getPosition().x;
    return x;
}

float GameObject::getY() {
    y = node->getPosition().y;
    return y;
}

float GameObject::getZ() {
    z = node->getPosition().z;
    return z;
}

void GameObject::setX(float value) {
    // The whole position is rewritten with the other two axes copied back unchanged.
    Ogre::Vector3 position = node->getPosition();
    position.x = value;
    node->setPosition(position);
    x = value;
}

void GameObject::setY(float value) {
    Ogre::Vector3 position = node->getPosition();
    position.y = value;
    node->setPosition(position);
    y = value;
}

void GameObject::setZ(float value) {
    Ogre::Vector3 position = node->getPosition();
    position.z = value;
    node->setPosition(position);
    z = value;
}

int GameObject::getColumn() {
    return Grid::cellOf(getX());
}

int GameObject::getRow() {
    // The row comes from Z, not Y, since the grid lies on the ground plane.
    return Grid::cellOf(getZ());
}
