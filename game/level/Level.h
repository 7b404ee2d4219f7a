#pragma once

#include "game/core/TextTable.h"
#include "common/level/LevelFile.h"
#include "game/objects/TileMap.h"
#include "game/sound/SoundEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre {
class Light;
class SceneManager;
}  // namespace Ogre
class Tile;
class Creature;
class Pickup;
class Trigger;
class Player;
class FollowCamera;
class EnergyDisplay;
class SoundManager;
struct GapEdge;
struct SceneryTile;

// The level being played: reads a level file into tiles, creatures, pickups, signs and triggers,
// owns them until clear(), dresses the scene (sky, rain, clouds, sun, shadows) and plays its music.
// It also keeps the options (shadows, music, sound), the difficulty chosen in the menu and the
// counts that keep the exit portal shut. Created on first use, never deleted.
class Level {
public:
    static Level* instance();

    // Reads the level file and builds the level. The caller clears the previous level first. A
    // file that cannot be read throws its FileError before anything changes.
    void load(const std::string& path, bool campaign);
    // Builds the level from the file at the path as it was read (a level start reads it once). A
    // header the game cannot play (LevelNeeds) throws a FileError of the level's file before
    // anything changes.
    void load(const std::string& path, const LevelFile& file, bool campaign);
    // Deletes every placed object and the camera, empties the scene and stops the music.
    void clear();
    // Loads the campaign level listed after the current one; false when there is none or it cannot
    // be played (logged).
    bool loadNextCampaignLevel();

    // Sky, rain, clouds, the main light and the shadow technique, from the level header and the
    // graphics files.
    void setupEnvironment();
    // Plays the level's music; false when its "music" value is empty.
    bool startMusic();

    std::vector<Tile*> getTiles() const { return tiles; }
    std::vector<Creature*> getCreatures() const { return creatures; }
    std::vector<Pickup*> getPickups() const { return pickups; }
    std::vector<Trigger*> getTriggers() const { return triggers; }
    std::vector<Ogre::Light*> getLights() const { return lights; }
    TileMap& getTileMap() { return tileMap; }

    Player* getPlayer() const { return player; }
    FollowCamera* getCamera() const { return camera; }
    EnergyDisplay* getEnergyDisplay() const { return energyDisplay; }
    // The play screen owns the player (and the player the energy display it took): a player calls
    // this as it is deleted, so that the level keeps no pointer to either.
    void forgetPlayer(const Player* gone, const EnergyDisplay* itsDisplay);

    int getKeyItemCount() const { return keyItemCount; }
    int getDemonCount() const { return demonCount; }
    int getMedalTime() const { return medalTime; }
    std::uint16_t getDifficulty() const { return difficulty; }
    void setDifficulty(std::uint16_t value) { difficulty = value; }
    void setGoldBirdFound(bool value) { goldBirdFound = value; }
    bool isGoldBirdFound() const { return goldBirdFound; }

    bool getShadows() const { return shadows; }
    bool getMusic() const { return music; }
    bool getSound() const { return sound; }
    void setShadows(bool on);
    void setMusic(bool on);
    void setSound(bool on);
    // The player's kept options (PlayerFiles::options): restoreOptions applies them (at start),
    // keepOptions writes the three of them after a change; a file that cannot be written is
    // reported in the log and the options stay in force for the run.
    void restoreOptions();
    void keepOptions() const;

    // The starting energy of the last load (0 with no difficulty chosen).
    int getStartingEnergy() const { return startingEnergy; }
    // The header of the level loaded last: its surroundings, its music and its card are read from it.
    const LevelHeader& getHeader() const { return header; }

    // Loads a music named by the level file, looping: it must name a sound file inside the music
    // folder. Anything else is refused with a message in Ogre's log, and the level plays on without
    // it; false then.
    bool loadLevelMusic(const std::string& name);

    std::string levelPath;
    bool campaignLevel;
    SoundEntry musicEntry;
    std::string movie;
    std::string musicPath;

private:
    Level();

    // What a block line of each family places, from the line's values as its family names them;
    // nothing for a class (or a trigger's target) its family's table has no row for.
    void createBlock(const BlockLine& line);
    void createCreature(const BlockLine& line);
    void createPickup(const BlockLine& line);
    void createSign(const BlockLine& line);
    void createTrigger(const BlockLine& line);
    // The header's number or word of the key; a missing key (or a value that is no number) throws
    // a FileError naming the key and the level file.
    float requiredNumber(const char* key) const;
    std::string requiredWord(const char* key) const;
    // The lip of each gap beside a walked-on cell, drawn as a pit's; the nodes join the static
    // batch as the tiles' do.
    void createGapEdges(const std::vector<GapEdge>& edges, std::vector<SceneryTile>& scenery);
    // The torch or exit light of a tile, from one of the two light files.
    void createTileLight(const std::string& configFile, const std::string& name, int column, int row);

    TextTable textTable;
    LevelHeader header;
    std::vector<Tile*> tiles;
    std::vector<Creature*> creatures;
    std::vector<Pickup*> pickups;
    std::vector<Trigger*> triggers;
    std::vector<Ogre::Light*> lights;
    int keyItemCount;
    int demonCount;
    int medalTime;
    std::uint16_t difficulty;
    Player* player;
    EnergyDisplay* energyDisplay;
    FollowCamera* camera;
    int tileCounter;
    int creatureCounter;
    int pickupCounter;
    int triggerCounter;
    Ogre::SceneManager* sceneManager;
    TileMap tileMap;
    bool goldBirdFound;
    SoundManager* soundManager;
    bool shadows;
    bool music;
    bool sound;
    int startingEnergy;
};
