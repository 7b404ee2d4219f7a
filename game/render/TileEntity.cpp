/*
 * A separate Ogre movable type, made by TileEntityFactory from a mesh named in the creation
 * parameters. isEntity accepts both this type and plain entities, so code that walks a node's
 * objects can treat both as entities. The factory's type flags decide whether scene queries see
 * tile entities.
 */
#include "game/render/TileEntity.h"

#include <OgreException.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

const Ogre::String TileEntity::TypeName = "TileEntity";

TileEntity* TileEntity::create(Ogre::SceneManager* scene, const Ogre::String& name,
                               const Ogre::String& mesh) {
    Ogre::NameValuePairList params;
    params["mesh"] = mesh;
    // The cast relies on TypeName's factory always creating a TileEntity.
    return static_cast<TileEntity*>(scene->createMovableObject(name, TypeName, &params));
}

bool TileEntity::isEntity(const Ogre::MovableObject* object) {
    const Ogre::String& type = object->getMovableType();
    return type == TypeName || type == Ogre::EntityFactory::FACTORY_TYPE_NAME;
}

void TileEntity::_notifyCurrentCamera(Ogre::Camera* camera) {
    // A hidden entity, or one with no visibility flags, skips the base class's per-camera work.
    if (getVisible() && getVisibilityFlags() != 0)
        Ogre::Entity::_notifyCurrentCamera(camera);
}

void TileEntityFactory::setQueried(bool on) {
    // A query skips every object of a kind whose type flags share no bit with its type mask.
    _notifyTypeFlags(on ? Ogre::uint32(Ogre::SceneManager::ENTITY_TYPE_MASK) : 0u);
}

Ogre::MovableObject* TileEntityFactory::createInstanceImpl(const Ogre::String& name,
                                                           const Ogre::NameValuePairList* params) {
    // Missing parameters or a missing 'mesh' entry throws instead of creating an entity without a
    // mesh.
    if (!params || !params->count("mesh"))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "a tile entity needs a 'mesh'", "TileEntityFactory");
    // The mesh is looked up in whichever resource group holds it, and it is loaded if it is not
    // loaded already.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(
        params->at("mesh"), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    return new TileEntity(name, mesh);
}
