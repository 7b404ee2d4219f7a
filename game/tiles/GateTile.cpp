/*
 * Builds the exit door and its portal particles. setup creates them and shows or hides them by the
 * open flag, openGate shows them, and restoreState shows them again by whatever flag was restored.
 */
#include "game/tiles/GateTile.h"

#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/render/TileEffects.h"

#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

GateTile::GateTile(float turns) : quarterTurns(turns) {
    meshName = "door.mesh";
}

void GateTile::setup() {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    portal.create(scene, SceneNames::next(SceneNames::Kind::GatePortal), "gateParticle");
    portal.system()->setVisible(open);
    // The portal sits a little behind the door's own centre, so it turns with the door.
    Ogre::SceneNode* child = node->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    // The offset is along Z in the door's frame, so the yaw applied to node afterwards carries the
    // portal round with the door.
    child->translate(Ogre::Vector3(0, 0, -4), Ogre::Node::TS_PARENT);
    portal.attachTo(child);
    portal.emitter()->setEnabled(open);
    TileEffects::add(portal.system());
    // Each quarter turn is 1.57 radians; 2 turns yaw the door by about 3.14.
    node->yaw(Ogre::Radian(quarterTurns * 1.57f), Ogre::Node::TS_LOCAL);
}

void GateTile::showPortal() {
    portal.system()->setVisible(open);
    portal.emitter()->setEnabled(open);
}

void GateTile::openGate() {
    open = true;
    showPortal();
}

void GateTile::saveState() {
    keep();
}

void GateTile::restoreState() {
    restoreKept();
    showPortal();
}
