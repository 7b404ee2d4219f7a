/*
 * Sets a low wall alight for a short burst. setup builds a disabled fire emitter on a child node
 * and a hidden point light whose colour and attenuation come from lowwallconfig.txt. trigger turns
 * both on, restarts the timer and plays the burn sound. update turns them off once more than 500
 * ms have passed since that restart. The burning flag gates every step.
 */
#include "game/tiles/LowWallTile.h"

#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/render/TileEffects.h"
#include "game/tiles/TileLights.h"

#include <OgreLight.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
const char* BurnSound = "Tiles/tile_low_wall_burn.wav";
}  // namespace

LowWallTile::LowWallTile()
    : fireLight(nullptr), burning(false), diffuseRed(1), diffuseGreen(1), diffuseBlue(1) {
    meshName = "platform_low_wall.mesh";
    burnTimer.reset();
    SoundManager::instance()->loadSound(BurnSound, false);
}

void LowWallTile::setup() {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    fire.create(scene, SceneNames::next(SceneNames::Kind::LowWallFire), "LowWallFire");
    fire.attachTo(node->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY));
    fire.emitter()->setEnabled(false);
    TileEffects::add(fire.system());
    burnTimer.reset();
    // The yaw turns the node that the fire's child node hangs from.
    randomQuarterYaw(node);

    ConfigReader config(GamePaths::data("config/lowwallconfig.txt"));
    diffuseRed = config.getFloat("DiffuseRed");
    diffuseGreen = config.getFloat("DiffuseGreen");
    diffuseBlue = config.getFloat("DiffuseBlue");
    const float range = config.getFloat("Range");
    const float constant = config.getFloat("constant");
    const float linear = config.getFloat("linear");
    const float quadratic = config.getFloat("quadratic");
    const bool castShadows = config.getBool("castShadows");

    fireLight = scene->createLight(SceneNames::next(SceneNames::Kind::LowWallLight));
    fireLight->setType(Ogre::Light::LT_POINT);
    fireLight->setDiffuseColour(Ogre::ColourValue(diffuseRed, diffuseGreen, diffuseBlue, 1.0f));
    // The light sits at the tile's own world position.
    placeLight(scene, fireLight, Ogre::Vector3(getX(), getY(), getZ()));
    fireLight->setAttenuation(range, constant, linear, quadratic);
    fireLight->setCastShadows(castShadows);
    fireLight->setVisible(false);
}

bool LowWallTile::trigger(int) {
    // Triggering a wall that is already burning neither restarts the timer nor replays the sound.
    if (!burning) {
        fireLight->setVisible(true);
        burnTimer.reset();
        burning = true;
        fire.emitter()->setEnabled(true);
        playSoundHere(BurnSound);
    }
    // trigger returns false whether or not the fire started.
    return false;
}

bool LowWallTile::update(Ogre::FrameEvent) {
    if (!burning)
        return true;
    // The timer counts from trigger's reset; at 60 frames a second the fire lasts about 30 frames.
    if (burnTimer.getMilliseconds() > 500) {
        burning = false;
        fire.emitter()->setEnabled(false);
        fireLight->setVisible(false);
    } else {
        fireLight->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 1.0f));
    }
    return true;
}
