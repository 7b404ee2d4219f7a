/*
 * Turns a Kind into its word by indexing a table laid out in Kind's order, and builds names from
 * word, separator and number. Run-wide numbers come from function-local static counters that start
 * at zero on first use and are never reset; the free-name helpers ask SceneContext's scene manager
 * whether a name is taken.
 */
#include "game/scene/SceneNames.h"

#include "game/scene/SceneContext.h"

#include <OgreSceneManager.h>

namespace SceneNames {

namespace {
// In the order of Kind. The words the game has always used, where they were apart already.
const char* const Words[static_cast<int>(Kind::Count)] = {
    "Tile",
    "TileAlpha",
    "TorchLight",
    "ExitLight",
    "Enemies",
    "PowerUp",
    "Trigger",
    "CloudEntity",
    "weapon",
    "WeaponParticle",
    "DemonFireWeaponParticles",
    "DemonFireHairParticles",
    "snakeMoveParticles",
    "snakeDeathParticles",
    "EnergyPowerupIdleParticle",
    "DustParticle",
    "usedParticlesForSavepoint",
    "startParticlesForSavepoint",
    "saveParticlesForSavepoint",
    "LowWallFireParticles",
    "LowWallFireLight",
    "torchParticles",
    "TornadoParticle",
    "ExplodingCrackedPlatformEntity",
    "portalParticles",
    "portalParticles2",
    "EnergyBar",
    "GapEdge",
};
}  // namespace

// A Kind added to the enum needs its word at the same position in Words, since the enum's value is
// the index.
const char* word(Kind kind) {
    return Words[static_cast<int>(kind)];
}

std::string numbered(Kind kind, long long number) {
    return word(kind) + std::string(1, Separator) + std::to_string(number);
}

// Each Kind has its own counter, read before it is raised: the first two Bird names are "weapon#0"
// and "weapon#1".
std::string next(Kind kind) {
    static long long counters[static_cast<int>(Kind::Count)] = {};
    return numbered(kind, counters[static_cast<int>(kind)]++);
}

// Raised before it is returned, so the first number handed out is 1; this one counter serves every
// firstFreeName caller.
int nextNumber() {
    static int counter = 0;
    return ++counter;
}

// Needs SceneContext::setup to have chosen the scene manager first.
std::string freeNodeName(const std::string& base) {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    return firstFreeName(base, [scene](const std::string& n) { return scene->hasSceneNode(n); });
}

std::string freeEntityName(const std::string& base) {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    return firstFreeName(base, [scene](const std::string& n) { return scene->hasEntity(n); });
}

}  // namespace SceneNames
