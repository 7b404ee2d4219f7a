/*
 * Watches the player's distance each frame: inside the radius the sign writes its text to the
 * message line and plays its sound once, re-arming when the player leaves. Separately it bobs
 * around its base height.
 */
#include "game/pickups/TutorialSign.h"

#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/sound/SoundManager.h"

#include <OgreVector.h>

#include <cmath>

TutorialSign::TutorialSign(std::string signText, int signRadius)
    : radius(signRadius), text(std::move(signText)), sounds(SoundManager::instance()) {
    meshName = "tutorial.mesh";
    sounds->loadSound("objects/tutorial_activate.wav", false);
}

void TutorialSign::setup() {
    randomQuarterYaw();
    // The home is taken after the turn; bobbing later changes only Y, so the reach stays measured
    // from here.
    homeX = getX();
    homeZ = getZ();
}

bool TutorialSign::update(Ogre::FrameEvent evt) {
    const float dt = evt.timeSinceLastFrame;
    if (Player* player = Level::instance()->getPlayer()) {
        const float d =
            Ogre::Vector3(player->getX(), 0, player->getZ()).distance(Ogre::Vector3(homeX, 0, homeZ));
        if (d < radius) {
            MessageDisplay::instance()->setText(text);
            if (armed) {
                sounds->playSoundAt("objects/tutorial_activate.wav", 1.0f, getX(), getY(), getZ());
                armed = false;
            }
        } else {
            armed = true;
        }
    }
    bobPhase += 0.5f * dt;
    // The height runs from 0 to 8 (4 ± 4); the phase grows 0.5 per second, about 12.6 s a bob.
    setY(std::sin(bobPhase) * 4.0f + baseHeight);
    if (bobPhase > 2 * static_cast<float>(M_PI))
        bobPhase = 0;
    return true;
}
