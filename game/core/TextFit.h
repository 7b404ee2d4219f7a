#pragma once

#include <functional>
#include <string>

// Fitting a caption into a box of the menu pages: the words wrap at the box's width and, while the
// lines are still too wide or too many, the characters shrink. Widths come from the font through
// a measure of one line at character height 1, so this needs no Ogre.
namespace TextFit {

using UnitWidth = std::function<float(const std::string& line)>;

struct Fitted {
    std::string text;      // the caption with the line breaks it needs
    float charHeight = 0;  // the character height it fits at
    int lines = 0;
    float width = 0;  // the widest line at that height
};

// How many lines the text has (lines end at "\n") and how wide the widest is at character height 1.
struct Extent {
    int lines = 0;
    float unitWidth = 0;
};
Extent measure(const std::string& text, const UnitWidth& unitWidth);

// Breaks every line of the text (lines end at "\n") between words so that no line is wider than
// maxWidth at the character height; a word wider than that is broken after a "/" where it can be
// (a path), and keeps lines of its own.
std::string wrap(const std::string& text, float maxWidth, float charHeight, const UnitWidth& unitWidth);

// The text wrapped at the largest character height, from charHeight down to minCharHeight in
// whole steps, at which every line is at most maxWidth wide and all lines together at most
// maxHeight high. When none fits, the text at minCharHeight.
Fitted fit(const std::string& text, float maxWidth, float maxHeight, float charHeight, float minCharHeight,
           const UnitWidth& unitWidth);

}  // namespace TextFit
