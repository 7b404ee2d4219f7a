/*
 * Drives a save point pad's three particle effects. The constructor preloads the save sound. setup
 * builds the effects on the node with only the start smoke running. toggleActive switches between
 * the reachable look and the active look, and restarts the timer when the pad becomes active.
 * update then ends the start smoke and flash once that timer passes one second.
 */
#include "game/tiles/SavePointTile.h"

#include "game/level/LevelHooks.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/render/TileEffects.h"

#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
const char* SaveSound = "Tiles/tile_save_save.wav";
}  // namespace

// Any nonzero start argument marks the start pad.
SavePointTile::SavePointTile(int start) : active(false), startSavePoint(start != 0) {
    meshName = "platform_save.mesh";
    effectTimer.reset();
    SoundManager::instance()->loadSound(SaveSound, false);
}

void SavePointTile::setup() {
    randomQuarterYaw(node);
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    usedSmoke.create(scene, SceneNames::next(SceneNames::Kind::SavePointUsed), "ringSmoke1");
    startSmoke.create(scene, SceneNames::next(SceneNames::Kind::SavePointStart), "ringSmoke_white");
    flash.create(scene, SceneNames::next(SceneNames::Kind::SavePointFlash), "ringFlash");
    for (OwnedParticles* effect : {&usedSmoke, &startSmoke, &flash})
        effect->attachTo(node);
    effectTimer.reset();
    startSmoke.emitter()->setEnabled(true);
    usedSmoke.emitter()->setEnabled(false);
    flash.emitter()->setEnabled(false);
    // The smoke rises all level long and thins out far from the camera; the flash is over at once.
    TileEffects::add(usedSmoke.system(), true);
    TileEffects::add(startSmoke.system(), true);
    TileEffects::add(flash.system());
}

bool SavePointTile::update(Ogre::FrameEvent) {
    // The timer counts from the reset in toggleActive, so the flash lasts about one second after
    // activation.
    if (active && effectTimer.getMilliseconds() > 1000) {
        startSmoke.emitter()->setEnabled(false);
        flash.emitter()->setEnabled(false);
    }
    return true;
}

void SavePointTile::toggleActive() {
    if (!active) {
        active = true;
        startSmoke.emitter()->setEnabled(false);
        flash.emitter()->setEnabled(true);
        usedSmoke.emitter()->setEnabled(true);
        effectTimer.reset();
        playSoundHere(SaveSound);
        // Only a pad other than the start pad shakes the camera when it becomes active.
        if (!startSavePoint)
            LevelHooks::shakeCameraForSavePoint();
    } else {
        // Deactivating needs no timer reset, because update's check only runs while active.
        active = false;
        startSmoke.emitter()->setEnabled(true);
        usedSmoke.emitter()->setEnabled(false);
        flash.emitter()->setEnabled(false);
    }
}
