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

SavePointTile::SavePointTile(int start)
    : startSmoke(nullptr),
      usedSmoke(nullptr),
      flash(nullptr),
      startSmokeEmitter(nullptr),
      usedSmokeEmitter(nullptr),
      flashEmitter(nullptr),
      active(false),
      startSavePoint(start != 0) {
    meshName = "platform_save.mesh";
    effectTimer.reset();
    SoundManager::instance()->loadSound(SaveSound, false);
}

void SavePointTile::setup() {
    randomQuarterYaw(node);
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    usedSmoke = scene->createParticleSystem(SceneNames::next(SceneNames::Kind::SavePointUsed), "ringSmoke1");
    startSmoke =
        scene->createParticleSystem(SceneNames::next(SceneNames::Kind::SavePointStart), "ringSmoke_white");
    flash = scene->createParticleSystem(SceneNames::next(SceneNames::Kind::SavePointFlash), "ringFlash");
    node->attachObject(usedSmoke);
    node->attachObject(startSmoke);
    node->attachObject(flash);
    effectTimer.reset();
    startSmokeEmitter = startSmoke->getEmitter(0);
    usedSmokeEmitter = usedSmoke->getEmitter(0);
    flashEmitter = flash->getEmitter(0);
    startSmokeEmitter->setEnabled(true);
    usedSmokeEmitter->setEnabled(false);
    flashEmitter->setEnabled(false);
    // The smoke rises all level long and thins out far from the camera; the flash is over at once.
    TileEffects::add(usedSmoke, true);
    TileEffects::add(startSmoke, true);
    TileEffects::add(flash);
}

bool SavePointTile::update(Ogre::FrameEvent) {
    if (active && effectTimer.getMilliseconds() > 1000) {
        startSmokeEmitter->setEnabled(false);
        flashEmitter->setEnabled(false);
    }
    return true;
}

void SavePointTile::toggleActive() {
    if (!active) {
        active = true;
        startSmokeEmitter->setEnabled(false);
        flashEmitter->setEnabled(true);
        usedSmokeEmitter->setEnabled(true);
        effectTimer.reset();
        playSoundHere(SaveSound);
        if (!startSavePoint)
            LevelHooks::shakeCameraForSavePoint();
    } else {
        active = false;
        startSmokeEmitter->setEnabled(true);
        usedSmokeEmitter->setEnabled(false);
        flashEmitter->setEnabled(false);
    }
}
