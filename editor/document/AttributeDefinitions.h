// Reading the block-type definitions file (attrs.xml) into the level document.
#pragma once

#include <string>
#include <vector>

#include "editor/document/Catalogue.h"
#include "editor/document/LevelRecords.h"

// Empties the catalogue and refills it from the file; appends the file's header items to
// `levelInfo`. `styleImages` receives the image path of every choice whose style names one, in
// file order. A missing or unreadable file, or a root element not named "editor", leaves the
// catalogue empty and `levelInfo` unchanged.
void readAttributeDefinitions(const std::string& path, BrushSetList& brushSets,
                              std::vector<LevelInfoItem>& levelInfo, std::vector<std::string>& styleImages);

// The "image:" entry of a style string, normalised; "" when the style names none.
std::string styleImagePath(const std::string& style);

class CEngineState;

// Loads the definitions file into the engine state's catalogue and header items, and loads every
// style image into the world's texture list ahead of use.
void loadAttributeDefinitions(CEngineState& state, const std::string& path);
