#include "game/core/profile/MapList.h"

#include "common/RegularFile.h"
#include "common/Utf8.h"
#include "common/level/LevelFileName.h"
#include "common/level/LevelFileReader.h"
#include "game/core/LevelNeeds.h"
#include "game/core/profile/CampaignList.h"
#include "game/core/profile/MedalTexts.h"

#include <algorithm>
#include <sys/stat.h>

namespace MapList {

const std::string CustomPicturePrefix = "UserCreated/";

namespace {
bool isControlCharacter(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// A tab, a line break or another control character in a custom level's file name would split or
// blur its line in the profile and in the log.
bool holdsControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), isControlCharacter);
}

// The name as a log line can hold it: each control character written \xHH.
std::string loggedName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        if (!isControlCharacter(c)) {
            shown += c;
            continue;
        }
        static const char digits[] = "0123456789ABCDEF";
        shown += "\\x";
        shown += digits[static_cast<unsigned char>(c) >> 4];
        shown += digits[c & 15];
    }
    return shown;
}

// Reads the profile's record of the key into the level's record; true when there is one.
bool applyRecord(const Profile& profile, const std::string& key, MapInfo& info) {
    ProfileRecord record;
    record.bestTime = info.bestTime;
    record.starMedal = info.starMedal;
    record.timeMedal = info.timeMedal;
    record.birdMedal = info.birdMedal;
    if (!profile.lookup(key, record))
        return false;
    // A record line whose numbers cannot be read still means the level was finished: it opens.
    info.bestTime = record.bestTime < 0 ? MapInfo::NoBestTime : record.bestTime;
    info.starMedal = record.starMedal;
    info.timeMedal = record.timeMedal;
    info.birdMedal = record.birdMedal;
    return true;
}

// Reads the profile for the keys; false, with a note, when it is too large to be read: the levels
// are then listed without records (a profile the game cannot read must not keep its pages shut).
bool readRecords(const Profile& profile, const std::vector<std::string>& keys,
                 std::vector<std::string>* notes) {
    profile.readFor(keys);
    if (profile.readFailure().empty())
        return true;
    if (notes)
        notes->push_back(recordsNote(profile));
    return false;
}

