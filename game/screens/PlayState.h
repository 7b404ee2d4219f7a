#pragma once

#include "game/screens/GameState.h"

#include <memory>
#include <vector>

class Creature;
class FollowCamera;
class Level;
class LevelCard;
class MessageDisplay;
class Pickup;
class Player;
class SceneContext;
class SoundManager;
class Tile;
class TimerDisplay;
class Trigger;

// The screen of a level being played. Play advances in fixed steps of StepMs, whatever the frame
// rate, so a route plays the same on a slow machine as on a fast one: each frame adds its length to
// what is left to run and runs the whole steps in it (at most MaxStepsPerFrame: after a stall the
// world falls behind rather than jumps), and the frame draws the state after its last step. A step
// moves the game clock on by its length and runs, in a fixed order: player, camera, pickups,
// triggers, the portal check, tiles, creatures, shakes. Keys and mouse reach the player (and the
// wheel the camera) as they come, so they take effect at the next step. When the player enters the
// open exit portal the camera flies into the portal, in the same steps, and then the level ends.
// It is made right after the level was loaded, and owns the level's player. A level started from the
// menu or the score screen first shows its card, and the world waits until the player dismisses it;
// the level's clock starts at the player's first move.
class PlayState : public GameState {
public:
    static constexpr int StepMs = 8;
    static constexpr float Step = StepMs / 1000.0f;
    // 0.2 s of play a frame at most.
    static constexpr int MaxStepsPerFrame = 25;

    PlayState();
    ~PlayState() override;

    void enter(GameState* previous) override;
    // Shows the level's name and description until a key or click (none for a level with neither).
    void showLevelCard();
    const LevelCard* getLevelCard() const { return card.get(); }
    // The player has moved (or thrown): the level's clock runs.
    bool hasPlayerMoved() const { return playerMoved; }
    bool frameStarted(Ogre::FrameEvent evt) override;
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    // The mouse turns the player while the level runs.
    bool capturesPointer() const override { return playing; }
    // A level left for another window pauses, as Escape does: the clock stops.
    void windowUnfocused() override;

    bool isPlaying() const { return playing; }
    bool isEnding() const { return ending; }
    // The portal flight is over: the level has been finished.
    bool isLevelFinished() const { return levelFinished; }
    int getStepsRun() const { return stepsRun; }
    Player* getPlayer() const { return player; }

private:
    void step();
    // Adds the frame's length to what is left to run and says how many whole steps to run now.
    int stepsDue(float frameSeconds);
    void openPauseScreen();
    void startPortalFlight();
    // A key or click while the card shows takes it away and goes no further.
    bool dismissCard();

    SceneContext* scene;
    Level* level;
    FollowCamera* camera;
    std::vector<Tile*> tiles;
    std::vector<Creature*> creatures;
    std::vector<Pickup*> pickups;
    std::vector<Trigger*> triggers;
    Player* player;
    int textureFiltering = 3;
    int anisotropy = 8;
    bool firstStep = true;
    TimerDisplay* timerDisplay;
    MessageDisplay* messageDisplay;
    bool playing = true;
    bool ending = false;
    SoundManager* soundManager;
    bool levelFinished = false;
    int stepsRun = 0;
    long unsteppedUs = 0;  // the frames' time not yet run, in microseconds
    bool clockWasManual = false;
    std::unique_ptr<LevelCard> card;
    bool playerMoved = false;
};
