// The game's desktop icon, drawn from code at any size.
#pragma once

#include "tools/meshgen/Png.h"

// The icon at size x size pixels, transparent outside its rounded plate.
Image gameIcon(int size);
