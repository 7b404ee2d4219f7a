// Style strings ("image:images/tile.png;alpha:0.5;") and the sprites they describe.
#pragma once

#include <string>

class CSprite;

// The value of a key (a plain substring search; the first occurrence counts), normalised; "" when absent.
std::string styleText(const std::string& key, const std::string& style);
// The value of a key read as a float; `fallback` when absent or unreadable.
float styleNumber(const std::string& key, const std::string& style, float fallback);
// A new sprite of the style's image, tint, scale and rotation, or null when the image is of no
// accepted kind. The caller adds it to the world.
CSprite* createStyledSprite(const std::string& style);
// Gives a sprite the style's image, tint, scale and rotation as createStyledSprite would make it;
// false, leaving it as it was, when the image is of no accepted kind.
bool restyleSprite(CSprite& sprite, const std::string& style);

// The image every style without one uses.
extern const char* const kDefaultBlockImage;
