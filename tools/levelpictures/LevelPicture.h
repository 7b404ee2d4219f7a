#pragma once
// A level's picture for the menu pages: its tiles seen from above, with the creatures and pickups
// marked, fitted into the picture.

#include "game/core/level/LevelFile.h"
#include "tools/meshgen/Png.h"

#include <vector>

Image drawLevelPicture(const std::vector<BlockLine>& blocks, int width, int height);
