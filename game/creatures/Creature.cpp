/*
 * Gives creatures do-nothing defaults for their frame, setup, counting and save hooks, snaps a
 * position to the 16-unit tile grid, finds the tile under a point, and turns a direction index
 * into a yaw in degrees.
 */
#include "game/creatures/Creature.h"

#include "game/tiles/Tile.h"

Creature::Creature() = default;

Creature::~Creature() = default;

bool Creature::update(Ogre::FrameEvent) {
    return true;
}
bool Creature::frameEnded(Ogre::FrameEvent) {
    return true;
}
void Creature::setup(std::vector<Tile*>) {}
bool Creature::isAliveOrCounted() {
    return true;
}
bool Creature::countsForPortal() {
    return false;
}
void Creature::setCounted() {}
void Creature::saveState() {}
void Creature::restoreState() {}

namespace {
// Rounds to a multiple of 16, halves upward: 23 gives 16 (23 - 16 = 7), 25 gives 32.
float snapped(float c) {
    const int n = static_cast<int>(c * 0.0625f);
    const float line = 16.0f * static_cast<float>(n);
    return c - line < 8 ? line : line + 16;
}
}  // namespace

void Creature::snapToGrid() {
    setX(snapped(getX()));
    setZ(snapped(getZ()));
}

// The bounds are strict, so a point exactly on a tile's edge lies in no tile.
bool Creature::contains(Tile* tile, float px, float pz) {
    const float tx = tile->getX(), tz = tile->getZ();
    return tx - 8 < px && px < tx + 8 && tz - 8 < pz && pz < tz + 8;
}

// Gives the first tile in vector order that holds the point, or null when none does.
Tile* Creature::tileAt(const std::vector<Tile*>& tiles, float px, float pz) {
    for (Tile* tile : tiles)
        if (contains(tile, px, pz))
            return tile;
    return nullptr;
}

namespace CreatureDirection {
float yawOf(int d) {
    static const float yaws[4] = {90, -90, 0, 180};
    // Any index that valid rejects gives 0.
    return valid(d) ? yaws[d] : 0;
}
}  // namespace CreatureDirection
