#pragma once

#include "game/core/profile/MapList.h"

#include <string>
#include <vector>

// The order in which the Custom Maps page lists its levels: by name as a reader looks one up, the
// same on every machine whatever its locale or the order its file system gives.
namespace LevelOrder {

// Below 0 when a comes before b, 0 when they read alike, above 0 after. Runs of digits count by
// their value ("lvl2" before "lvl10", "lvl007" alike "lvl7"), ASCII letters without their case;
// every other byte by its value, so UTF-8 names go by their letters' numbers.
int compareNatural(const std::string& a, const std::string& b);

// Sorts the levels by their names (a level without one by its file name); names that read alike go
// by their file names, then by their bytes, and equal ones keep their order. Each level's display
// number follows its new place.
void sortByName(std::vector<MapInfo>& maps);

}  // namespace LevelOrder
