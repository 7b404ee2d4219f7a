#include "game/camera/FollowCamera.h"

#include "game/core/Grid.h"
#include "game/hud/LayoutConfig.h"
#include "game/objects/GameObject.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>

const float FollowCamera::SteepestPitch = 55;

namespace {
Ogre::Vector3 toVector(const LayoutPoint& p) {
    return Ogre::Vector3(p.x, p.y, p.z);
}

// The points kept in view, from the player's feet: the feet a little above the floor and across
// most of the collision box's width; the top of the head; the floor of the next cell ahead, on
// both sides of the player, where the player's own body does not stand before it.
const float FeetHeight = 0.5f;
const float FeetHalfWidth = 2;
const float HeadHeight = 12;
const float AheadHalfWidth = 5;
}  // namespace

FollowCamera::FollowCamera()
    : sounds(SoundManager::instance()), wallFade(LayoutConfig::instance()->FadeHold) {
    const LayoutConfig* layout = LayoutConfig::instance();
    endPointNear = toVector(layout->EndPointNear);
    endPointFar = toVector(layout->EndPointFar);
    controlPoint = toVector(layout->ControlPoint);
    lookAtNear = toVector(layout->LookAtPointNear);
    lookAtFar = toVector(layout->LookAtPointFar);
    zoomLevel = layout->StartZoom;
    zoomSensitivity = layout->ZoomSensitivity;
    liftHeight = layout->LiftHeight;
}

FollowCamera::ViewPoints FollowCamera::viewPoints() const {
    Ogre::SceneNode* node = target->getNode();
    node->_update(true, true);
    const Ogre::Vector3 feet = node->_getDerivedPosition();
    const Ogre::Quaternion turn = node->_getDerivedOrientation();
    const Ogre::Vector3 side = turn * Ogre::Vector3::UNIT_X, forward = turn * Ogre::Vector3::UNIT_Z;
    ViewPoints points;
    for (float across : {-FeetHalfWidth, 0.0f, FeetHalfWidth})
        points.feet.push_back(feet + across * side + Ogre::Vector3(0, FeetHeight, 0));
    points.head.push_back(feet + Ogre::Vector3(0, HeadHeight, 0));
    for (float across : {-AheadHalfWidth, AheadHalfWidth}) {
        // The floor, wherever the player's feet are (a jump looks at the ground it will land on).
        Ogre::Vector3 floor = feet + Grid::CellSize * forward + across * side;
        floor.y = FeetHeight;
        if (!lineOfSight.isInside(floor))
            points.ahead.push_back(floor);
    }
    return points;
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
    const Ogre::Vector3 view = camera->getDerivedDirection();
    const Ogre::Radian steepest = Ogre::Degree(SteepestPitch);
    if (-view.y > Ogre::Math::Sin(steepest)) {
        Ogre::Vector3 level(view.x, 0, view.z);
        level.normalise();
        camera->lookAt(camera->getDerivedPosition() + level * Ogre::Math::Cos(steepest) -
                       Ogre::Vector3::UNIT_Y * Ogre::Math::Sin(steepest));
    }
}

void FollowCamera::holdNode() {
    const float y = target->getNode()->getPosition().y;
    cameraNode->setPosition(heldPosition[0], heldPosition[1] - y + std::max(0.0f, y - liftHeight),
                            heldPosition[2]);
}

void FollowCamera::fadeWalls(float dt) {
    const ViewPoints view = viewPoints();
    std::vector<Ogre::Vector3> points = view.feet;
    points.insert(points.end(), view.head.begin(), view.head.end());
    points.insert(points.end(), view.ahead.begin(), view.ahead.end());
    applyFades(wallFade.follow(lineOfSight, eyePosition(), points, dt));
}

void FollowCamera::applyFades(const std::vector<WallFade::Change>& changes) {
    SeeThroughTiles& seeThrough = SceneContext::instance()->getSpeedUps().getSeeThrough();
    for (const WallFade::Change& change : changes)
        seeThrough.set(lineOfSight.tileOf(change.first), change.second);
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
        holdNode();
}

Ogre::Vector3 FollowCamera::overWalls(Ogre::Vector3 place) const {
    // As far from a wall as the nearest thing the camera draws, so that no wall is cut open.
    const float margin = camera->getNearClipDistance();
    place.y = std::max(place.y, lineOfSight.topAround(place, margin) + margin);
    return place;
}

bool FollowCamera::update(Ogre::FrameEvent evt) {
    const float dt = evt.timeSinceLastFrame;
    if (!portalMode) {
        // The fades are worked out in the world: the held node goes to its place for the step.
        holdNode();
        fadeWalls(dt);
        return true;
    }
    if (transitionDone)
        return true;

    transitionTime += dt;
    const float e = transitionTime;
    if (e < 1.0f) {
        camera->setPosition(overWalls(e * portalFar + (1 - e) * transitionStart));
        camera->setOrientation(Ogre::Quaternion::Slerp(e, startOrientation, portalOrientation, true));
    } else if (e > 1.25f) {
        const float s = 2 * (e - 1.25f);
        // A long frame (a hitch while the flight runs) would widen the view past 180 degrees,
        // which turns the frustum inside out: Ogre then aborts the game at its next culling.
        const Ogre::Radian widest = Ogre::Degree(170);
        camera->setFOVy(std::min(camera->getFOVy() + Ogre::Radian(3.0f * dt), widest));
        camera->setPosition(overWalls(s * portalNear + (1 - s) * portalFar));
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
    applyFades(wallFade.clear());
    transitionStart = camera->getDerivedPosition();
    startOrientation = camera->getDerivedOrientation();
    pitchNode->detachObject(camera);
    // The flight comes in on the open side of the gate, facing it: the portal's own front, or its
    // back where a wall stands nearer before the front. It pauses in front of the first wall on
    // that side, or 60 units out where none is nearer.
    const float nearest = 7.5f, farthest = 60;
    auto room = [&](const Ogre::Quaternion& facing) {
        return farthest * lineOfSight.clearPart(position, position + facing * Ogre::Vector3(0, 0, farthest));
    };
    Ogre::Quaternion facing = orientation;
    const Ogre::Quaternion back = orientation * Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y);
    if (room(back) > room(facing))
        facing = back;
    const float out = room(facing);
    const float pause = out >= farthest ? farthest : std::max(out - camera->getNearClipDistance(), nearest);
    portalNear = position + facing * Ogre::Vector3(0, 0, nearest);
    portalFar = position + facing * Ogre::Vector3(0, 0, pause);
    portalOrientation = facing;
    transitionTime = 0;
    camera->setPosition(transitionStart);
    camera->setOrientation(startOrientation);
}
