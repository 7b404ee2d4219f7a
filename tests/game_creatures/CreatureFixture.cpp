/*
 * Builds level text for creature tests and steps a loaded level by hand. tileLine, tileRect and
 * creatureLine make CRLF-ended lines, 0 for a tile and 1 for a creature; loadBlocks joins them and
 * loads them, after which tick, tileOn and putPlayer act on the shared level and player.
 */
#include "tests/game_creatures/CreatureFixture.h"

#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/tiles/Tile.h"
#include "tests/support/OgreTestHarness.h"

#include <cmath>

std::string tileLine(int column, int row, int kind) {
    return "0 " + std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(kind) + "\r\n";
}

// Columns run in the outer loop and rows inside, bounds inclusive: (0, 0, 1, 1) yields (0,0),
// (0,1), (1,0), (1,1).
std::string tileRect(int c0, int r0, int c1, int r1, int kind) {
    std::string lines;
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            lines += tileLine(c, r, kind);
    return lines;
}

std::string creatureLine(int column, int row, int objectClass, int direction, int e) {
    return "1 " + std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(objectClass) +
           " " + std::to_string(direction) + " " + std::to_string(e) + "\r\n";
}

void CreatureFixture::loadBlocks(const std::string& name, const std::string& blocks) {
    load(writeLevel(name, tileLine(-10, -10, 0) + blocks));
}

void CreatureFixture::tick(float dt) {
    advanceClock(dt);
    const Ogre::FrameEvent evt = korvtest::frameEvent(dt);
    // Tiles update before creatures, so a creature sees this step's tile state.
    for (Tile* tile : level->getTiles())
        tile->update(evt);
    for (Creature* c : level->getCreatures())
        c->update(evt);
}

void CreatureFixture::tickFor(float seconds, float dt) {
    // The step count is rounded: 1 s at 1/60 gives 60 ticks, 0.1 s gives 6, under half a step
    // gives none.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i)
        tick(dt);
}

Tile* CreatureFixture::tileOn(int column, int row) {
    return level->getTileMap().at(column, row);
}

void CreatureFixture::putPlayer(float x, float z) {
    player->setX(x);
    player->setZ(z);
}
