// Paths of the editor's data files: relative names resolved against the initial directory (the
// current directory when the editor started). Paths keep "/" as their separator.
#pragma once

#include <string>

// The initial directory joined with a relative name, e.g. "images/aset.png".
std::string dataPath(const std::string& relative);
