#pragma once

class GameState;

// Until the main menu exists the game starts straight into play: the first campaign level on the
// easy difficulty.
GameState* startFirstLevel();
