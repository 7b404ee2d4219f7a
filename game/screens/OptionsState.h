#pragma once

#include "game/screens/GameState.h"
#include "game/screens/ScreenOverlays.h"

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayElement;
}  // namespace Ogre
class GuiSystem;
class Level;

// The options screen, opened from the main menu or the pause screen: three on/off boxes (shadows,
// music, sound) that take effect at once, and a back button. It returns to the screen it came from,
// which deletes it. The cursor belongs to that screen.
class OptionsState : public GameState {
public:
    static constexpr int FrameWidth = 800;
    static constexpr int FrameHeight = 600;

    OptionsState();
    ~OptionsState() override;

    void enter(GameState* previous) override;
    // Escape returns to the screen this one came from; the pause screen handles its keys the same way.
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    GameState* getReturnScreen() const { return returnScreen; }
    bool isBoxOn(int box) const;

private:
    GameState* returnScreen = nullptr;
    Level* level;
    GuiSystem* gui;
    Ogre::Overlay* backOverlay = nullptr;
    Ogre::OverlayElement* onBoxes[3] = {nullptr, nullptr, nullptr};
    ScreenOverlays::Lettering lettering{"Options"};
};
