// The level view's scale, kept in the variable "zoom" as a percentage: steps from 25% to 400%.
#pragma once

namespace viewzoom {

constexpr int kSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};
constexpr int kActualSize = 100;
// The scale's steps run from here to kSteps' last.
constexpr int kSmallest = 25;
constexpr int kLargest = 400;

// The next step up (direction > 0) or down from the percentage, staying at the ends.
int step(int percent, int direction);
// The percentage as a factor; one that was never set (0) is the actual size, others are held to
// the steps' range.
float scaleOf(int percent);
// A cell drawn smaller than this many pixels gets no grid line: the lines would hide the blocks.
constexpr float kSmallestGridCell = 16.0f;

}  // namespace viewzoom
