#pragma once

#include <string>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayManager;
class TextAreaOverlayElement;
}  // namespace Ogre

// The play time as HH:MM:SS at the top right. It keeps the elapsed seconds that the level score
// screen reads. Created on first use, never deleted; every play screen builds the overlay again.
class TimerDisplay {
public:
    static TimerDisplay* instance();

    void createOverlay();
    // Adds dt seconds and shows the new time.
    void update(float dt);
    void reset() { elapsed = 0; }

    // "H:MM:SS" pieces, each below 10 written with a leading "0" (hours are not wrapped).
    static std::string caption(int hours, int minutes, int seconds);

    float elapsed = 0;
    int seconds = 0;
    int minutes = 0;
    int hours = 0;

    std::string getCaption() const;

private:
    TimerDisplay() = default;

    Ogre::OverlayManager* overlayManager = nullptr;
    Ogre::OverlayContainer* timerPanel = nullptr;
    Ogre::Overlay* timerOverlay = nullptr;
    Ogre::TextAreaOverlayElement* timerText = nullptr;
};
