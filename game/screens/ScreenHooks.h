#pragma once

class GameState;
class PlayState;

// The screens the play screen hands over to. The pause and level score screens come with a later
// part of the game; until then these return null and the play screen ends the run instead (Escape
// quits, and so does finishing the level once the camera has flown into the portal).
namespace ScreenHooks {

GameState* makePauseScreen(PlayState* paused);
GameState* makeLevelScoreScreen();

}  // namespace ScreenHooks
