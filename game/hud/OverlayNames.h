#pragma once

#include <string>

// Names for overlays and overlay elements. Ogre refuses a second object of the same name; the HUD
// keeps its usual names, and only when such a name is still taken (a display of an earlier play
// screen not yet torn down) does the new one get a numbered variant, so a restart never collides.
namespace OverlayNames {

std::string freeOverlayName(const std::string& base);
std::string freeElementName(const std::string& base);

}  // namespace OverlayNames
