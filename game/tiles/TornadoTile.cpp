/*
 * Builds a tornado tile. The constructor picks the left or right mesh from the block kind and
 * preloads the redirect sound. setup gives a random quarter yaw, starts the looping spin clip and
 * attaches the wind particles that match the direction. update advances the spin each frame, and
 * trigger only plays the sound and reports a reaction.
 */
#include "game/tiles/TornadoTile.h"

#include "common/BlockKinds.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/render/TileEffects.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
const char* RedirectSound = "Tiles/tile_tornado_redirect.wav";
}  // namespace

TornadoTile::TornadoTile(int kind) : spin(nullptr), left(kind == BlockKind::TurnsLeft) {
    meshName = left ? "tornado2.mesh" : "tornado.mesh";
    SoundManager::instance()->loadSound(RedirectSound, false);
}

void TornadoTile::setup() {
    randomQuarterYaw(node);
    // spin stays null until setup runs, and update dereferences it, so setup must come first.
    spin = entity->getAnimationState("tornadoclip");
    spin->setLoop(true);
    spin->setEnabled(true);
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    wind.create(scene, SceneNames::next(SceneNames::Kind::TornadoWind),
                left ? "tornadoLeft" : "tornadoRight");
    wind.system()->setVisible(true);
    wind.attachTo(node);
    Ogre::ParticleEmitter* emitter = wind.emitter();
    emitter->setEnabled(true);
    // Adds ten units of height to the emitter's own position, whatever the template set.
    emitter->setPosition(emitter->getPosition() + Ogre::Vector3(0, 10, 0));
    TileEffects::add(wind.system());
}

bool TornadoTile::update(Ogre::FrameEvent evt) {
    spin->addTime(evt.timeSinceLastFrame);
    return true;
}

bool TornadoTile::trigger(int) {
    playSoundHere(RedirectSound);
    return true;
}
