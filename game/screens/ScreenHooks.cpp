#include "game/screens/ScreenHooks.h"

#include "game/screens/LevelScoreState.h"
#include "game/screens/PauseState.h"

// Escape pauses the level; finishing it leads to the score screen.
namespace ScreenHooks {

GameState* makePauseScreen(PlayState*) {
    return new PauseState();
}

GameState* makeLevelScoreScreen() {
    return new LevelScoreState();
}

}  // namespace ScreenHooks
