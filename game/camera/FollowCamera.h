#pragma once

#include "game/camera/CameraArm.h"
#include "game/camera/LineOfSight.h"

#include <OIS.h>
#include <OgreFrameListener.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Ogre {
class Camera;
class SceneNode;
}  // namespace Ogre
class GameObject;
class SoundManager;

// Keeps the game camera behind the player. The camera hangs in two nodes under the player's node,
// so it turns and moves with the player; its place on that chain is a point on a quadratic Bezier
// path picked by a zoom parameter (the mouse wheel). Its height stays fixed while the player jumps,
// and it carries the sound listener. When a wall comes between it and the player, it comes in front
// of the wall or rises over it (CameraArm), and eases back once the way is clear. When the player
// enters the open exit portal the camera leaves the player and flies into the portal in three timed
// phases.
class FollowCamera {
public:
    // Takes the path from the layout configuration; no camera and no target until attach().
    FollowCamera();

    void attach(GameObject* target);
    // One step of play: the camera eases in front of a wall that hides the player and back out, or
    // the portal flight moves on (the camera otherwise rides the player's node).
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
    // when there is a gate.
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
    // The point of the player's body that the camera keeps in sight, and where the camera stands
    // (world space; the player's scene nodes are brought up to date first).
    Ogre::Vector3 sightTarget() const;
    Ogre::Vector3 eyePosition() const;
    const CameraArm& getArm() const { return arm; }

    // The camera node's local position; camera shakes wobble these three floats.
    float heldPosition[3] = {0, 0, 0};

private:
    // Aims the camera from its place on the path, then bends it around the walls at once.
    void placeOnPath();
    // Places the camera on the arm from the player's body, bent around the walls (CameraArm); a step
    // of 0 bends it as far as sight needs without easing anything back.
    void keepInSight(float dt);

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
    float sightHeight;
    CameraArm arm;
    // The camera's turn on its path, as the zoom aimed it (the arm turns it further when raised).
    Ogre::Quaternion aim = Ogre::Quaternion::IDENTITY;
};