// Reads the listed level's header into its record, or marks it when it cannot be played (see
// MapInfo::unplayable). False when the name holds no level at all: nothing, a folder, a FIFO, a
// link that leads nowhere (the reason is then in `why`). A regular file that may not be read is a
// level, marked.
bool readListed(MapInfo& info, const std::string& name, const std::string& pictureStem, int position,
                std::string& why) {
    RegularFile::Stream level(info.path);
    if (level.isOpen()) {
        const LevelHeader header = LevelFileReader::readHeader(level);
        describeLevel(header, info, pictureStem, position);
        markUnplayable(info, LevelNeeds::whyNotPlayable(header, info.path), name, position);
        return true;
    }
    why = level.refusal();
    struct stat target;
    if (level.isTooLarge() || stat(info.path.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    markUnplayable(info, "\"" + info.path + "\" cannot be read: " + why + ".", name, position);
    return true;
}
}  // namespace

std::string recordsNote(const Profile& profile) {
    return profile.readFailure().empty()
               ? ""
               : profile.readFailure() + " The levels are listed without your records.";
}

void markUnplayable(MapInfo& info, const std::string& why, const std::string& name, int position) {
    if (why.empty())
        return;
    info.unplayable = why;
    if (info.displayName.empty())
        info.displayName = std::to_string(position + 1) + ". " + Utf8::repaired(name);
}

void describeLevel(const LevelHeader& header, MapInfo& info, const std::string& pictureStem, int position) {
    if (const std::string* name = header.find(LevelKey::Name)) {
        info.levelName = Utf8::repaired(*name);
        info.displayName = std::to_string(position + 1) + ". " + info.levelName;
    }
    info.description = Utf8::repaired(header.descriptionShown());
    if (const std::string* image = header.find(LevelKey::Image)) {
        // An empty value (what the editor saves once the designer clears it) names no picture.
        info.pictureFile = *image;
        info.material = info.pictureFile.empty() ? "EmptyMaterial" : pictureStem + std::to_string(position);
    }
    info.medalTime = header.medalTime();
}

void scanHeader(std::istream& in, MapInfo& info, const std::string& pictureStem, int position) {
    describeLevel(LevelFileReader::readHeader(in), info, pictureStem, position);
}

std::vector<MapInfo> loadCampaign(const Profile& profile, const std::string& listPath,
                                  const std::string& folder, std::vector<std::string>* notes) {
    std::vector<MapInfo> maps;
    const CampaignList campaign(listPath, folder);
    bool openNext = true;
    const bool recordsRead = readRecords(profile, campaign.entries(), notes);
    for (const std::string& entry : campaign.entries()) {
        MapInfo info;
        info.path = campaign.pathOf(entry);
        info.material = "EmptyMaterial";
        info.secondMaterial = "Default_transparent";
        std::string why;
        if (!readListed(info, entry, entry, static_cast<int>(maps.size()), why)) {
            if (notes)
                notes->push_back("Campaign level \"" + info.path + "\" is not listed: " + why);
            continue;
        }
        info.bestTime = openNext ? MapInfo::NoBestTime : MapInfo::Locked;
        openNext = false;
        if (recordsRead && applyRecord(profile, entry, info))
            openNext = true;
        if (info.bestTime == MapInfo::Locked)
            info.material = "CampaignLockedMap";
        maps.push_back(info);
    }
    return maps;
}

std::vector<MapInfo> loadCustom(const Profile& profile, const std::vector<std::string>& fileNames,
                                const std::string& folder, std::vector<std::string>* notes,
                                int firstPosition) {
    std::vector<MapInfo> maps;
    std::vector<std::string> keys;  // the record key of each listed level
    for (const std::string& fileName : fileNames) {
        if (!isLevelFileName(fileName))
            continue;
        const std::string& name = fileName;
        MapInfo info;
        info.path = folder + name;
        if (holdsControlCharacter(name)) {
            if (notes)
                notes->push_back(
                    "Custom level \"" + loggedName(folder + fileName) +
                    "\" is not listed: its name holds a tab, a line break or another control character");
            continue;
        }
        info.material = "EmptyMaterial";
        // Apart from the campaign's picture names; the separator keeps a name ending in digits
        // from reading as another level's name and position.
        std::string why;
        if (!readListed(info, name, CustomPicturePrefix + name + "#",
                        firstPosition + static_cast<int>(maps.size()), why)) {
            if (notes)
                notes->push_back("Custom level \"" + folder + fileName + "\" is not listed: \"" + info.path +
                                 "\" " + why);
            continue;
        }
        keys.push_back(name);
        maps.push_back(info);
    }
    // The profile is read once for the whole list.
    if (readRecords(profile, keys, notes))
        for (std::size_t i = 0; i < maps.size(); ++i)
            applyRecord(profile, keys[i], maps[i]);
    return maps;
}

int firstCampaignSelection(const std::vector<MapInfo>& maps, int start) {
    int index = start < 0 ? 0 : start;
    while (index < static_cast<int>(maps.size()) && maps[index].bestTime != MapInfo::Locked)
        ++index;
    return index - 2;
}

int pageSelection(const std::vector<MapInfo>& maps, int i) {
    if (maps.empty())
        return -1;
    if (i < 0)
        i = 0;
    if (i >= static_cast<int>(maps.size()))
        i = static_cast<int>(maps.size()) - 1;
    if (maps[i].bestTime == MapInfo::Locked)
        i = i - 1 < 0 ? 0 : i - 1;
    return i;
}

std::string bestTimeText(std::int32_t t) {
    if (t < 0)
        return "No best time yet";
    if (t < 60)
        return "Best Time: " + std::to_string(t) + " seconds";
    return "Best Time: " + std::to_string(t / 60) + " min " + std::to_string(t % 60) + " sec";
}

std::string medalMaterial(const std::string& base, std::int16_t grade) {
    const int shown = grade >= 3 ? 3 : (grade == 1 || grade == 2 ? grade : 0);
    return base + std::to_string(shown);
}

std::string starMedalTooltip(std::int16_t grade) {
    switch (grade) {
        case 0: return "- Level Completed Medal -\nComplete this level to earn this medal.";
        case 1:
            return "- Bronze Level Completed Medal -\nComplete this level at medium\ndifficulty to earn "
                   "this medal in silver.";
        case 2:
            return "- Silver Level Completed Medal -\nComplete this level at hard difficulty\nto earn "
                   "this medal in gold.";
        default: return "- Gold Level Completed Medal -\nYou have completed this level on hard\ndifficulty.";
    }
}

std::string timeMedalTooltip(std::int16_t grade, std::int32_t m, bool customPage) {
    struct Texts {
        const char* title;
        const char* leadIn;
        const char* shortEnding;
        const char* longEnding;
    };
    static const Texts texts[] = {
        {"- Time Medal -\n", "Complete this level in less than\n", " to earn this medal.",
         " to\nearn this medal."},
        {"- Bronze Time Medal -\n", "Complete this level in less than\n",
         " on medium difficulty\nto earn this medal in silver.",
         " on\nmedium difficulty to earn this\nmedal in silver."},
        {"- Silver Time Medal -\n", "Complete this level in less than\n",
         " on hard difficulty to\nearn this medal in gold.",
         " on\nhard difficulty to earn this\nmedal in gold."},
        {"- Gold Time Medal -\n", "You have completed this level in less\nthan ", " on hard difficulty.",
         " on\nhard difficulty."},
    };
    const Texts& t = texts[grade >= 0 && grade <= 2 ? grade : 3];
    const std::string time = MedalTexts::duration(m) + (m < 60 ? t.shortEnding : t.longEnding);
    if (!customPage)
        return t.title + (t.leadIn + time);
    // The custom-map page heads the tooltip with its own line.
    return std::string("- Time medal -\n") + (grade == 0 ? "" : t.title) + t.leadIn + time;
}

std::string birdMedalTooltip(std::int16_t grade) {
    return grade > 2 ? "- Hidden bird -\nYou have found the golden bird\nin this level!"
                     : "- Hidden bird -\nFind the golden bird in this level\nto earn this medal.";
}

}  // namespace MapList
