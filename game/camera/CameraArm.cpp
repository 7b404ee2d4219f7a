#include "game/camera/CameraArm.h"

#include "game/camera/LineOfSight.h"

#include <OgreQuaternion.h>

#include <algorithm>
#include <cmath>

namespace {

Ogre::Vector3 raised(const Ogre::Vector3& arm, const Ogre::Vector3& side, float raise) {
    return raise == 0 ? arm : Ogre::Quaternion(Ogre::Radian(raise), side) * arm;
}

// Steps of the search for the least raise that clears the walls, and halvings between the last two.
const int RaiseSteps = 12;
const int Halvings = 6;

}  // namespace

void CameraArm::follow(const LineOfSight& walls, const Ogre::Vector3& body, const Ogre::Vector3& onPath,
                       const Ogre::Vector3& side, float dt) {
    const Ogre::Vector3 arm = onPath - body;
    const float length = arm.length();
    if (!(length > 0))
        return;
    // How far from the body the arm raised by r runs before it meets a wall.
    auto room = [&](float r) { return walls.clearPart(body, body + raised(arm, side, r)) * length; };

    // The least raise that leaves the camera the comfortable distance in front of any wall (or the
    // whole arm when that is shorter); when no raise does, the one that leaves the most.
    const float needed = std::min(settings.comfortDistance + settings.margin, length);
    float wantedRaise = 0;
    if (room(0) < needed) {
        float below = 0, best = 0, bestRoom = room(0);
        bool found = false;
        for (int step = 1; step <= RaiseSteps && !found; ++step) {
            const float r = settings.highestRaise * step / RaiseSteps;
            const float here = room(r);
            if (here >= needed) {
                found = true;
                float above = r;
                for (int i = 0; i < Halvings; ++i) {
                    const float middle = (below + above) / 2;
                    (room(middle) >= needed ? above : below) = middle;
                }
                wantedRaise = above;
            } else {
                below = r;
                if (here > bestRoom) {
                    bestRoom = here;
                    best = r;
                }
            }
        }
        if (!found) {
            // The body itself stands inside a wall's box: no arm helps, so leave it as it is.
            if (bestRoom <= 0)
                return;
            wantedRaise = best;
        }
    }

    // Each bend is kept while sight needs it, and eased back only once it has not needed it for the
    // delay: only the time past the delay counts, so that the way back starts at the same moment
    // whatever the length of the steps.
    raiseIdle += dt;
    reachIdle += dt;
    auto back = [&](float idle) {
        return 1 - std::exp(-settings.returnRate * std::clamp(idle - settings.returnDelay, 0.0f, dt));
    };
    if (wantedRaise >= raise) {
        raise = wantedRaise;
        raiseIdle = 0;
    } else {
        raise += (wantedRaise - raise) * back(raiseIdle);
    }
    // On the arm as it is now raised: in front of the first wall, but never nearer the body than
    // half the way to it.
    const float clear = room(raise);
    const float wantedReach = clear >= length ? 1 : std::max(clear - settings.margin, clear / 2) / length;
    if (wantedReach <= reach) {
        reach = wantedReach;
        reachIdle = 0;
    } else {
        reach += (wantedReach - reach) * back(reachIdle);
    }
}

Ogre::Vector3 CameraArm::place(const Ogre::Vector3& body, const Ogre::Vector3& onPath,
                               const Ogre::Vector3& side) const {
    return body + reach * raised(onPath - body, side, raise);
}
