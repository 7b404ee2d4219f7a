#pragma once
// The places where the level reaches the player, the follow camera, the energy display, the
// creatures and the pickups. Keeping them behind these calls lets the level code (and its
// tests) stay free of those classes' headers. Each hook names the call it stands for.

#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class SceneNode;
}
class Creature;
class Pickup;
class Player;
class FollowCamera;
class EnergyDisplay;
class Tile;
class Level;
struct CreatureClass;
struct PickupClass;

namespace LevelHooks {

// The creature of the class (CreatureClass), the direction already in the creatures' own count:
// Snake(direction, E, colour), Rabbit(direction), Demon(direction, E, class); none for a class of
// no species. The creature gets its entity and node under the given name, stands at (x, 0, z), is
// yawed by the given degrees with its shadow off. Its set-up runs after the whole file is read
// (setupCreature).
Creature* createCreature(Level* level, const CreatureClass& kind, int direction, int e,
                         const std::string& name, float x, float z, float yawDegrees);
// The pickup of the class (PickupClass): EnergyPowerUp(counter), CornPickup or GoldBird; entity,
// node, placement, then Pickup::setup.
Pickup* createPickup(const PickupClass& kind, int counter, const std::string& name, float x, float z);
// Level::createSign: TutorialSign(text, E); entity, node, placement, set-up.
Pickup* createSign(const std::string& text, int e, const std::string& name, float x, float z);
void setupCreature(Creature* creature, const std::vector<Tile*>& tiles);
void destroy(Creature* creature);
void destroy(Pickup* pickup);

// Level::load steps 10 to 13: new Player, new FollowCamera (when none), new EnergyDisplay with
// EnergyDisplay::init(starting energy), and the player's initialisation with the level's lists.
Player* makePlayer(Level* level);
FollowCamera* makeCamera();
EnergyDisplay* makeEnergyDisplay(int startingEnergy);
void initPlayer(Player* player, EnergyDisplay* display);
void destroy(FollowCamera* camera);
// Level::load, once the camera exists: the boxes of the tiles that hide what stands behind them
// (BlockKind::blocksSight) become the camera's line of sight; those of an earlier level go.
void showCameraTheWalls(FollowCamera* camera, const std::vector<Tile*>& tiles);

// The player's scene node (rain and clouds follow it); null while there is no player.
Ogre::SceneNode* playerNode(Player* player);
// What a trigger watches: the player's X/Z and those of its thrown birds (Player::getThrownBirds).
bool playerPosition(Player* player, float& x, float& z);
std::vector<std::pair<float, float>> thrownBirdPositions(Player* player);

// SavePointTile::toggleActive: three shakes on FollowCamera::heldPosition through ShakeEffectList
// (amplitude 5.0, re-target 0.05, smoothing 0.1, 0.25 s).
void shakeCameraForSavePoint();

}  // namespace LevelHooks
