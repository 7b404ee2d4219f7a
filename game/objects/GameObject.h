#pragma once

#include <OgreFrameListener.h>

namespace Ogre {
class SceneNode;
class Entity;
}  // namespace Ogre

// Base of everything that stands in the level (tiles, creatures, pickups, signs, triggers), the player
// and the thrown birds. It ties an object to its scene node and entity; the node's position is the
// object's position. The getters and setters read the node every time (Ogre may have moved it) and
// keep the last value seen in x, y, z.
class GameObject {
public:
    GameObject();
    // Destroys neither the node nor the entity: the scene is emptied with the level.
    virtual ~GameObject();

    // Per-frame step and end-of-frame hook; every family keeps these two as its first operations.
    virtual bool update(Ogre::FrameEvent evt);
    virtual bool frameEnded(Ogre::FrameEvent evt);

    void setNode(Ogre::SceneNode* sceneNode) { node = sceneNode; }
    Ogre::SceneNode* getNode() const { return node; }
    void setEntity(Ogre::Entity* ent) { entity = ent; }
    Ogre::Entity* getEntity() const { return entity; }

    float getX();
    float getY();
    float getZ();
    // Replace one component of the node's current position (the other two are the node's own).
    void setX(float value);
    void setY(float value);
    void setZ(float value);

    // Grid cell of the node's position (Grid::cellOf of X and of Z).
    int getColumn();
    int getRow();

protected:
    Ogre::SceneNode* node;
    Ogre::Entity* entity;
    float x, y, z;
};
