/*
 * Builds and tears down the level held by the single Level object. load checks the header and
 * resets the per-level counts. It then walks the block lines and creates each object through the
 * factories, hands the tiles and gap edges to the scene's speed-ups, and makes the player, camera
 * and energy display through LevelHooks. clear deletes these objects and empties the scene. The
 * option setters apply shadows, music and sound to the scene and sound managers at once, and
 * restoreOptions and keepOptions move the options to and from the player's options file.
 */
#include "game/level/Level.h"

#include "common/BlockFamilies.h"
#include "game/core/ConfigReader.h"
#include "game/core/LevelNeeds.h"
#include "common/GamePaths.h"
#include "common/PlayerFiles.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/level/GapEdges.h"
#include "common/level/LevelFileReader.h"
#include "game/core/profile/CampaignList.h"
#include "game/core/profile/KeptOptions.h"
#include "game/level/LevelHooks.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"
#include "game/triggers/Trigger.h"

#include <OgreLogManager.h>
#include <OgreSceneManager.h>

Level* Level::instance() {
    static Level* level = new Level();
    return level;
}

// textTable and sceneManager are taken when the level is first used, so the text file and
// SceneContext's scene manager must be ready before the first instance() call.
Level::Level()
    : campaignLevel(false),
      textTable(GamePaths::data("config/text.txt")),
      keyItemCount(0),
      demonCount(0),
      medalTime(0),
      difficulty(0),
      player(nullptr),
      energyDisplay(nullptr),
      camera(nullptr),
      tileCounter(0),
      creatureCounter(0),
      pickupCounter(0),
      triggerCounter(0),
      sceneManager(SceneContext::instance()->getSceneManager()),
      goldBirdFound(false),
      soundManager(SoundManager::instance()),
      shadows(true),
      music(true),
      sound(true),
      startingEnergy(0) {}

void Level::load(const std::string& path, bool campaign) {
    const LevelFile file = LevelFileReader::readFile(path);
    load(path, file, campaign);
}

float Level::requiredNumber(const char* key) const {
    return LevelNeeds::number(header, key, levelPath);
}

std::string Level::requiredWord(const char* key) const {
    return LevelNeeds::word(header, key, levelPath);
}

void Level::load(const std::string& path, const LevelFile& file, bool campaign) {
    // A header the game cannot play is refused before anything is built or changed.
    const std::string unplayable = LevelNeeds::whyNotPlayable(file.header, path, difficulty);
    if (!unplayable.empty())
        throw FileError(path, unplayable);
    // Tiles read their settings file by file as they are made; each file is read once per load.
    ConfigReader::LoadScope configFiles;
    levelPath = path;
    campaignLevel = campaign;
    keyItemCount = 0;
    demonCount = 0;
    goldBirdFound = false;
    header = file.header;

    startingEnergy = 0;
    // Only difficulties 1 to 3 pick a starting energy, from the key at index difficulty - 1;
    // difficulty 2 reads the second key. Any other value, including 0 when nothing was chosen,
    // leaves 0 and reads no key.
    if (difficulty >= 1 && difficulty <= 3)
        startingEnergy =
            LevelFileReader::wholeValue(requiredNumber(LevelKey::StartingEnergy[difficulty - 1]));
    medalTime = LevelFileReader::wholeValue(requiredNumber(LevelKey::MedalTime));
    const std::string* movieValue = header.find(LevelKey::Movie);
    movie = movieValue ? LevelHeader::firstWord(*movieValue) : std::string();

    for (const BlockLine& line : file.blocks) {
        if (const BlockFamily* family = line.blockFamily()) {
            switch (family->id) {
                case BlockFamily::Id::Tile: createBlock(line); break;
                case BlockFamily::Id::Creature: createCreature(line); break;
                case BlockFamily::Id::Pickup:
                    createPickup(line);
                    ++pickupCounter;
                    break;
                case BlockFamily::Id::Sign:
                    createSign(line);
                    ++pickupCounter;
                    break;
                case BlockFamily::Id::Trigger:
                    createTrigger(line);
                    ++triggerCounter;
                    break;
            }
        }
        // Both counters advance for every line, placed or not, so a tile or creature name carries
        // the index of its line. Pickups and signs share pickupCounter. No counter is reset here,
        // so the numbers keep growing across loads.
        ++tileCounter;
        ++creatureCounter;
    }
    // The scene's speed-ups take the tiles from here (the static batch builds in the frames after).
    std::vector<SceneryTile> scenery;
    for (Tile* tile : tiles)
        scenery.push_back({tile->getNode(), tile->getBlockKind()->role});
    // Gap-edge nodes join the list after the tiles, while the count passed on stays the number of
    // tiles alone.
    createGapEdges(GapEdges::of(file.blocks), scenery);
    SceneContext::instance()->getSpeedUps().levelLoaded(scenery, tiles.size());

    player = LevelHooks::makePlayer(this);
    // A camera left over from an earlier load is reused; clear destroys the camera and sets it
    // back to null.
    if (!camera)
        camera = LevelHooks::makeCamera();
    LevelHooks::showCameraTheWalls(camera, tiles);
    energyDisplay = LevelHooks::makeEnergyDisplay(startingEnergy);
    // The energy display is made with the starting energy worked out above, before the player
    // takes it.
    LevelHooks::initPlayer(player, energyDisplay);
    // Creatures are set up only after every tile exists, so each one gets the full tile list.
    for (Creature* creature : creatures)
        LevelHooks::setupCreature(creature, tiles);
}

