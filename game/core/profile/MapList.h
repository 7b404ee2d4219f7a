#pragma once

#include "common/GamePaths.h"
#include "common/level/LevelFile.h"
#include "game/core/profile/Profile.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// One level as the campaign and custom-map pages list it.
struct MapInfo {
    std::string material;        // picture material: the level's own, "EmptyMaterial" or "CampaignLockedMap"
    std::string secondMaterial;  // "Default_transparent" for campaign levels, empty for custom ones
    std::string description;     // the header's description lines, each ended by "\n"
    std::string displayName;     // "<position + 1>. <level name>"; empty without a level name
    std::string levelName;       // the level name alone
    std::string path;            // the level file, as Level::load takes it
    static constexpr std::int32_t Locked = -1;
    static constexpr std::int32_t NoBestTime = -2;
    std::int32_t medalTime = 0;
    std::int32_t bestTime = NoBestTime;  // whole seconds (0 is a time), Locked or NoBestTime
    std::int16_t starMedal = 0;
    std::int16_t timeMedal = 0;
    std::int16_t birdMedal = 0;
    // The picture file the header names (empty when none): the menu makes the picture material
    // from it.
    std::string pictureFile;
    // Why the level cannot be played (a file that may not be read, or whose header lacks what play
    // needs: LevelNeeds), empty when it can be. Such a level is listed all the same, marked: its
    // page shows the reason and Play stays there.
    std::string unplayable;
};

// Building the two level lists from the files. Nothing here needs Ogre; the menu makes the picture
// materials the records name.
namespace MapList {

// Custom levels' picture materials are named "UserCreated/<file name>#<position>".
extern const std::string CustomPicturePrefix;

// A level's header into its record: level name, description lines (those that hold something),
// picture (material stem + position; "EmptyMaterial" for an empty picture name) and medal time.
void describeLevel(const LevelHeader& header, MapInfo& info, const std::string& pictureStem, int position);
// The same from an opened level file, whose header alone is read.
void scanHeader(std::istream& in, MapInfo& info, const std::string& pictureStem, int position);

// What the lists say when the profile gave no records (Profile::readFailure), else nothing.
std::string recordsNote(const Profile& profile);

// Marks a listed level as one that cannot be played, for the reason given (nothing when it is
// empty), with the file's name for a title when its header gave none.
void markUnplayable(MapInfo& info, const std::string& why, const std::string& fileName, int position);

// The campaign levels listed by the list file that exist in the folder, with their records; a level
// is open when it is the first, when it has a record, or when the level before it has one. Only
// regular files within RegularFile::MaxBytes are levels, those that cannot be played marked; each
// entry left out is told in `notes` when given. A list too large to be read throws RegularFile's
// message; a profile too large to be read gives no records, with a note.
std::vector<MapInfo> loadCampaign(const Profile& profile,
                                  const std::string& listPath = GamePaths::campaignList(),
                                  const std::string& folder = GamePaths::campaignFolder(),
                                  std::vector<std::string>* notes = nullptr);

// The custom levels among the file names of a folder, in the given order (none is locked). A name
// that holds a control character (a tab, a line break) is left out. Only regular files are levels:
// a FIFO, a folder or a link that leads nowhere is left out, without waiting; a file that may not
// be read or whose header cannot be played is listed, marked (MapInfo::unplayable). What is left
// out, and a profile too large to give records, is told in `notes` when given. Positions (in the display name and the picture's material) count on from
// firstPosition, so the lists of several folders can follow one another.
std::vector<MapInfo> loadCustom(const Profile& profile, const std::vector<std::string>& fileNames,
                                const std::string& folder = GamePaths::installCustomFolder(),
                                std::vector<std::string>* notes = nullptr, int firstPosition = 0);

// Where the campaign page starts on the first visit of a run: two before the first locked level
// (or before the end), counted from the given index; the page raises a negative index to 0.
int firstCampaignSelection(const std::vector<MapInfo>& maps, int start);

// The level the page shows for index i: i kept in the list, then one step back off a locked level.
// -1 for an empty list.
int pageSelection(const std::vector<MapInfo>& maps, int i);

// Texts of the pages. A negative time is no best time.
std::string bestTimeText(std::int32_t seconds);
std::string medalMaterial(const std::string& base, std::int16_t grade);
// The three medals' materials before their grade: star, time, bird.
inline const char* const MedalBases[3] = {"CampaignStarMedal", "CampaignTimeMedal", "CampaignBirdMedal"};
std::string starMedalTooltip(std::int16_t grade);
std::string timeMedalTooltip(std::int16_t grade, std::int32_t medalTime, bool customPage);
std::string birdMedalTooltip(std::int16_t grade);

}  // namespace MapList
