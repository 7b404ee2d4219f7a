// The profile file: records looked up by level key (it is only read here, never stored).
#include "MemoryFile.h"

#include "game/core/profile/MapList.h"
#include "game/core/profile/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Profile profile(MemoryFile::shared().fill(data, size));
    for (const char* key : {"level1.klf", "level2.klf", "custom.klf", ""}) {
        ProfileRecord record;
        if (profile.lookup(key, record)) {
            MapList::bestTimeText(record.bestTime);
            MapList::medalMaterial("Medal", record.starMedal);
            MapList::timeMedalTooltip(record.timeMedal, record.bestTime, true);
            decideScoreUpdate(record, 100, earnedMedals(100, 3, 120, true));
        }
    }
    return 0;
}
