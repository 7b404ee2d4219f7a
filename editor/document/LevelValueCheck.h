// What the game makes of a level's values. The game reads header numbers and words with a text
// stream and every number on a block line as a whole number, so some values that the editor
// can hold would be refused ("medalTime: -") or read as something else ("1.5" as 1, "my song"
// as "my"). The editor checks them before it writes a level file.
#pragma once

#include <string>
#include <vector>

#include "editor/document/Catalogue.h"
#include "editor/document/LevelRecords.h"

// Why the game would refuse or misread this header value; "" when it reads it as it stands.
std::string headerValueProblem(const LevelInfoItem& item);

// Why the game would refuse or misread this block value; "" when it reads it as it stands.
std::string blockValueProblem(const AttrValue& value);

// The first value of the level that the game would refuse or misread, as a sentence naming the
// header item, or the block's type, cell and attribute; "" when every value is fine.
std::string levelValueProblem(const std::vector<LevelInfoItem>& header, const BrushSetList& catalogue,
                              const BlockList& blocks);
