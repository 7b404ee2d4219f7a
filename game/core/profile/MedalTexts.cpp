/*
 * Writes the medal texts of the menus and the score screen. duration is the shared piece:
 * cardTarget, meanings and scoreLabels each write a medal time through it, and count gives every
 * number its singular or plural noun.
 */
#include "game/core/profile/MedalTexts.h"

namespace MedalTexts {

namespace {
// Any grade other than 1 or 2 names gold.
const char* gradeName(std::int16_t grade) {
    switch (grade) {
        case 1: return "bronze";
        case 2: return "silver";
        default: return "gold";
    }
}

// Any difficulty other than 1 or 2 names Hard.
const char* difficultyName(int difficulty) {
    switch (difficulty) {
        case 1: return "Easy";
        case 2: return "Medium";
        default: return "Hard";
    }
}

// "1 second", "0 seconds", "3 hours": the unit is given in the singular.
std::string count(long number, const std::string& unit) {
    return std::to_string(number) + " " + unit + (number == 1 ? "" : "s");
}
}  // namespace

// 90 gives "1 minute and 30 seconds"; 120 gives "2 minutes", its zero seconds left out.
std::string duration(std::int32_t seconds) {
    if (seconds < 60)
        return count(seconds, "second");
    if (seconds % 60 == 0)
        return count(seconds / 60, "minute");
    return count(seconds / 60, "minute") + " and " + count(seconds % 60, "second");
}

std::string finishTime(int hours, int minutes, int seconds) {
    return count(hours, "hour") + ", " + count(minutes, "minute") + " and " + count(seconds, "second") + ".";
}

std::string cardTarget(std::int32_t medalTime) {
    // A medal time of zero or less means the level has none.
    if (medalTime <= 0)
        return "";
    return "Time medal: finish in under " + duration(medalTime) + ".";
}

std::string meanings(std::int32_t medalTime) {
    const std::string time = medalTime > 0 ? "finish in under " + duration(medalTime) : "none on this level";
    return "Left medal: finish on Easy, Medium, Hard\nMiddle medal: " + time +
           "\nRight medal: find the golden bird";
}

std::array<std::string, 3> scoreLabels(const MedalGrades& earned, int difficulty, std::int32_t medalTime) {
    std::array<std::string, 3> labels;
    labels[0] = std::string("Difficulty\n") + difficultyName(difficulty) + ": " + gradeName(earned.starMedal);
    // Without a medal time, the earned time grade is not shown.
    if (medalTime <= 0)
        labels[1] = "Time\nnone on this level";
    else
        labels[1] = "Time\nunder " + duration(medalTime) + "\n" +
                    (earned.timeMedal > 0 ? gradeName(earned.timeMedal) : "missed");
    // Any positive bird grade reads as gold.
    labels[2] = std::string("Golden bird\n") + (earned.birdMedal > 0 ? "found: gold" : "not found");
    return labels;
}

}  // namespace MedalTexts
