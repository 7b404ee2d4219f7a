#pragma once

#include <OgreVector.h>

#include <utility>
#include <vector>

class LineOfSight;

// Which walls the follow camera draws see-through: every wall that stands on a line from the camera
// to a point it keeps in view fades in the same step, and comes back once it has stood on none for
// a moment (the hold), so that a wall that comes and goes as the player turns at a corner does not
// flicker. The hold counts the game's time, so it ends at the same moment in short steps as in long
// ones.
class WallFade {
public:
    explicit WallFade(float holdSeconds) : hold(holdSeconds) {}

    // A fade begun or ended: the wall's number in the line of sight, and whether it is faded now.
    using Change = std::pair<size_t, bool>;

    // One step of dt seconds with the camera at `eye`; returns what changed.
    std::vector<Change> follow(const LineOfSight& walls, const Ogre::Vector3& eye,
                               const std::vector<Ogre::Vector3>& points, float dt);
    // Every wall back; returns what changed.
    std::vector<Change> clear();

    bool isFaded(size_t wall) const;
    size_t fadedCount() const { return faded.size(); }

private:
    float hold;
    // The faded walls, each with the seconds since it last stood on a line.
    std::vector<std::pair<size_t, float>> faded;
};
