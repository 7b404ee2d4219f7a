#include "game/screens/ScreenHooks.h"

// Stand-ins until the pause and level score screens exist; see ScreenHooks.h.
namespace ScreenHooks {

GameState* makePauseScreen(PlayState*) {
    return nullptr;
}

GameState* makeLevelScoreScreen() {
    return nullptr;
}

}  // namespace ScreenHooks
