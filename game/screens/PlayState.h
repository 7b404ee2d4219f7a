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

// The screen of a level being played. Every frame it advances the world in steps of at most 0.1 s,
// in a fixed order: player, camera, pickups, triggers, the portal check, tiles, creatures, shakes.
// It hands keys and mouse to the player (and the wheel to the camera), and when the player enters
// the open exit portal it flies the camera into the portal and then ends the level.
// It is made right after the level was loaded, and owns the level's player. A level started from the
// menu or the score screen first shows its card, and the world waits until the player dismisses it;
// the level's clock starts at the player's first move.
class PlayState : public GameState {
public:
    static constexpr float MaxStep = 0.1f;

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
    void step(float dt);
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
    std::unique_ptr<LevelCard> card;
    bool playerMoved = false;
};
