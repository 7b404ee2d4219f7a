#pragma once

#include "game/core/profile/Profile.h"

#include <array>
#include <cstdint>
#include <string>

// What the three medals mean, written where a player meets them: the level's card, the campaign
// page and the score screen. Counts are written with their noun in the singular or plural as the
// number asks ("1 minute", "2 seconds").
namespace MedalTexts {

// Whole seconds as the menus write a time: "45 seconds", "1 minute and 30 seconds", "3 minutes".
std::string duration(std::int32_t seconds);
// The time a level took, on the score screen: "0 hours, 1 minute and 1 second."
std::string finishTime(int hours, int minutes, int seconds);

// The card's line on the time medal; empty for a level without a medal time.
std::string cardTarget(std::int32_t medalTime);
// What each of the three medals of a level asks for, one line a medal in their order on the page.
std::string meanings(std::int32_t medalTime);
// The labels under the score screen's three medals (difficulty, time, golden bird): which medal it
// is and what this finish earned of it.
std::array<std::string, 3> scoreLabels(const MedalGrades& earned, int difficulty, std::int32_t medalTime);

}  // namespace MedalTexts
