#pragma once

#include "game/creatures/Creature.h"
#include "tests/game_player/LevelFixture.h"

#include <string>

class Tile;

// A level written by the test and loaded on easy difficulty, with the world stepped the way the play
// screen steps it (tiles, then creatures) on the manual game clock. The player stands where the
// test puts it and is only updated when a test asks for it.
class CreatureFixture : public LevelFixture {
protected:
    // Loads block lines under the usual header, with the player's start save point out of the way
    // on cell (-10, -10).
    void loadBlocks(const std::string& name, const std::string& blocks);
    // One step of dt seconds: the clock moves on, then every tile and every creature is updated.
    void tick(float dt);
    // Ticks of dt over the given time.
    void tickFor(float seconds, float dt = 1.0f / 60);

    template <class T>
    T* creature(std::size_t index = 0);
    Tile* tileOn(int column, int row);
    void putPlayer(float x, float z);
};

// Block lines: a tile of a kind on a cell, a rectangle of one kind, a creature.
std::string tileLine(int column, int row, int kind);
std::string tileRect(int c0, int r0, int c1, int r1, int kind);
std::string creatureLine(int column, int row, int objectClass, int direction, int e = 0);

template <class T>
T* CreatureFixture::creature(std::size_t index) {
    const auto list = level->getCreatures();
    return index < list.size() ? dynamic_cast<T*>(list[index]) : nullptr;
}
