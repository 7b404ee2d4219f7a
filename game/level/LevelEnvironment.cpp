// The level's surroundings and music: sky box, rain, clouds, the sun and the shadow technique.

#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/pickups/Pickup.h"
#include "game/scene/SceneNames.h"
#include "game/sound/SoundManager.h"

#include <OgreEntity.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <cstdlib>

namespace {
std::string skyMaterial(const std::string& environment) {
    for (const char* name : {"Underworld", "Stars", "EarthDay", "Evening"})
        if (environment == name)
            return name;
    return "Stars";
}

// A random offset of the given spread, centred on zero. No spread, no offset (and no draw).
int scatter(int spread) {
    if (spread <= 0)
        return 0;
    return std::rand() % spread - spread / 2;
}
}  // namespace

void Level::setupEnvironment() {
    const std::string environment = requiredWord(LevelKey::Environment);
    const std::string sky = skyMaterial(environment);
    sceneManager->setSkyBox(true, sky, 5000, true, Ogre::Quaternion::IDENTITY,
                            Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // An energy drop has to stand out against the sky behind it: a dark red one does on the day and
    // evening skies, but melts into the night and the underworld's red, where it glows pale instead.
    const bool darkSky = sky == "Stars" || sky == "Underworld";
    for (Pickup* pickup : pickups)
        if (pickup->isEnergy() && pickup->getEntity())
            pickup->getEntity()->getSubEntity(0)->setMaterialName(darkSky ? "Pickup/BloodGlow"
                                                                          : "Pickup/Blood");

    // No rain without a "rain" value, or with one that is no whole number.
    int rainValue = 0;
    const std::string* rainText = header.find(LevelKey::Rain);
    const bool rain = rainText && LevelHeader::readWhole(*rainText, rainValue) && rainValue != 0;
    // Rain and clouds follow the player; without one they gather round the origin.
    Ogre::SceneNode* anchor = LevelHooks::playerNode(player);
    if (!anchor)
        anchor = sceneManager->getRootSceneNode();
    if (rain) {
        Ogre::ParticleSystem* drops = sceneManager->createParticleSystem("Rain", "Examples/Rain");
        drops->fastForward(5, 0.1f);
        Ogre::SceneNode* rainNode =
            anchor->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        rainNode->attachObject(drops);
        rainNode->translate(Ogre::Vector3(0, 500, 0), Ogre::Node::TS_PARENT);
    }

    ConfigReader clouds(GamePaths::data("config/cloudconfig.txt"));
    const int count = clouds.getInt("nrOfClouds");
    const float height = clouds.getFloat("cloudYPosition");
    const float scale = clouds.getFloat("cloudScale");
    clouds.getFloat("cloudYDifference");
    const int spread = clouds.getInt("cloudPositionRand");
    const Ogre::Vector3 centre = anchor->getPosition();
    for (int i = 0; i < count; ++i) {
        const int dx = scatter(spread);
        const int dz = scatter(spread);
        Ogre::Entity* cloud =
            sceneManager->createEntity(SceneNames::numbered(SceneNames::Kind::Cloud, i), "moln.mesh");
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO);
        node->attachObject(cloud);
        node->setPosition(centre);
        node->translate(Ogre::Vector3(static_cast<float>(dx), height - 40.0f * i, static_cast<float>(dz)),
                        Ogre::Node::TS_PARENT);
        node->scale(scale, 1, scale);
        node->yaw(Ogre::Radian((std::rand() % 4) * 1.57f), Ogre::Node::TS_LOCAL);
        cloud->setMaterialName("moln" + std::to_string(std::rand() % 5 + 1));
    }

    // Each diffuse key that is missing (or no number) leaves it and the ones after it white.
    float colour[3] = {1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        const std::string* value = header.find(LevelKey::DiffuseLight[i]);
        if (!value || !LevelHeader::readNumber(*value, colour[i])) {
            colour[i] = 1.0f;
            break;
        }
    }
    sceneManager->setAmbientLight(Ogre::ColourValue(0, 0, 0, 1));

    ConfigReader graphics(GamePaths::data("config/graphicsconfig.txt"));
    if (graphics.getBool("mainLightOn")) {
        Ogre::Light* sun = sceneManager->createLight("Main_directional_light");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        sun->setDiffuseColour(Ogre::ColourValue(colour[0], colour[1], colour[2], 1));
        sun->setSpecularColour(Ogre::ColourValue(1, 1, 1, 1));
        Ogre::SceneNode* sunNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        sunNode->setDirection(Ogre::Vector3(-0.25f, -1, -0.5f), Ogre::Node::TS_WORLD);
        sunNode->attachObject(sun);
    }
    if (graphics.getBool("shadowsOn")) {
        if (graphics.getString("shadowTechnique") == "ADD")
            sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
        else
            sceneManager->setShadowTechnique(shadows ? Ogre::SHADOWTYPE_STENCIL_MODULATIVE
                                                     : Ogre::SHADOWTYPE_NONE);
    }
}

bool Level::startMusic() {
    SoundManager* sounds = SoundManager::instance();
    const std::string name = requiredWord(LevelKey::Music);
    if (name.empty() || !loadLevelMusic(name))
        return false;
    const std::string path = "music/" + name;
    musicEntry = sounds->playMusic(path, sounds->getMusicVolume());
    musicPath = path;
    return true;
}
