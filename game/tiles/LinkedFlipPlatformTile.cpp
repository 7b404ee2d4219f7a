/*
 * Drives a platform through its mesh's "linked_flip" clip instead of rotating the node. trigger
 * only marks it animating. update then moves the clip forwards or backwards by frame time times
 * speed, changes side when the clip crosses its midpoint, and stops at either end. playBackward
 * alternates, so each trigger reverses the previous turn. Save and restore keep the flags and the
 * clip's time.
 */
#include "game/tiles/LinkedFlipPlatformTile.h"

#include "common/GamePaths.h"
#include "common/RegularFile.h"
#include "game/sound/SoundManager.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>

#include <locale>
#include <sstream>

namespace {
const char* LinkedSound = "Tiles/tile_linked_flipp.wav";
// Used when the platform file cannot be read: one animation second per second.
const float DefaultSpeed = 1.0f;
}  // namespace

LinkedFlipPlatformTile::LinkedFlipPlatformTile(int startSide)
    : flipAnimation(nullptr), firstValue(0), speed(DefaultSpeed), savedAnimationTime(0) {
    side = startSide != 0 ? 1 : 0;
    meshName = "linked_plattform.mesh";
    // The platform file's second and third values, read by position: "key: value" lines.
    std::string bytes;
    // The parse skips three words, reads a number, skips one more and reads another: "A: 1 B: 2 C:
    // 3" gives firstValue 2 and speed 3. If the file or any extraction fails, both defaults stay.
    if (RegularFile::readWhole(GamePaths::data("config/platformconfig.txt"), bytes)) {
        std::istringstream in(bytes);
        // The classic locale keeps '.' as the decimal point whatever the global locale is.
        in.imbue(std::locale::classic());
        std::string word;
        float first = 0, second = 0;
        if (in >> word >> word >> word >> first >> word >> second) {
            firstValue = first;
            speed = second;
        }
    }
    playBackward = side != 0;
    SoundManager::instance()->loadSound(LinkedSound, false);
}

void LinkedFlipPlatformTile::setup() {
    flipAnimation = entity->getAnimationState("linked_flip");
    flipAnimation->setLoop(false);
    flipAnimation->setEnabled(true);
    // A platform that starts on side 1 starts at the clip's end, so its first turn plays backwards
    // to side 0.
    if (side == 1)
        flipAnimation->setTimePosition(flipAnimation->getLength());
    playBackward = side != 0;
    saveState();
    randomQuarterYaw(node);
}

bool LinkedFlipPlatformTile::update(Ogre::FrameEvent evt) {
    if (!animating)
        return true;
    ready = false;
    const float half = flipAnimation->getLength() * 0.5f;
    if (!playBackward) {
        flipAnimation->addTime(evt.timeSinceLastFrame * speed);
        if (flipAnimation->getTimePosition() > half && side == 0)
            side = 1;
    } else {
        flipAnimation->addTime(-evt.timeSinceLastFrame * speed);
        if (flipAnimation->getTimePosition() < half && side == 1)
            side = 0;
    }
    // A forward turn ends once hasEnded is true; a backward turn ends only when the time is
    // exactly 0.
    if (!playBackward && flipAnimation->hasEnded()) {
        playBackward = true;
        animating = false;
        ready = true;
    } else if (playBackward && flipAnimation->getTimePosition() == 0.0f) {
        playBackward = false;
        animating = false;
        ready = true;
    }
    return true;
}

bool LinkedFlipPlatformTile::trigger(int) {
    if (!ready)
        return false;
    // A clip stopped partway, neither at its end nor at 0, refuses the trigger.
    if (!flipAnimation->hasEnded() && flipAnimation->getTimePosition() != 0.0f)
        return false;
    animating = true;
    playSoundHere(LinkedSound);
    return true;
}

void LinkedFlipPlatformTile::saveState() {
    keep();
    savedAnimationTime = flipAnimation->getTimePosition();
}

void LinkedFlipPlatformTile::restoreState() {
    restoreKept();
    flipAnimation->setTimePosition(savedAnimationTime);
}