void Level::forgetPlayer(const Player* gone, const EnergyDisplay* itsDisplay) {
    // Each pointer is released only if it is still the one held, so a late call from a replaced
    // player leaves the current player alone.
    if (gone && player == gone)
        player = nullptr;
    if (itsDisplay && energyDisplay == itsDisplay)
        energyDisplay = nullptr;
}

void Level::clear() {
    sceneManager->setSkyBox(false, "", 5000, true, Ogre::Quaternion::IDENTITY,
                            Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    for (Tile* tile : tiles)
        delete tile;
    tiles.clear();
    for (Creature* creature : creatures)
        LevelHooks::destroy(creature);
    creatures.clear();
    for (Pickup* pickup : pickups)
        LevelHooks::destroy(pickup);
    pickups.clear();
    for (Trigger* trigger : triggers)
        delete trigger;
    triggers.clear();
    // The tiles are gone: the batches go without showing them again.
    SceneContext::instance()->getSpeedUps().levelCleared();
    SceneContext::instance()->destroyScene();
    // The lights went with the scene: keep no pointers to them.
    lights.clear();
    tileMap.clear();
    if (camera)
        LevelHooks::destroy(camera);
    camera = nullptr;
    // The player belongs to the play screen, and its node went with the scene: the level lets go of it.
    player = nullptr;
    soundManager->stopMusic();
}

bool Level::loadNextCampaignLevel() {
    if (!campaignLevel)
        return false;
    // An empty name from the campaign list ends the campaign here.
    const std::string next = CampaignList().after(levelPath);
    if (next.empty())
        return false;
    // A folder (an entry such as "."), a FIFO or a missing file is no level to open, and one that
    // cannot be played is not opened either.
    RegularFile::Stream file(next);
    if (!file.isOpen())
        return false;
    try {
        load(next, LevelFileReader::read(file), true);
    } catch (const FileError& e) {
        // Only an error about the next level's own file is turned into false. An error naming any
        // other file, such as a configuration file read while building, is passed on.
        if (e.getFile() != next)
            throw;
        Ogre::LogManager::getSingleton().logMessage("Level \"" + next + "\" cannot be played: " + e.what());
        return false;
    }
    return true;
}

void Level::setShadows(bool on) {
    shadows = on;
    sceneManager->setShadowTechnique(on ? Ogre::SHADOWTYPE_STENCIL_MODULATIVE : Ogre::SHADOWTYPE_NONE);
}

void Level::setMusic(bool on) {
    music = on;
    // When musicEntry's source is -1, only the choice is stored and nothing is stopped or played.
    if (musicEntry.source == -1)
        return;
    if (!on) {
        soundManager->setMusicVolume(0);
        soundManager->stopMusic();
    } else {
        soundManager->setMusicVolume(1.0f);
        // Turning music back on starts musicPath again from the beginning at full volume and
        // replaces the entry.
        musicEntry = soundManager->playMusic(musicPath, soundManager->getMusicVolume());
    }
}

void Level::setSound(bool on) {
    sound = on;
    soundManager->setSoundVolume(on ? 1.0f : 0.0f);
}

bool Level::loadLevelMusic(const std::string& name) {
    std::string refusal;
    // A name that fails the relative-name check is refused without touching the sound manager. A
    // loading failure is caught as std::runtime_error. Both cases reach the log along with the
    // level's path.
    if (!LevelFileReader::isSafeRelativeName(name)) {
        refusal = "it names no file inside the music folder";
    } else {
        try {
            soundManager->loadSound("music/" + name, true);
            return true;
        } catch (const std::runtime_error& error) {
            refusal = error.what();
        }
    }
    Ogre::LogManager::getSingleton().logMessage("Music \"" + name + "\" of level \"" + levelPath +
                                                "\" is not played: " + refusal);
    return false;
}

namespace {
GameOptions optionsOf(const Level& level) {
    GameOptions options;
    options.shadows = level.getShadows();
    options.music = level.getMusic();
    options.sound = level.getSound();
    return options;
}
}  // namespace

void Level::restoreOptions() {
    const std::string path = PlayerFiles::options();
    GameOptions options = optionsOf(*this);
    try {
        // The read starts from the current options. A false result, or no options path, leaves all
        // three options as they are.
        if (path.empty() || !KeptOptions::read(path, options))
            return;
    } catch (const FileError& tooLarge) {
        // The options only keep the player's choices: play goes on with those of now.
        Ogre::LogManager::getSingleton().logMessage(tooLarge.what(), Ogre::LML_CRITICAL);
        return;
    }
    setShadows(options.shadows);
    setMusic(options.music);
    setSound(options.sound);
    Ogre::LogManager::getSingleton().logMessage("Options kept in " + path + ": " +
                                                KeptOptions::describe(options));
}

void Level::keepOptions() const {
    const std::string path = PlayerFiles::options();
    if (path.empty())
        return;
    const GameOptions options = optionsOf(*this);
    std::string error;
    // A failed write only logs its message; the options in force are unchanged.
    if (!KeptOptions::write(path, options, error))
        Ogre::LogManager::getSingleton().logMessage(error, Ogre::LML_CRITICAL);
}
