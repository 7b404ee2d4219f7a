/*
 * Builds a wall tile of one variant. The constructor chooses the mesh; the torch pillar uses
 * pillar.mesh, the same mesh as PillarTile. setup orients the node and, only for the torch pillar,
 * hangs a fire effect on a child node. trigger plays the hit sound and reports a reaction.
 */
#include "game/tiles/WallTile.h"

#include "common/BlockKinds.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/render/TileEffects.h"

#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdlib>

namespace {
const char* HitSound = "Tiles/tile_wall_bird_hit.wav";
}  // namespace

WallTile::WallTile(int wallVariant) : variant(wallVariant) {
    meshName = variant == BlockKind::TorchPillar ? "pillar.mesh"
               : variant == BlockKind::Post      ? "wallbase.mesh"
                                                 : "wallsegment.mesh";
    SoundManager::instance()->loadSound(HitSound, false);
}

void WallTile::setup() {
    const int k = std::rand() % 4;  // drawn for every variant, so the random sequence stays the same
    // Torch pillars and posts take the random quarter turn, a turned section always gets exactly
    // 90 degrees, and any other variant keeps its placed orientation.
    if (variant == BlockKind::TorchPillar || variant == BlockKind::Post)
        node->yaw(Ogre::Radian(k * 1.57f), Ogre::Node::TS_LOCAL);
    else if (variant == BlockKind::TurnedSection)
        node->yaw(Ogre::Degree(90), Ogre::Node::TS_LOCAL);
    if (variant == BlockKind::TorchPillar) {
        Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
        torch.create(scene, SceneNames::next(SceneNames::Kind::Torch), "PillarFire");
        torch.system()->setVisible(true);
        // A child node lets the fire sit 8 units up along the pillar node's vertical axis without
        // moving the pillar itself.
        Ogre::SceneNode* child = node->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        child->translate(Ogre::Vector3(0, 8, 0), Ogre::Node::TS_PARENT);
        torch.attachTo(child);
        torch.emitter()->setEnabled(true);
        TileEffects::add(torch.system());
    }
}

bool WallTile::trigger(int) {
    playSoundHere(HitSound);
    return true;
}
