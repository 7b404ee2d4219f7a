#include "game/screens/ScreenHooks.h"

#include "game/screens/DirectPlay.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/PauseState.h"

// Escape pauses the level; finishing it leads to the score screen, or ends the game when the
// level was played from the command line.
namespace ScreenHooks {

GameState* makePauseScreen(PlayState*) {
    return new PauseState();
}

GameState* makeLevelScoreScreen() {
    return DirectPlay::chosen() ? nullptr : new LevelScoreState();
}

}  // namespace ScreenHooks
