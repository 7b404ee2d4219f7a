/*
 * Moves the zoom percentage between the fixed steps and turns it into a drawing factor.
 */
#include "editor/framework/ViewZoom.h"

#include <algorithm>
#include <iterator>

namespace viewzoom {

// Up takes the first step above the percentage and down the last step below it, so from 110 up
// gives 150 and down gives 100.
int step(int percent, int direction) {
    if (direction > 0) {
        for (int s : kSteps)
            if (s > percent)
                return s;
        return kLargest;
    }
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < percent)
            return *it;
    return kSmallest;
}

float scaleOf(int percent) {
    if (percent <= 0)
        return 1.0f;
    return static_cast<float>(std::clamp(percent, kSmallest, kLargest)) / 100.0f;
}

}  // namespace viewzoom
