#include "game/camera/FollowCamera.h"

#include "game/hud/LayoutConfig.h"
#include "game/objects/GameObject.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>

namespace {
Ogre::Vector3 toVector(const LayoutPoint& p) {
    return Ogre::Vector3(p.x, p.y, p.z);
}

CameraArm::Settings armSettings(const LayoutConfig& layout) {
    CameraArm::Settings settings;
    settings.margin = layout.SightMargin;
    settings.comfortDistance = layout.ComfortDistance;
    settings.highestRaise = Ogre::Degree(layout.HighestRaise).valueRadians();
    settings.returnDelay = layout.ReturnDelay;
    settings.returnRate = layout.ReturnRate;
    return settings;
}
}  // namespace

FollowCamera::FollowCamera() : sounds(SoundManager::instance()), arm(armSettings(*LayoutConfig::instance())) {
    const LayoutConfig* layout = LayoutConfig::instance();
    endPointNear = toVector(layout->EndPointNear);
    endPointFar = toVector(layout->EndPointFar);
    controlPoint = toVector(layout->ControlPoint);
    lookAtNear = toVector(layout->LookAtPointNear);
    lookAtFar = toVector(layout->LookAtPointFar);
    zoomLevel = layout->StartZoom;
    zoomSensitivity = layout->ZoomSensitivity;
    sightHeight = layout->SightHeight;
}

Ogre::Vector3 FollowCamera::sightTarget() const {
    return target->getNode()->_getDerivedPosition() + Ogre::Vector3(0, sightHeight, 0);
}

Ogre::Vector3 FollowCamera::eyePosition() const {
    // Ogre brings a moved node's children up to date only when it draws the scene.
    target->getNode()->_update(true, true);
    return camera->getDerivedPosition();
}

Ogre::Vector3 FollowCamera::pathPoint(float t) const {
    const float u = 1 - t;
    return u * u * endPointFar + 2 * t * u * controlPoint + t * t * endPointNear;
}

void FollowCamera::placeOnPath() {
    // The player may have turned since the scene was last drawn: bring the camera's nodes up to
    // date first, or the aim would be taken from last frame's turn.
    target->getNode()->_update(true, true);
    const float t = zoomLevel, u = 1 - t;
    camera->setPosition(pathPoint(t));
    const Ogre::Vector3 offset = target->getNode()->getOrientation() * (t * lookAtNear + u * lookAtFar);
    // The aim height is absolute: the target's own height is not added.
    camera->lookAt(Ogre::Vector3(target->getX() + offset.x, offset.y, target->getZ() + offset.z));
    aim = camera->getOrientation();
    keepInSight(0);
}

void FollowCamera::keepInSight(float dt) {
    target->getNode()->_update(true, true);
    const Ogre::Vector3 body = sightTarget();
    const Ogre::Vector3 onPath = pitchNode->convertLocalToWorldPosition(pathPoint(zoomLevel));
    const Ogre::Vector3 side = pitchNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
    arm.follow(lineOfSight, body, onPath, side, dt);
    // The camera turns with the arm, so the player stays where it was on the screen.
    camera->setPosition(pitchNode->convertWorldToLocalPosition(arm.place(body, onPath, side)));
    camera->setOrientation(Ogre::Quaternion(Ogre::Radian(arm.getRaise()), Ogre::Vector3::UNIT_X) * aim);
}

void FollowCamera::attach(GameObject* followed) {
    target = followed;
    camera = SceneContext::instance()->getCamera();
    camera->setFOVy(Ogre::Degree(45));
    if (camera->getParentSceneNode())
        camera->getParentSceneNode()->detachObject(camera);
    cameraNode = target->getNode()->createChildSceneNode(SceneNames::freeNodeName("camera"),
                                                         Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    pitchNode = cameraNode->createChildSceneNode(SceneNames::freeNodeName("cameraPitch"), Ogre::Vector3::ZERO,
                                                 Ogre::Quaternion::IDENTITY);
    pitchNode->attachObject(camera);
    placeOnPath();
    const Ogre::Vector3& held = cameraNode->getPosition();
    heldPosition[0] = held.x;
    heldPosition[1] = held.y;
    heldPosition[2] = held.z;
}

bool FollowCamera::zoom(const OIS::MouseEvent& evt) {
    const int wheel = evt.state.Z.rel;
    if (wheel != 0)
        zoomLevel = std::clamp(zoomLevel + wheel * 0.001f * zoomSensitivity, 0.0f, 1.0f);
    placeOnPath();
    return true;
}

void FollowCamera::placeForFrame() {
    sounds->setListenerPosition(target->getX(), 0, target->getZ());
    // The listener faces where the camera looks: OpenAL's at-vector is the view direction, so a
    // sound on the player's left is heard on the left.
    const float yaw = camera->getDerivedOrientation().getYaw(true).valueRadians();
    sounds->setListenerOrientation(-std::sin(yaw), 0, -std::cos(yaw));
    if (!portalMode)
        cameraNode->setPosition(heldPosition[0], heldPosition[1] - target->getNode()->getPosition().y,
                                heldPosition[2]);
}

bool FollowCamera::update(Ogre::FrameEvent evt) {
    const float dt = evt.timeSinceLastFrame;
    if (!portalMode) {
        // The arm's sight test works in the world: the held node goes to its place for the step.
        cameraNode->setPosition(heldPosition[0], heldPosition[1] - target->getNode()->getPosition().y,
                                heldPosition[2]);
        keepInSight(dt);
        return true;
    }
    if (transitionDone)
        return true;

    transitionTime += dt;
    const float e = transitionTime;
    if (e < 1.0f) {
        camera->setPosition(e * portalFar + (1 - e) * transitionStart);
        camera->setOrientation(Ogre::Quaternion::Slerp(e, startOrientation, portalOrientation, true));
    } else if (e > 1.25f) {
        const float s = 2 * (e - 1.25f);
        // A long frame (a hitch while the flight runs) would widen the view past 180 degrees,
        // which turns the frustum inside out: Ogre then aborts the game at its next culling.
        const Ogre::Radian widest = Ogre::Degree(170);
        camera->setFOVy(std::min(camera->getFOVy() + Ogre::Radian(3.0f * dt), widest));
        camera->setPosition(s * portalNear + (1 - s) * portalFar);
        if (e > 1.75f)
            transitionDone = true;
        if (!portalEffectShown) {
            portalEffectShown = true;
            if (gateNode) {
                Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
                Ogre::ParticleSystem* flash = scene->createParticleSystem(
                    SceneNames::next(SceneNames::Kind::PortalFlash), "ringFlash2");
                flash->setVisible(true);
                gateNode->createChildSceneNode()->attachObject(flash);
                flash->getEmitter(0)->setEnabled(true);
            }
        }
    }
    return true;
}

void FollowCamera::startPortalTransition(Ogre::Vector3 position, Ogre::Quaternion orientation,
                                         Ogre::SceneNode* gate) {
    portalMode = true;
    gateNode = gate;
    portalEffectShown = false;
    transitionStart = camera->getDerivedPosition();
    startOrientation = camera->getDerivedOrientation();
    pitchNode->detachObject(camera);
    portalNear = position + orientation * Ogre::Vector3(0, 0, 7.5f);
    portalFar = position + orientation * Ogre::Vector3(0, 0, 60);
    portalOrientation = orientation;
    transitionTime = 0;
    camera->setPosition(transitionStart);
    camera->setOrientation(startOrientation);
}
