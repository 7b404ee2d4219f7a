#include "game/level/LevelHooks.h"

// Every hook below is a stand-in until its class exists; see LevelHooks.h.

namespace LevelHooks {

Creature* createCreature(int, int, int, const std::string&, float, float, float) { return nullptr; }
Pickup* createPickup(int, int, const std::string&, float, float) { return nullptr; }
Pickup* createSign(const std::string&, int, const std::string&, float, float) { return nullptr; }
void setupCreature(Creature*, const std::vector<Tile*>&) {}
void destroy(Creature*) {}
void destroy(Pickup*) {}

Player* makePlayer() { return nullptr; }
FollowCamera* makeCamera() { return nullptr; }
EnergyDisplay* makeEnergyDisplay(int) { return nullptr; }
void initPlayer(Player*, EnergyDisplay*) {}
void destroy(FollowCamera*) {}

Ogre::SceneNode* playerNode(Player*) { return nullptr; }
bool playerPosition(Player*, float&, float&) { return false; }
std::vector<std::pair<float, float>> thrownBirdPositions(Player*) { return {}; }

void shakeCameraForSavePoint() {}

}  // namespace LevelHooks
