#include "game/screens/FirstLevel.h"

#include "game/level/Level.h"
#include "game/screens/PlayState.h"

GameState* startFirstLevel() {
    Level* level = Level::instance();
    level->setDifficulty(1);
    level->load("../data/levels/Campaign/level1.klf", true);
    return new PlayState();
}
