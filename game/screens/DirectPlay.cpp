/*
 * Keeps the command line's level in one function-local static record: choose() fills it, chosen()
 * tests it, and firstScreen() hands it to Level and builds the play screen. A difficulty of 0
 * means nothing is chosen, so the named difficulties run from 1.
 */
#include "game/screens/DirectPlay.h"

#include "common/level/LevelFileReader.h"
#include "game/level/Level.h"
#include "game/screens/LevelCard.h"
#include "game/screens/PlayState.h"

#include <OgreLogManager.h>

namespace DirectPlay {

namespace {
struct Chosen {
    std::string path;
    LevelFile file;
    std::uint16_t difficulty = 0;
};
Chosen& chosenLevel() {
    static Chosen level;
    return level;
}
const char* const DifficultyNames[] = {"easy", "medium", "hard"};
}  // namespace

// Each name's index plus one is its difficulty: "medium" sits at index 1 and gives 2.
std::uint16_t difficultyNamed(const std::string& name) {
    for (std::uint16_t i = 0; i < 3; ++i)
        if (name == DifficultyNames[i])
            return static_cast<std::uint16_t>(i + 1);
    return 0;
}

void choose(const std::string& path, std::uint16_t difficulty) {
    // The file is read before anything is stored, so a read that throws leaves the record as it
    // was.
    chosenLevel().file = LevelFileReader::readFile(path);
    chosenLevel().path = path;
    chosenLevel().difficulty = difficulty;
}

bool chosen() {
    return chosenLevel().difficulty != 0;
}

// Needs chosen() to be true, since the difficulty less one picks the name that is logged; a level
// without a card logs an empty title.
GameState* firstScreen() {
    const Chosen& level = chosenLevel();
    Level* playing = Level::instance();
    playing->setDifficulty(level.difficulty);
    // Not part of the campaign: Restart plays the same file again, and nothing follows it.
    playing->load(level.path, level.file, false);
    auto* play = new PlayState();
    play->showLevelCard();
    const LevelCard* card = play->getLevelCard();
    Ogre::LogManager::getSingleton().logMessage(
        "Playing \"" + level.path + "\" on " + DifficultyNames[level.difficulty - 1] + ", its card named \"" +
        (card ? card->getTitle() : std::string()) + "\"");
    return play;
}

}  // namespace DirectPlay
