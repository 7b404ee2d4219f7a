#pragma once

class GameState;
class PlayState;

// The screens the play screen hands over to: the pause screen on Escape and the level score screen
// once the camera has flown into the portal. A null screen would end the run instead.
namespace ScreenHooks {

GameState* makePauseScreen(PlayState* paused);
GameState* makeLevelScoreScreen();

}  // namespace ScreenHooks
