#pragma once

#include "common/level/LevelFile.h"

#include <string>

// What the game takes from a level's header to play it: the medal time, the surroundings, the music
// and the starting energy of each difficulty. A level without them (an empty file, one of NUL bytes,
// one cut off within its header) cannot be played: the menu's lists mark it with the reason, and
// Level::load refuses it with the same message before it builds anything.
namespace LevelNeeds {

// The key's value read as a number; throws a FileError naming the key and the level file when no line
// names the key or its value is no number.
float number(const LevelHeader& header, const char* key, const std::string& path);
// The first word of the key's value; throws a FileError when no line names the key.
std::string word(const LevelHeader& header, const char* key, const std::string& path);

// Every difficulty's starting energy: what the lists check, as the player may pick any difficulty.
constexpr int EveryDifficulty = -1;

// Why the level cannot be played on the difficulty (the message of the first value above that is
// missing), empty when it can be. A difficulty from 1 to 3 needs its own starting energy only, and
// no difficulty (0) none.
std::string whyNotPlayable(const LevelHeader& header, const std::string& path,
                           int difficulty = EveryDifficulty);

}  // namespace LevelNeeds
