/*
 * Turns a floor cell over by rotating its scene node directly. trigger records the current face as
 * from and a half turn about a horizontal axis as to. update slerps between them at the configured
 * speed, swapping the side at the midpoint. The random yaw chosen in setup is kept both as
 * yawIndex and as rest, so every turn starts exactly on a face. Save and restore keep the turn
 * state together with the node's orientation and the clip's time.
 */
#include "game/tiles/FlipPlatformTile.h"

#include "common/Headings.h"
#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "game/sound/SoundManager.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <cstdlib>

namespace {
const char* FlipSound = "Tiles/tile_basic_flipp.wav";

// Horizontal axes by index: 0 +X, 1 -Z, 2 -X, 3 +Z.
const Ogre::Vector3& axis(int index) {
    static const Ogre::Vector3 axes[4] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z,
                                          Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Z};
    // The double modulo keeps negative indices in range: index -1 gives ((-1 % 4) + 4) % 4 = 3,
    // which is +Z.
    return axes[((index % 4) + 4) % 4];
}

Ogre::Quaternion halfTurn(const Ogre::Vector3& about, bool negative) {
    return Ogre::Quaternion(Ogre::Degree(negative ? -180.0f : 180.0f), about);
}
}  // namespace

FlipPlatformTile::FlipPlatformTile(int startSide)
    : flipAnimation(nullptr), timeOfAnimation(0), speed(0), yawIndex(0), savedAnimationTime(0) {
    side = startSide ? 1 : 0;
    meshName = "platform_flip.mesh";
    ConfigReader config(GamePaths::data("config/platformconfig.txt"));
    timeOfAnimation = config.getFloat("TimeofAnimation");
    speed = config.getFloat("speedofAnimation");
    SoundManager::instance()->loadSound(FlipSound, false);
}

void FlipPlatformTile::setup() {
    flipAnimation = entity->getAnimationState("platform_flipping");
    flipAnimation->setLoop(false);
    flipAnimation->setEnabled(true);
    yawIndex = std::rand() % 4;
    node->setOrientation(Ogre::Quaternion(Ogre::Radian(yawIndex * 1.57f), Ogre::Vector3::UNIT_Y));
    // rest is the yawed orientation before any flip; trigger rebuilds either face from it.
    rest = node->getOrientation();
    if (side == 1)
        node->setOrientation(node->getOrientation() * halfTurn(Ogre::Vector3::UNIT_X, false));
    // Saving here gives restoreState the starting face and clip time until the next save.
    saveState();
    entity->setMaterialName("platform_flip_material" + std::to_string(std::rand() % 9));
}

bool FlipPlatformTile::update(Ogre::FrameEvent evt) {
    if (!animating)
        return true;
    // progress runs from 0 to 1. With speed 2 and 16 ms frames it gains 0.032 a frame, so a turn
    // takes about 31 frames, and side changes on the frame that crosses 0.5.
    progress += evt.timeSinceLastFrame * speed;
    if (progress >= 0.5f && !halfway) {
        side = 1 - side;
        halfway = true;
    }
    if (progress >= 1.0f) {
        // Clamping to exactly 1 makes the last slerp land on to.
        progress = 1.0f;
        animating = false;
        ready = true;
    }
    node->setOrientation(Ogre::Quaternion::Slerp(progress, from, to, false));
    return true;
}

bool FlipPlatformTile::trigger(int direction) {
    if (!ready)
        return false;
    if (!flipAnimation->hasEnded() && flipAnimation->getTimePosition() != 0.0f)
        return false;
    animating = true;
    ready = false;
    halfway = false;
    progress = 0;
    // Start exactly on the current face, whatever a restore or an earlier turn left behind.
    if (side == 1)
        node->setOrientation(rest * halfTurn(axis(yawIndex), yawIndex % 2 != 0));
    else
        node->setOrientation(rest);
    from = node->getOrientation();
    int d = direction;
    // GridHeading values map to 0..3; any other value is used as given.
    switch (direction) {
        case GridHeading::PlusX: d = 1; break;
        case GridHeading::MinusX: d = 3; break;
        case GridHeading::PlusZ: d = 0; break;
        case GridHeading::MinusZ: d = 2; break;
        default: break;
    }
    // The axis across the travel direction, in the platform's own yawed frame.
    int r = (((d - yawIndex + 4) % 4) + 4) % 4;
    // The half turn is negative only when side is 1 and the heading is odd.
    to = from * halfTurn(axis(r), side == 1 && (d % 2 != 0));
    playSoundHere(FlipSound);
    return true;
}

void FlipPlatformTile::saveState() {
    keep();
    savedOrientation = node->getOrientation();
    savedAnimationTime = flipAnimation->getTimePosition();
}

void FlipPlatformTile::restoreState() {
    restoreKept();
    node->setOrientation(savedOrientation);
    flipAnimation->setTimePosition(savedAnimationTime);
}
