#pragma once

#include "game/camera/LineOfSight.h"
#include "game/camera/WallFade.h"

#include <OIS.h>
#include <OgreFrameListener.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <vector>

namespace Ogre {
class Camera;
class SceneNode;
}  // namespace Ogre
class GameObject;
class SoundManager;

// Keeps the game camera behind the player. The camera hangs in two nodes under the player's node,
// so it turns and moves with the player; its place on that chain is a point on a quadratic Bezier
// path picked by a zoom parameter (the mouse wheel), and it never looks down more steeply than
// SteepestPitch. Its height stays fixed while the player jumps, up to the lift height: a jump
// platform's throw lifts it by what it carries the player higher, so the player stays in the
// picture. It carries the sound listener. It keeps the player's feet, its head and the floor cell
// ahead of it in view: the walls that stand on the lines from it to them are drawn see-through
// while they do (WallFade). When the player enters the open exit portal the camera leaves the
// player and flies into the portal in three timed phases, from the open side of the gate and over
// any wall on its way, so that it never enters one.
class FollowCamera {
public:
    // Degrees below the horizon the camera looks down at most (whatever its path asks), so that the
    // view never turns into one from above.
    static const float SteepestPitch;

    // Takes the path from the layout configuration; no camera and no target until attach().
    FollowCamera();

    void attach(GameObject* target);
    // One step of play: the walls between the camera and the player fade or come back, or the
    // portal flight moves on (the camera otherwise rides the player's node).
    bool update(Ogre::FrameEvent evt);
    // Once a frame, before it is drawn: the camera node takes its held place (which shakes move)
    // and the sound listener the camera's. Only drawing and sound need these, so the steps do not.
    void placeForFrame();
    // The play screen hands every mouse move here: the wheel changes the zoom; the camera is
    // re-aimed in every case.
    bool zoom(const OIS::MouseEvent& evt);

    bool keyPressed(const OIS::KeyEvent&) { return true; }
    bool keyReleased(const OIS::KeyEvent&) { return true; }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) { return true; }
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) { return true; }

    // Flies to the portal at position, facing as orientation; the flash shows on the gate's node,
    // when there is a gate. The walls drawn see-through come back.
    void startPortalTransition(Ogre::Vector3 position, Ogre::Quaternion orientation,
                               Ogre::SceneNode* gate = nullptr);
    bool isTransitionDone() const { return transitionDone; }
    bool isInPortalMode() const { return portalMode; }

    float getZoomLevel() const { return zoomLevel; }
    Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneNode* getCameraNode() const { return cameraNode; }
    Ogre::SceneNode* getPitchNode() const { return pitchNode; }
    const Ogre::Vector3& getPortalNear() const { return portalNear; }
    const Ogre::Vector3& getPortalFar() const { return portalFar; }
    // The position the camera takes on the path for a zoom value, relative to the pitch node.
    Ogre::Vector3 pathPoint(float t) const;

    // The walls that can hide the player, which the level hands over when it loads.
    LineOfSight& getLineOfSight() { return lineOfSight; }
    const LineOfSight& getLineOfSight() const { return lineOfSight; }
    const WallFade& getWallFade() const { return wallFade; }

    // The points the camera keeps in view, in world space (the player's scene nodes brought up to
    // date first): the feet, across the player's width; the top of the head; and the floor of the
    // cell ahead, on both sides of the player's line, where no wall fills that cell.
    struct ViewPoints {
        std::vector<Ogre::Vector3> feet, head, ahead;
    };
    ViewPoints viewPoints() const;
    // Where the camera stands (world space; the player's scene nodes brought up to date first).
    Ogre::Vector3 eyePosition() const;

    // The camera node's local position; camera shakes wobble these three floats.
    float heldPosition[3] = {0, 0, 0};

private:
    // Aims the camera from its place on the path.
    void placeOnPath();
    // The camera node at its held place, lifted with a player thrown higher than the lift height.
    void holdNode();
    // Fades the walls between the camera and the points it keeps in view, and brings back those no
    // longer there, after a step of dt seconds.
    void fadeWalls(float dt);
    void applyFades(const std::vector<WallFade::Change>& changes);
    // Where the portal flight puts the camera for the place it aims at: above any wall there.
    Ogre::Vector3 overWalls(Ogre::Vector3 place) const;

    Ogre::Camera* camera = nullptr;
    GameObject* target = nullptr;
    SoundManager* sounds;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::SceneNode* pitchNode = nullptr;
    Ogre::Vector3 endPointNear;
    Ogre::Vector3 endPointFar;
    Ogre::Vector3 controlPoint;
    Ogre::Vector3 lookAtNear;
    Ogre::Vector3 lookAtFar;
    float zoomLevel;
    float zoomSensitivity;
    float liftHeight;
    Ogre::Vector3 portalFar = Ogre::Vector3::ZERO;
    Ogre::Vector3 portalNear = Ogre::Vector3::ZERO;
    Ogre::Vector3 transitionStart = Ogre::Vector3::ZERO;
    Ogre::Quaternion portalOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion startOrientation = Ogre::Quaternion::IDENTITY;
    float transitionTime = 0;
    bool portalMode = false;
    bool portalEffectShown = false;
    Ogre::SceneNode* gateNode = nullptr;
    bool transitionDone = false;
    LineOfSight lineOfSight;
    WallFade wallFade;
};
