#pragma once

#include <OgreVector.h>

class LineOfSight;

// The arm from the player's body to the follow camera, bent so that no wall hides the player. The
// camera's place on its path gives the arm as it would be; when a wall stands on it, the camera
// comes in along the arm to stand in front of the wall, and where that would bring it too near the
// player (a wall just behind a lane's corner) the arm is raised, turned upwards about the player's
// side axis, until the camera sees over the wall. What sight needs is taken at once, in the same
// step; the way back (lowered, let out) waits until the arm has needed nothing for a moment, so
// that a wall that comes and goes as the player turns does not swing the camera, and then eases
// by a rule per second, the same in short steps as in long ones.
class CameraArm {
public:
    struct Settings {
        float margin = 1.5f;         // how far in front of a wall the camera stays
        float comfortDistance = 36;  // nearer than this to the body the arm is raised instead
        float highestRaise = 1.0f;   // radians
        float returnDelay = 0.4f;    // seconds with nothing needed before the way back
        float returnRate = 3;        // per second: 1 - exp(-rate * dt) of the way back a step
    };

    explicit CameraArm(const Settings& settings) : settings(settings) {}

    // One step of dt seconds: the body, the camera's place on its path and the player's side axis,
    // all in world space.
    void follow(const LineOfSight& walls, const Ogre::Vector3& body, const Ogre::Vector3& onPath,
                const Ogre::Vector3& side, float dt);
    // Where the camera stands on the arm as it is now bent, for the same three values.
    Ogre::Vector3 place(const Ogre::Vector3& body, const Ogre::Vector3& onPath,
                        const Ogre::Vector3& side) const;

    // Radians the arm is turned up, and the part of its length the camera stands at (1 on the path).
    float getRaise() const { return raise; }
    float getReach() const { return reach; }

private:
    Settings settings;
    float raise = 0;
    float reach = 1;
    // Seconds since sight last needed the raise, and the reach, as they are.
    float raiseIdle = 0;
    float reachIdle = 0;
};
