#pragma once

// The four ways along the grid, as the game's moving things count them. A level file's creature
// line counts them its own way (StartingDirection in BlockFamilies.h maps it onto these).
// The objects hold a heading as a whole number, the one tests and tools read, and a level may give
// a creature a number outside 0 to 3, which leaves it without a heading: so these are plain
// numbers with names, and a switch over a heading keeps a default for the others.

// Rabbits, snakes, thrown birds and fireballs, and the direction a tile is set off in.
namespace GridHeading {
enum Code : int { PlusX = 0, MinusX = 1, PlusZ = 2, MinusZ = 3 };
}

// A demon counts round the circle: +x, +z, -x, -z.
namespace DemonHeading {
enum Code : int { PlusX = 0, PlusZ = 1, MinusX = 2, MinusZ = 3 };
}
