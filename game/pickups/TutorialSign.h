#pragma once

#include "game/pickups/Pickup.h"

class SoundManager;

// A sign that shows its text while the player is within its radius (and a while after), bobbing
// gently in place. It is never collected; the activation sound plays once per approach.
class TutorialSign : public Pickup {
public:
    // Seconds the text stays after the player leaves the sign's reach: about fifteen words take
    // longer to read than a run past the sign lasts.
    static constexpr float TextLingers = 4.0f;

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
