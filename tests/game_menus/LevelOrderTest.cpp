// The order of the Custom Maps page: by name as a reader looks a level up, the same whatever the
// file system's order or the machine's locale.
#include "game/core/profile/LevelOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace {

MapInfo level(const std::string& path, const std::string& name) {
    MapInfo info;
    info.path = path;
    info.levelName = name;
    // As the header scan numbers a named level: by the place it was listed in.
    if (!name.empty())
        info.displayName = "9. " + name;
    return info;
}

std::vector<std::string> namesOf(const std::vector<MapInfo>& maps) {
    std::vector<std::string> names;
    for (const MapInfo& map : maps)
        names.push_back(map.displayName.empty() ? map.path : map.displayName);
    return names;
}

TEST(LevelOrder, NamesCompareByTheirNumbersAndLettersWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"lvl2", "lvl10", -1},
        {"lvl10", "lvl9", 1},
        {"Lvl3", "lvl2", 1},
        {"apple", "Banana", -1},
        {"ISLAND", "island", 0},
        {"lvl007", "lvl7", 0},         // leading zeros add nothing
        {"lvl00508", "lvl00509", -1},  // ...and numbers of equal length still count
        {"lvl00508", "lvl99", 1},
        {"a1b2", "a1b10", -1},
        {"level", "level 2", -1},  // a name that ends first comes first
        {"", "a", -1},
        {"2 rooms", "rooms", -1},                       // a digit comes before a letter, as in ASCII
        {"n123456789012345678901234567890", "n99", 1},  // past any integer type
        {"\xC3\xA9t\xC3\xA9", "zoo", 1},                // UTF-8 after ASCII, by its bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " : " + c.b);
        const int forward = LevelOrder::compareNatural(c.a, c.b);
        const int backward = LevelOrder::compareNatural(c.b, c.a);
        EXPECT_EQ((forward > 0) - (forward < 0), c.order);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.order);
    }
}

// A thousand levels in the order a file system happened to give them come out in the order of their
// numbers; the display numbers follow the new places.
TEST(LevelOrder, AThousandLevelsComeOutInTheOrderOfTheirNumbers) {
    std::vector<MapInfo> maps;
    for (int i = 1; i <= 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "lvl%05d", i);
        maps.push_back(level(std::string("../UserCreated/") + name + ".klf", name));
    }
    std::shuffle(maps.begin(), maps.end(), std::mt19937(64));
    LevelOrder::sortByName(maps);
    ASSERT_EQ(maps.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d. lvl%05d", i + 1, i + 1);
        ASSERT_EQ(maps[i].displayName, expected);
    }
}

// Levels without a name go by their file names among the named ones; names that read alike go by
// their file names, so the order is the same whatever order the folders were read in, and under a
// Turkish locale (whose lower case of 'I' is no ASCII letter) too.
TEST(LevelOrder, TheOrderIsTheSameFromEveryListingAndLocale) {
    const std::vector<MapInfo> listed = {
        level("../UserCreated/b.klf", "Island"),        level("/home/p/UserCreated/a.klf", "island"),
        level("../UserCreated/unnamed10.klf", ""),      level("../UserCreated/unnamed9.klf", ""),
        level("/home/p/UserCreated/zeta.klf", "Zeta"),  level("../UserCreated/c.klf", "Alpha 2"),
        level("/home/p/UserCreated/d.klf", "alpha 10"),
    };
    const std::vector<std::string> expected = {"1. Alpha 2",
                                               "2. alpha 10",
                                               "3. island",
                                               "4. Island",
                                               "../UserCreated/unnamed9.klf",
                                               "../UserCreated/unnamed10.klf",
                                               "7. Zeta"};
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::vector<MapInfo> shuffled = listed;
    for (const char* locale : {"C", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(locale);
        std::setlocale(LC_ALL, locale);
        for (unsigned seed = 0; seed < 8; ++seed) {
            std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
            std::vector<MapInfo> maps = shuffled;
            LevelOrder::sortByName(maps);
            EXPECT_EQ(namesOf(maps), expected) << "listing " << seed;
        }
    }
    std::setlocale(LC_ALL, before.c_str());
}

// The same name and file name in two folders (the install's and the player's own): the order they
// were listed in.
TEST(LevelOrder, EqualLevelsKeepTheirListedOrder) {
    const MapInfo install = level("../UserCreated/same.klf", "Same");
    const MapInfo own = level("/home/p/UserCreated/same.klf", "Same");
    for (const bool installFirst : {true, false}) {
        std::vector<MapInfo> maps =
            installFirst ? std::vector<MapInfo>{install, own} : std::vector<MapInfo>{own, install};
        const std::string first = maps[0].path;
        LevelOrder::sortByName(maps);
        EXPECT_EQ(maps[0].path, first);
    }
}

}  // namespace
