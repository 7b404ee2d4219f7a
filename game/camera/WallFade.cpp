/*
 * Keeps each faded wall with its idle seconds. follow() fades the walls newly on the eye's lines,
 * restarts or ages the timers of the faded ones, and brings back those idle for the hold. Both
 * methods return only the walls whose state changed.
 */
#include "game/camera/WallFade.h"

#include "game/camera/LineOfSight.h"

#include <algorithm>

std::vector<WallFade::Change> WallFade::follow(const LineOfSight& walls, const Ogre::Vector3& eye,
                                               const std::vector<Ogre::Vector3>& points, float dt) {
    std::vector<size_t> needed;
    for (const Ogre::Vector3& point : points)
        for (size_t wall : walls.blockersOn(eye, point))
            needed.push_back(wall);
    std::vector<Change> changes;
    // A wall still on a line restarts at 0, and every other wall ages by dt. With a hold of 0.5
    // and steps of 0.2 s, a wall off every line comes back in the third step, at 0.6.
    for (auto& [wall, idle] : faded)
        idle = std::find(needed.begin(), needed.end(), wall) != needed.end() ? 0 : idle + dt;
    for (size_t wall : needed)
        if (!isFaded(wall)) {
            faded.push_back({wall, 0.0f});
            changes.push_back({wall, true});
        }
    for (auto it = faded.begin(); it != faded.end();) {
        if (it->second >= hold) {
            changes.push_back({it->first, false});
            it = faded.erase(it);
        } else {
            ++it;
        }
    }
    return changes;
}

std::vector<WallFade::Change> WallFade::clear() {
    std::vector<Change> changes;
    for (const auto& entry : faded)
        changes.push_back({entry.first, false});
    faded.clear();
    return changes;
}

bool WallFade::isFaded(size_t wall) const {
    return std::any_of(faded.begin(), faded.end(), [wall](const auto& entry) { return entry.first == wall; });
}
