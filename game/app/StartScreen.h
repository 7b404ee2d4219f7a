#pragma once

#include "game/screens/GameState.h"

namespace Ogre {
class Overlay;
}

// The first screen while the game has no main menu: the game's title over the scene; Escape quits.
class StartScreen : public GameState {
public:
    StartScreen() = default;
    ~StartScreen() override;

    void enter(GameState* previous) override;
    bool keyPressed(const OIS::KeyEvent& evt) override;

private:
    Ogre::Overlay* overlay = nullptr;
};
