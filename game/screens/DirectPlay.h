#pragma once

#include <cstdint>
#include <string>

class GameState;

// A level played straight from the command line (korvanth --level FILE): no menus. The level starts
// under its card on the difficulty given; leaving it by Escape > Main Menu, or finishing it, ends
// the game instead of going back to the menu, and the profile is left as it was.
namespace DirectPlay {

// 1 for "easy", 2 for "medium", 3 for "hard"; 0 for any other name.
std::uint16_t difficultyNamed(const std::string& name);

// Reads the level at the path for the game to play on the difficulty; throws the FileError of a
// file that cannot be read, and nothing is chosen.
void choose(const std::string& path, std::uint16_t difficulty);
// Whether the game plays a level of the command line.
bool chosen();

// Builds the chosen level and returns its play screen, the level's card up. Throws the level's
// FileError when the game cannot build it.
GameState* firstScreen();

}  // namespace DirectPlay
