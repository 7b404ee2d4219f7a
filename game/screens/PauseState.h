#pragma once

#include "game/screens/GameState.h"
#include "game/screens/ScreenOverlays.h"

namespace Ogre {
class Overlay;
class OverlayElement;
}  // namespace Ogre
class GuiSystem;
class Level;

// The screen Escape opens over a running level: a small panel of four buttons (resume, restart,
// options, main menu) under the cursor. It keeps the paused play screen alive and returns to it on
// resume or Escape; restart and main menu end that play screen and unload the level.
class PauseState : public GameState {
public:
    static constexpr int PanelWidth = 186;
    static constexpr int PanelHeight = 210;
    enum Button { None = -1, Resume, Restart, Options, MainMenu };

    PauseState();
    ~PauseState() override;

    void enter(GameState* previous) override;
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    // The button under a point given relative to the panel's top-left corner.
    static Button buttonAt(float mx, float my);
    GameState* getPausedScreen() const { return pausedScreen; }
    bool isHighlightShown() const;

private:
    Button buttonUnderCursor() const;

    GameState* pausedScreen = nullptr;
    Level* level;
    GuiSystem* gui;
    Ogre::Overlay* pauseOverlay = nullptr;
    Ogre::OverlayElement* highlightPanel = nullptr;
    Ogre::Overlay* highlightOverlay = nullptr;
    bool overlaysGone = false;
    bool hoverActive = false;
    ScreenOverlays::Lettering lettering{"Pause"};
};
