// What keeps the game from playing a level well: no start save point or several, no exit portal,
// no corn, a creature on no tile, a block outside the level's size. Each problem is one line for
// the designer; none means the level is fine.
#pragma once

#include "editor/document/LevelRecords.h"

#include <string>
#include <vector>

std::vector<std::string> levelProblems(const BlockList& blocks);
