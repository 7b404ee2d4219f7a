/*
 * Switches a tile's entities between their own materials and see-through copies, and keeps what it
 * replaced so that it can be put back. When a tile goes see-through, set records each entity's
 * material for every sub-entity and its shadow flag, swaps in copies made by seeThroughCopyOf, and
 * finally has the scenery take the tile out of its batch. Going back restores the recorded
 * materials and flags and returns the tile to the batch. Copies are named after their original
 * plus a suffix and found again by that name, so each material is cloned only once.
 */
#include "game/render/SeeThroughTiles.h"

#include "game/render/LevelScenery.h"
#include "game/render/TileEntity.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

const float SeeThroughTiles::Opacity = 0.3f;

namespace {
const char* const SeeThroughSuffix = "/SeeThrough";
}  // namespace

Ogre::MaterialPtr SeeThroughTiles::seeThroughCopyOf(const Ogre::MaterialPtr& material) {
    const std::string name = material->getName() + SeeThroughSuffix;
    // A copy made earlier, for this or another tile, is reused, so all tiles sharing a material
    // share one copy.
    Ogre::MaterialPtr copy = Ogre::MaterialManager::getSingleton().getByName(name, material->getGroup());
    if (copy)
        return copy;
    copy = material->clone(name);
    // Every pass of every technique is changed, so whichever technique Ogre picks draws
    // see-through.
    for (Ogre::Technique* technique : copy->getTechniques())
        for (Ogre::Pass* pass : technique->getPasses()) {
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
            pass->setDepthWriteEnabled(false);
            // Lit, a pass takes its alpha from the diffuse colour; unlit, from the vertex colour
            // the pass's own colour stands for.
            Ogre::ColourValue diffuse = pass->getDiffuse();
            diffuse.a = Opacity;
            pass->setDiffuse(diffuse);
            Ogre::ColourValue self = pass->getSelfIllumination();
            self.a = Opacity;
            pass->setSelfIllumination(self);
        }
    copy->load();
    return copy;
}

void SeeThroughTiles::set(Ogre::SceneNode* tile, bool seeThrough) {
    // A repeated call changes nothing, so a second set(tile, true) cannot overwrite the kept
    // originals with the copies.
    if (!tile || seeThrough == isSeeThrough(tile))
        return;
    if (seeThrough) {
        // The entry is made here, so a tile with no entities still counts as see-through.
        std::vector<Kept>& kept = tiles[tile];
        for (Ogre::MovableObject* object : tile->getAttachedObjects()) {
            if (!TileEntity::isEntity(object))
                continue;
            auto* entity = static_cast<Ogre::Entity*>(object);
            Kept own{entity, {}, entity->getCastShadows()};
            for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
                Ogre::SubEntity* sub = entity->getSubEntity(i);
                // A null material is kept too, so that index i still matches sub-entity i when
                // restoring; the restore skips it.
                own.materials.push_back(sub->getMaterial());
                if (sub->getMaterial())
                    sub->setMaterial(seeThroughCopyOf(sub->getMaterial()));
            }
            entity->setCastShadows(false);
            kept.push_back(std::move(own));
        }
    } else {
        for (const Kept& own : tiles[tile]) {
            for (size_t i = 0; i < own.materials.size(); ++i)
                if (own.materials[i])
                    own.entity->getSubEntity(i)->setMaterial(own.materials[i]);
            own.entity->setCastShadows(own.castShadows);
        }
        tiles.erase(tile);
    }
    // The square is built anew after the materials changed: a batch copies a tile's materials as it
    // finds them.
    scenery.setApart(tile, seeThrough);
}
