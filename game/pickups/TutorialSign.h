#pragma once

#include "game/pickups/Pickup.h"

class SoundManager;

// A sign that shows its text while the player is within its radius, bobbing gently in place: the
// text goes as the player leaves the reach. It is never collected; the activation sound plays once
// per approach.
class TutorialSign : public Pickup {
public:
    TutorialSign(std::string text, int radius);

    bool update(Ogre::FrameEvent evt) override;
    void setup() override;
    bool isTutorial() override { return true; }

    const std::string& getText() const { return text; }
    bool isArmed() const { return armed; }

private:
    int radius;
    float bobPhase = 0;
    float baseHeight = 4.0f;
    float homeX = 0;
    float homeZ = 0;
    std::string text;
    SoundManager* sounds;
    bool armed = true;
};
