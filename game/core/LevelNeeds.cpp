/*
 * Checks a level header for the values the game needs to play it, turning a missing key or a
 * non-number into a FileError. whyNotPlayable runs the same readers and catches the first error,
 * so the menu and the loader report one message.
 */
#include "game/core/LevelNeeds.h"

#include "common/FileError.h"

namespace LevelNeeds {

namespace {
const std::string* valueOf(const LevelHeader& header, const char* key, const std::string& path) {
    const std::string* value = header.find(key);
    if (!value)
        throw FileError(path, "Config data \"" + std::string(key) + "\" not found in file \"" + path + "\".");
    return value;
}
}  // namespace

float number(const LevelHeader& header, const char* key, const std::string& path) {
    float read = 0;
    if (!LevelHeader::readNumber(*valueOf(header, key, path), read))
        throw FileError(path,
                        "Config data \"" + std::string(key) + "\" in file \"" + path + "\" is not a number.");
    return read;
}

std::string word(const LevelHeader& header, const char* key, const std::string& path) {
    return LevelHeader::firstWord(*valueOf(header, key, path));
}

std::string whyNotPlayable(const LevelHeader& header, const std::string& path, int difficulty) {
    try {
        // Difficulty d uses StartingEnergy[d - 1]. For example, difficulty 2 checks
        // StartingEnergy[1] only, EveryDifficulty checks all three, and 0 checks none.
        for (int d = 1; d <= 3; ++d)
            if (difficulty == EveryDifficulty || difficulty == d)
                number(header, LevelKey::StartingEnergy[d - 1], path);
        number(header, LevelKey::MedalTime, path);
        word(header, LevelKey::Environment, path);
        word(header, LevelKey::Music, path);
    } catch (const FileError& missing) {
        // Only the first missing or unreadable value is reported, because the throw ends the
        // remaining checks.
        return missing.what();
    }
    return "";
}

}  // namespace LevelNeeds
