#pragma once

#include "game/screens/GameState.h"
#include "game/screens/ScreenOverlays.h"

#include <array>
#include <string>

namespace Ogre {
class OverlayElement;
class TextAreaOverlayElement;
}  // namespace Ogre
class GuiSystem;
class Level;
class SoundManager;
class TimerDisplay;

// The screen after a finished level: it unloads the level, shows the time, works out the medals,
// updates the profile when the result beats the stored record and shows the medals that improved.
// From here the player goes on to the next campaign level or back to the main menu. A record the
// profile's lock kept back (another copy of the game was writing the profile) waits in memory and
// is written at the next chance: this screen's buttons, the next menu, Exit, the window's close
// and a last, longer try when the program ends (writeWaitingRecords).
class LevelScoreState : public GameState {
public:
    static constexpr int FrameWidth = 800;
    static constexpr int FrameHeight = 600;
    // Below the time when another copy held the profile's lock for the whole wait.
    static constexpr const char* BusyProfileText =
        "\nThe profile is busy: another copy of the game is writing it. Your record is kept and "
        "written as soon as it can be.";
    // Below the time when the record would make the profile larger than the game reads.
    static constexpr const char* FullProfileText =
        "\nThe profile is full: with your record it would be larger than the game can read (64 MiB). "
        "Your record is kept while the game runs.";

    // Writes the records that are waiting, if any, waiting up to waitMilliseconds for the
    // profile's lock. Returns why they cannot be written yet (also logged), or nothing.
    static std::string writeWaitingRecords(int waitMilliseconds);

    LevelScoreState();
    ~LevelScoreState() override;

    void enter(GameState* previous) override;
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    const std::string& getResultText() const { return resultText; }
    // The material each medal picture shows; empty when the medal did not improve.
    const std::string& getMedalMaterial(int medal) const { return medalMaterials[medal]; }
    // The label under each medal's place.
    const std::string& getMedalLabel(int medal) const { return medalLabels[medal]; }

private:
    void continueCampaign();
    void backToMenu();

    Level* level;
    GuiSystem* gui;
    TimerDisplay* timer;
    SoundManager* sound;
    std::string resultText;
    std::string medalMaterials[3];
    std::array<std::string, 3> medalLabels;
    ScreenOverlays::Lettering lettering{"LevelScore"};
};
