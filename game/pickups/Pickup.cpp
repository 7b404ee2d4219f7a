/*
 * Holds the pickups' shared helpers and the three collectables. Each update sinks a pickup while
 * it is falling, which Player sets once it is collected, and hides it below a floor height. Saving
 * and restoring go through saveCommon and restoreCommon, after which each class decides visibility
 * from collected and falling. The energy power-up also runs an idle particle emitter and a
 * non-looping "fall" clip; the golden bird shows a message the first time the camera sees it near.
 */
#include "game/pickups/Pickup.h"

#include "game/camera/FollowCamera.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"

#include <Ogre.h>

#include <cstdlib>

bool Pickup::update(Ogre::FrameEvent) {
    return true;
}

bool Pickup::frameEnded(Ogre::FrameEvent) {
    return true;
}

bool Pickup::isOnTile(Tile& tile) {
    const Ogre::Vector3& p = node->getPosition();
    const float tx = tile.getX(), tz = tile.getZ();
    // Inclusive: a pickup exactly 8 units from the tile's centre on both axes counts as on it.
    return tx - 8 <= p.x && p.x <= tx + 8 && tz - 8 <= p.z && p.z <= tz + 8;
}

void Pickup::saveCommon() {
    keep();
    // The height lives in the node, not in the kept state, so it is stored beside it.
    savedY = getY();
}

void Pickup::restoreCommon() {
    restoreKept();
    setY(savedY);
}

void Pickup::sink(float dt, float floor, bool onlyVisible) {
    if (falling && (!onlyVisible || entity->isVisible()))
        setY(getY() - 25 * dt);
    // Checked whether or not it is falling, so a pickup restored below the floor is hidden on its
    // next update.
    if (getY() < floor)
        entity->setVisible(false);
}

void Pickup::randomQuarterYaw() {
    // k is 0 to 3, a turn of 0, 1.57, 3.14 or 4.71 radians.
    const int k = std::rand() % 4;
    node->yaw(Ogre::Radian(k * 1.57f), Ogre::Node::TS_LOCAL);
}

// ---- EnergyPowerUp

EnergyPowerUp::EnergyPowerUp(int) {
    meshName = "energy_powerup.mesh";
}

void EnergyPowerUp::setup() {
    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    idleParticles.create(scene, SceneNames::next(SceneNames::Kind::EnergyGlow), "powerUpEngergy");
    idleParticles.attachTo(node);
    idleParticles.emitter()->setEnabled(true);
    animation = entity->getAnimationState("fall");
    animation->setLoop(false);
    animation->setEnabled(true);
    randomQuarterYaw();
}

bool EnergyPowerUp::update(Ogre::FrameEvent evt) {
    // The clip advances only while the power-up is visibly falling, so it stops once hidden.
    if (falling && entity->isVisible())
        animation->addTime(evt.timeSinceLastFrame);
    sink(evt.timeSinceLastFrame, -200, true);
    return true;
}

void EnergyPowerUp::collect() {
    if (collected)
        return;
    idleParticles.emitter()->setEnabled(false);
    collected = true;
}

void EnergyPowerUp::saveState() {
    saveCommon();
    savedAnimationTime = animation->getTimePosition();
}

void EnergyPowerUp::restoreState() {
    restoreCommon();
    // An uncollected power-up gets its emitter and entity back, as collect and the player may have
    // switched them off after the save.
    if (!collected) {
        idleParticles.emitter()->setEnabled(true);
        entity->setVisible(true);
    } else {
        // A collected one shows only while not falling; its emitter stays off.
        entity->setVisible(!falling);
    }
    // The clip's time goes back with the height, so the fall stays in step.
    animation->setTimePosition(savedAnimationTime);
}

// ---- CornPickup

CornPickup::CornPickup() {
    meshName = "corn.mesh";
}

void CornPickup::setup() {
    randomQuarterYaw();
}

bool CornPickup::update(Ogre::FrameEvent evt) {
    // With onlyVisible false the corn sinks even while hidden; it is hidden below -100.
    sink(evt.timeSinceLastFrame, -100, false);
    return true;
}

void CornPickup::restoreState() {
    restoreCommon();
    // A corn knocked off while falling comes back in sight; one the player had taken stays hidden.
    entity->setVisible(!collected || falling);
}

// ---- GoldBird

GoldBird::GoldBird() {
    meshName = "gold_bird.mesh";
}

bool GoldBird::update(Ogre::FrameEvent evt) {
    sink(evt.timeSinceLastFrame, -200, true);
    // `seen` lets the message play once per bird; collect sets it too.
    if (!seen && !collected && isInView()) {
        seen = true;
        MessageDisplay::instance()->showFor(SeenText, MessageSeconds);
    }
    return true;
}

bool GoldBird::isInView() const {
    const FollowCamera* camera = Level::instance()->getCamera();
    // No camera, portal mode or a hidden bird means not in view, before any geometry is tested.
    if (!camera || !camera->getCamera() || camera->isInPortalMode() || !entity->isVisible())
        return false;
    const Ogre::Vector3 eye = camera->eyePosition();
    const Ogre::Vector3 bird = entity->getWorldBoundingBox(true).getCenter();
    // The distance is tested first, so the frustum test and the line-of-sight check run only for a
    // near bird; the bird's point is its world bounding box centre.
    return eye.distance(bird) <= SeenWithin && camera->getCamera()->isVisible(bird) &&
           camera->getLineOfSight().isClear(eye, bird);
}

void GoldBird::restoreState() {
    restoreCommon();
    // A collected bird stays hidden once it has started falling; otherwise it shows.
    entity->setVisible(!collected || !falling);
}
