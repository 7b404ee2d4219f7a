#pragma once

#include <OgreEntity.h>
#include <OgreMovableObject.h>

namespace Ogre {
class SceneManager;
}

// The entity that draws a level's tile. Tiles never cast shadows, yet every frame the sun's search
// for shadow casters is a box query over the whole scene that visits each object in turn: some
// 20,000 tile entities at 128 x 128 cells, for the player alone. Tile entities are a kind of
// object of their own whose type is in no query's mask, so a query passes over all of them at once.
// Everything else about them is an Ogre::Entity's.
class TileEntity : public Ogre::Entity {
public:
    static const Ogre::String TypeName;

    // Creates the entity in the scene, as SceneManager::createEntity does for a plain one.
    static TileEntity* create(Ogre::SceneManager* scene, const Ogre::String& name, const Ogre::String& mesh);
    // Whether an object is an entity, a tile's or another.
    static bool isEntity(const Ogre::MovableObject* object);

    TileEntity(const Ogre::String& name, const Ogre::MeshPtr& mesh) : Ogre::Entity(name, mesh) {}
    const Ogre::String& getMovableType() const override { return TypeName; }
    // The factory's flags (an entity reports the flags of every entity).
    Ogre::uint32 getTypeFlags() const override { return Ogre::MovableObject::getTypeFlags(); }
    // The scene walk tells every object on a node in view about the camera before it asks whether
    // the object shows, and an entity then works out its level of detail. A tile entity that the
    // static batch draws in its place (hidden, or kept from the renderer by its visibility flags)
    // skips that: thousands of them are in view of a big level's frame. Shown again, it hears
    // about the camera before it is next drawn.
    void _notifyCurrentCamera(Ogre::Camera* camera) override;
};

// Makes the tile entities; registered with Ogre's root by SceneSpeedUps::setup.
class TileEntityFactory : public Ogre::MovableObjectFactory {
public:
    TileEntityFactory() { setQueried(false); }
    const Ogre::String& getType() const override { return TileEntity::TypeName; }

    // Whether scene queries visit tile entities as they visit other entities (off by default;
    // RenderSettings::tilesOutOfQueries).
    void setQueried(bool on);

protected:
    Ogre::MovableObject* createInstanceImpl(const Ogre::String& name,
                                            const Ogre::NameValuePairList* params) override;
};
