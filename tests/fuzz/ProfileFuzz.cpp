// The profile file: records looked up by level key (it is only read here, never stored), one by one
// in the file and for a whole list at once in memory, which must agree.
#include "MemoryFile.h"

#include "game/core/profile/MapList.h"
#include "game/core/profile/Profile.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = MemoryFile::shared().fill(data, size);
    const Profile profile(path);
    // Plain names, and names that are written quoted: blanks, a quote, a control character.
    const std::vector<std::string> keys = {"level1.klf",   "level2.klf",        "custom.klf",  "",
                                           "my level.klf", "a.klf 9 0 0 0.klf", "\"q\\\".klf", "tab\t.klf"};
    const Profile listed(path);
    listed.readFor(keys);
    for (const std::string& key : keys) {
        ProfileRecord record, inMemory;
        const bool found = profile.lookup(key, record);
        if (listed.lookup(key, inMemory) != found || record.bestTime != inMemory.bestTime ||
            record.starMedal != inMemory.starMedal || record.timeMedal != inMemory.timeMedal ||
            record.birdMedal != inMemory.birdMedal)
            std::abort();
        if (found) {
            MapList::bestTimeText(record.bestTime);
            MapList::medalMaterial("Medal", record.starMedal);
            MapList::timeMedalTooltip(record.timeMedal, record.bestTime, true);
            decideScoreUpdate(record, 100, earnedMedals(100, 3, 120, true));
        }
    }
    return 0;
}
