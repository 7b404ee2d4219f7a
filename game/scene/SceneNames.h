#pragma once

#include <string>

// Names of the objects the game puts into Ogre's scene and overlays. Ogre refuses a second object
// of one name, and an error there ends the game, so every name must stay unique for as long as its
// object lives.
namespace SceneNames {

// Every kind of object the game names with a number. A kind has a word of its own and its names are
// the word, the separator and the number ("portalParticles#20"): the separator keeps one kind's
// word and number from reading as another kind's ("portalParticles2" + "0" once met
// "portalParticles" + "20"), and no word holds the separator.
enum class Kind {
    // Placed by the level, numbered by the level's own run-wide counters.
    Tile,
    TileAlpha,
    TorchLight,
    ExitLight,
    Creature,
    Pickup,
    Trigger,
    // Numbered afresh for every scene (there is one set per level).
    Cloud,
    // Numbered by a counter of the kind that runs for the whole run (next()).
    Bird,
    BirdExplosion,
    DemonFireball,
    DemonHair,
    SnakeMove,
    SnakeDeath,
    EnergyGlow,
    Dust,
    SavePointUsed,
    SavePointStart,
    SavePointFlash,
    LowWallFire,
    LowWallLight,
    Torch,
    TornadoWind,
    CrackedPieces,
    GatePortal,
    PortalFlash,
    EnergyIcon,
    GapEdge,
    Count
};

const char Separator = '#';

// The word of a kind.
const char* word(Kind kind);
// The word, the separator and the number.
std::string numbered(Kind kind, long long number);
// The next name of a kind whose number runs for the whole run: 0, 1, 2, ...
std::string next(Kind kind);

// The base name when `taken(base)` is false, else the first of base#1, base#2, ... that is free
// (the numbers are shared by every caller, so they never repeat). For the objects of fixed names
// (the player, the camera, the HUD) that an earlier play screen may still hold.
int nextNumber();
template <typename Taken>
std::string firstFreeName(const std::string& base, Taken taken) {
    std::string name = base;
    while (taken(name))
        name = base + Separator + std::to_string(nextNumber());
    return name;
}

std::string freeNodeName(const std::string& base);
std::string freeEntityName(const std::string& base);

}  // namespace SceneNames
