#pragma once

class GameState;

// Until the main menu exists the game starts straight into play: the first level of the campaign
// list on the easy difficulty. A missing or empty campaign list is thrown as a text message.
GameState* startFirstLevel();
