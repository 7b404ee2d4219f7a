#pragma once

#include <string>
#include <vector>

// Where a creature kind finds its settings, and the reader of the rabbit's and snake's files, which
// hold labels and numbers by position ("Rabbit hop speed 32 range 40 ..."): a label is any one word,
// only the numbers' places matter. Anything after the last number read is free text.
namespace CreatureConfig {

// "config/Creatures/<folder>/<prefix>_easy.txt", "_normal" or "_hard" of the data folder for
// difficulty 1, 2 or 3. A difficulty the menu never sets (0 before the first choice) reads the normal file.
std::string pathFor(const std::string& folder, const std::string& prefix, int difficulty);

// Reads the file word by word and returns the numbers at the given 1-based positions, in order.
// Throws a FileError naming the file when it cannot be opened, is too large to be read, ends
// early or a number is not one.
std::vector<float> readByPosition(const std::string& path, const std::vector<int>& positions);

// A speed that cannot move a creature (zero, negative or not finite) would stall a hop or make the
// per-cell stepping loop forever: such a value is refused with a message naming the file.
void requirePositive(const std::string& path, const char* what, float value);

}  // namespace CreatureConfig
