/*
 * Finds a creature kind's per-difficulty settings file and reads numbers out of it by word
 * position. Parsing uses the classic locale, so a decimal point works whatever the global locale
 * is. Every failure becomes a FileError that carries the path.
 */
#include "game/creatures/CreatureConfig.h"

#include "common/GamePaths.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace CreatureConfig {

std::string pathFor(const std::string& folder, const std::string& prefix, int difficulty) {
    static const char* suffixes[3] = {"_easy.txt", "_normal.txt", "_hard.txt"};
    // Difficulty 3 gives index 2, "_hard.txt"; 0 or any other value out of range falls back to
    // index 1.
    const int index = difficulty >= 1 && difficulty <= 3 ? difficulty - 1 : 1;
    return GamePaths::data("config/Creatures/") + folder + "/" + prefix + suffixes[index];
}

std::vector<float> readByPosition(const std::string& path, const std::vector<int>& positions) {
    std::string bytes;
    if (!RegularFile::readWhole(path, bytes))
        throw FileError(path, "Config file \"" + path + "\" could not be opened.");
    std::istringstream file(bytes);
    file.imbue(std::locale::classic());
    TextLines::skipBom(file);
    std::vector<float> values;
    int position = 0;
    std::string word;
    for (int wanted : positions) {
        // Positions must come in ascending order. A position that is not past the current one
        // reads no new word and parses the word already held again.
        while (position < wanted) {
            if (!(file >> word))
                throw FileError(path, "Config file \"" + path + "\" ends before value " +
                                          std::to_string(values.size() + 1) + ".");
            ++position;
        }
        std::istringstream number(word);
        number.imbue(std::locale::classic());
        float value = 0;
        // The eof test refuses a word with trailing text, so "32abc" fails even though 32 was
        // read.
        if (!(number >> value) || !number.eof())
            throw FileError(path, "Config file \"" + path + "\": \"" + word + "\" at word " +
                                      std::to_string(position) + " is not a number.");
        values.push_back(value);
    }
    return values;
}

void requirePositive(const std::string& path, const char* what, float value) {
    // Written as !(value > 0) so that NaN, for which every comparison is false, is refused too.
    if (!(value > 0) || !std::isfinite(value))
        throw FileError(
            path, "Config file \"" + path + "\": the " + std::string(what) + " must be a positive number.");
}

}  // namespace CreatureConfig
