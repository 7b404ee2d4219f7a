#include "common/RegularFile.h"
#include "game/core/profile/MapList.h"
#include "game/core/profile/MedalTexts.h"
#include "tests/game_menus/AsPlayer.h"
#include "tests/game_menus/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

MapInfo scan(const std::string& header, int position = 0) {
    std::istringstream in(header);
    MapInfo info;
    MapList::scanHeader(in, info, "stem.klf", position);
    return info;
}

TEST(MapHeader, KeysAreWordsOfTheirOwnAndTheScanStopsAtBlocks) {
    MapInfo info = scan("levelName:NoBlank\r\nmedalTime: 90\r\n");
    EXPECT_EQ(info.displayName, "");
    EXPECT_EQ(info.medalTime, 90);
    // The value as the editor and the game read it: the blanks before it left out; of a key named
    // twice, the first.
    EXPECT_EQ(scan("levelName:  Two blanks\n", 2).displayName, "3. Two blanks");
    EXPECT_EQ(scan("levelName: First\nlevelName: Second\n").displayName, "1. First");

    info = scan("image: pic.png\r\nblocks:\nmedalTime: 5\n", 4);
    EXPECT_EQ(info.material, "stem.klf4");
    EXPECT_EQ(info.pictureFile, "pic.png");
    EXPECT_EQ(info.medalTime, 0);
}

// A level saved in another encoding than UTF-8 keeps its readable characters; every byte that starts
// no well-formed sequence is read as the Latin-1 character of its value (Ogre ends the game on such a
// byte in a caption).
TEST(MapHeader, NamesAndDescriptionsAreShownAsWellFormedUtf8) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"Caf\xe9", "Caf\xc3\xa9"},                    // Latin-1
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // an overlong form
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate half
        {"\xf5\x80", "\xc3\xb5\xc2\x80"},              // beyond U+10FFFF
        {"end \xe2\x82", "end \xc3\xa2\xc2\x82"},      // cut short
    };
    for (const auto& c : cases) {
        const MapInfo info =
            scan(std::string("levelName: ") + c.text + "\nlevelDescription: 0\n" + c.text + "\n");
        EXPECT_EQ(info.displayName, std::string("1. ") + c.shown) << c.text;
        EXPECT_EQ(info.description, std::string(c.shown) + "\n") << c.text;
    }
}

// The editor saves an empty value once the designer clears the picture: no picture, the empty one.
TEST(MapHeader, AnEmptyPictureNameIsTheEmptyPicture) {
    for (const char* header : {"image:\r\n", "image: \r\n", "image: \nimage: pic.png\n"}) {
        const MapInfo info = scan(header, 3);
        EXPECT_EQ(info.pictureFile, "") << header;
        EXPECT_EQ(info.material, "EmptyMaterial") << header;
    }
}

TEST(MapHeader, DescriptionTakesTheNextNPlusOneLinesWhateverTheyHold) {
    EXPECT_EQ(scan("levelDescription: 2\nfirst\n\r\nblocks:\nlevelName: after\n").description,
              "first\nblocks:\n");
    EXPECT_EQ(scan("levelDescription: 2\none\n").description, "one\n");  // file ends first
    EXPECT_EQ(scan("levelDescription:\nonly\nnot this\n").description, "only\n");
    EXPECT_EQ(scan("levelDescription: -1\nmedalTime: 7\n").medalTime, 7);
}

TEST(MapHeader, NumbersAreBoundedAndAByteOrderMarkIsSkipped) {
    EXPECT_EQ(scan("medalTime: 99999999999\n").medalTime, 1000000);
    EXPECT_EQ(scan("\xEF\xBB\xBF"
                   "levelName: Marked\n")
                  .displayName,
              "1. Marked");
    // Only the exact line ends the header: a level name holding the word does not.
    EXPECT_EQ(scan("levelName: Building blocks: part 2\nmedalTime: 5\nblocks:\n").medalTime, 5);
}

class CampaignFolder : public ::testing::Test {
protected:
    ScratchFolder dir{"campaign"};
    std::string folder = dir.path + "/";

    void level(const std::string& name, const std::string& title) {
        dir.write(name, "levelName: " + title + "\nimage: " + name + ".png\nmedalTime: 60\nblocks:\n");
    }
    std::vector<MapInfo> load(const std::string& list, const std::string& profile) {
        dir.write("campaign.maps", list);
        dir.write("p.profile", profile);
        return MapList::loadCampaign(Profile(dir.file("p.profile")), dir.file("campaign.maps"), folder);
    }
};

TEST_F(CampaignFolder, OrderPositionsAndUnlocking) {
    for (const char* name : {"a.klf", "c.klf", "d.klf", "e.klf"})
        level(name, std::string("Level ") + name[0]);
    // b.klf is listed but missing; d.klf has a record of its own; e.klf follows it.
    const auto maps = load("a.klf trailing words\r\n\r\nb.klf\nc.klf\n  d.klf\ne.klf\n", "d.klf 75 2 0 3\n");
    ASSERT_EQ(maps.size(), 4u);
    EXPECT_EQ(maps[0].path, folder + "a.klf");
    EXPECT_EQ(maps[0].displayName, "1. Level a");
    EXPECT_EQ(maps[0].bestTime, MapInfo::NoBestTime);
    EXPECT_EQ(maps[0].material, "a.klf0");
    EXPECT_EQ(maps[0].secondMaterial, "Default_transparent");
    // Positions count only listed levels: c is the second.
    EXPECT_EQ(maps[1].displayName, "2. Level c");
    EXPECT_EQ(maps[1].bestTime, MapInfo::Locked);
    EXPECT_EQ(maps[1].material, "CampaignLockedMap");
    EXPECT_EQ(maps[2].bestTime, 75);
    EXPECT_EQ(maps[2].starMedal, 2);
    EXPECT_EQ(maps[2].birdMedal, 3);
    EXPECT_EQ(maps[2].material, "d.klf2");
    EXPECT_EQ(maps[3].bestTime, MapInfo::NoBestTime);  // opened by the record before it

    EXPECT_EQ(MapList::firstCampaignSelection(maps, 0), -1);  // first locked is index 1
    EXPECT_EQ(MapList::pageSelection(maps, 1), 0);            // a locked level steps back once
    EXPECT_EQ(MapList::pageSelection(maps, 9), 3);
    EXPECT_EQ(MapList::pageSelection(maps, -4), 0);
}

// A folder is no level: an entry "." or one naming a folder is left out like a missing file.
TEST_F(CampaignFolder, FoldersAreNoLevels) {
    level("a.klf", "A");
    mkdir((folder + "sub").c_str(), 0755);
    const auto maps = load("a.klf\n.\nsub\n", "a.klf 10 1 0 0\n");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].path, folder + "a.klf");
}

TEST_F(CampaignFolder, FinishingALevelOpensTheNextAndTheStartIsTwoBeforeTheFirstLocked) {
    for (const char* name : {"1.klf", "2.klf", "3.klf", "4.klf", "5.klf"})
        level(name, name);
    auto maps =
        load("1.klf\n2.klf\n3.klf\n4.klf\n5.klf\n", "1.klf 10 1 0 0\n2.klf 10 1 0 0\n3.klf 10 1 0 0\n");
    EXPECT_EQ(maps[3].bestTime, MapInfo::NoBestTime);
    EXPECT_EQ(maps[4].bestTime, MapInfo::Locked);
    EXPECT_EQ(MapList::firstCampaignSelection(maps, 0), 2);
    maps = load("1.klf\n2.klf\n3.klf\n4.klf\n5.klf\n",
                "4.klf 9 1 0 0\n1.klf 1 0 0 0\n2.klf 1 0 0 0\n3.klf 1 0 0 0\n");
    EXPECT_EQ(MapList::firstCampaignSelection(maps, 0), 3);  // all open: second to last
    // No profile at all: only the first is open.
    maps = load("1.klf\n2.klf\n", "");
    EXPECT_EQ(maps[1].material, "CampaignLockedMap");
    EXPECT_TRUE(load("", "").empty());
}

TEST(CustomList, NamesAndRecords) {
    ScratchFolder dir("custom");
    for (const char* name : {"a.klf.bak", "B.KLF", "c.Klf", "d level \xc3\xa9.klf"})
        dir.write(name, "levelName: Mine\n");
    dir.write("p.profile", "B.KLF 33 3 0 0\nd 1 1 1 1\nd level \xc3\xa9.klf 21 2 0 0\n");
    // Only a name that ends in ".klf", in any case, is a level: not a copy left beside one.
    // A name with blanks and UTF-8 is the whole name, and its record too; "x.klf" does not exist.
    const auto maps =
        MapList::loadCustom(Profile(dir.file("p.profile")),
                            {"a.klf.bak", "B.KLF", "c.Klf", "x.klf", "d level \xc3\xa9.klf"}, dir.path + "/");
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].bestTime, 33);
    EXPECT_EQ(maps[0].displayName, "1. Mine");
    EXPECT_EQ(maps[0].secondMaterial, "");
    EXPECT_EQ(maps[1].path, dir.path + "/c.Klf");
    EXPECT_EQ(maps[2].path, dir.path + "/d level \xc3\xa9.klf");
    EXPECT_EQ(maps[2].material, "EmptyMaterial");
    EXPECT_EQ(maps[2].bestTime, 21);
    EXPECT_EQ(maps[2].starMedal, 2);
    EXPECT_EQ(MapList::pageSelection({}, 0), -1);

    // A second folder's levels follow the first's: their places (and so their picture names) go on.
    dir.write("e.klf", "levelName: Yours\nimage: e.png\n");
    const auto more = MapList::loadCustom(Profile(dir.file("p.profile")), {"e.klf"}, dir.path + "/", nullptr,
                                          static_cast<int>(maps.size()));
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].displayName, "4. Yours");
    EXPECT_EQ(more[0].material, "UserCreated/e.klf#3");
}

// What a designer may leave in the custom folder beside a good level: none of it blocks the list
// or ends the game; each is left out with a note saying why.
TEST(CustomList, OddFilesAreLeftOutWithoutWaitingAndNoted) {
    ScratchFolder dir("custom-odd");
    const std::string header = "levelName: Good\nimage: good.png\nblocks:\n";
    for (const char* name : {"good.klf", "a.klf1", "a.klf"})
        dir.write(name, header);
    ASSERT_EQ(mkfifo(dir.file("pipe.klf").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop.klf", dir.file("loop.klf").c_str()), 0);
    mkdir(dir.file("folder.klf").c_str(), 0755);
    ASSERT_EQ(mkfifo(dir.file("spaced level.klf").c_str(), 0644), 0);
    std::vector<std::string> notes;
    alarm(20);  // ends the test process should a FIFO be waited on
    dir.write("new\nline.klf", header);
    dir.write("tab\t.klf", header);
    const auto maps =
        MapList::loadCustom(Profile(dir.file("none.profile")),
                            {"pipe.klf", "loop.klf", "good.klf", "folder.klf", "spaced level.klf", "a.klf1",
                             "a.klf", "new\nline.klf", "tab\t.klf"},
                            dir.path + "/", &notes);
    alarm(0);
    // "a.klf1" does not end in ".klf": no level, and no note either (a folder holds other files).
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].path, dir.path + "/good.klf");
    EXPECT_EQ(maps[0].displayName, "1. Good");
    // Picture names of their own, each with its place in the list.
    EXPECT_EQ(maps[0].material, "UserCreated/good.klf#0");
    EXPECT_EQ(maps[1].material, "UserCreated/a.klf#1");
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[0], "Custom level \"" + dir.path + "/pipe.klf\" is not listed: \"" + dir.path +
                            "/pipe.klf\" is no regular file (a FIFO, a socket or a device)");
    EXPECT_NE(notes[1].find("loop.klf\" Too many levels of symbolic links"), std::string::npos) << notes[1];
    EXPECT_NE(notes[2].find("folder.klf\" is a folder"), std::string::npos) << notes[2];
    EXPECT_NE(notes[3].find("/spaced level.klf\" is not listed: \"" + dir.path +
                            "/spaced level.klf\" is no regular file"),
              std::string::npos)
        << notes[3];
    // A line break or a tab in the name would break the level's line in the profile; the note names
    // it on one line of the log.
    for (size_t i : {4, 5})
        EXPECT_NE(
            notes[i].find("is not listed: its name holds a tab, a line break or another control character"),
            std::string::npos)
            << notes[i];
    EXPECT_NE(notes[4].find("/new\\x0Aline.klf\" is not listed"), std::string::npos) << notes[4];
    EXPECT_NE(notes[5].find("/tab\\x09.klf\" is not listed"), std::string::npos) << notes[5];
}

// A profile larger than the game reads keeps no page shut: the levels are listed without records,
// with a note that says why.
TEST(CustomList, AProfileTooLargeToReadListsTheLevelsWithoutRecords) {
    ScratchFolder dir("custom-huge-profile");
    dir.write("a.klf", "levelName: A\n");
    const std::string profile = dir.write("p.profile", "a.klf 10 3 3 3\n");
    ASSERT_EQ(truncate(profile.c_str(), static_cast<off_t>(RegularFile::MaxBytes) + 1), 0);
    std::vector<std::string> notes;
    const auto maps = MapList::loadCustom(Profile(profile), {"a.klf"}, dir.path + "/", &notes);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].bestTime, MapInfo::NoBestTime);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              RegularFile::tooLargeMessage(profile) + " The levels are listed without your records.");
}

// A level the game cannot play is listed all the same, in either list, marked with why: its page
// says so and Play stays there. An empty file, one of NUL bytes, one cut off within its header and
// one the player may not read; a good level beside them is not marked.
TEST_F(CampaignFolder, LevelsThatCannotBePlayedAreListedMarkedWithWhy) {
    const std::string good =
        "medalTime: 60\nmusic: \nenvironment: Stars\nstartingAmmoEasy: 1\n"
        "startingAmmoMedium: 1\nstartingAmmoHard: 1\nblocks:\n0 0 0 0\n";
    dir.write("good.klf", "levelName: Good\n" + good);
    dir.write("empty.klf", "");
    dir.write("nul.klf", std::string(4096, '\0'));
    dir.write("cut.klf", good.substr(0, good.find("startingAmmoHard")));
    chmod(dir.write("locked.klf", good).c_str(), 0);
    const std::vector<std::string> names = {"empty.klf", "nul.klf", "cut.klf", "locked.klf", "good.klf"};
    const std::string missing = "\" not found in file \"" + folder;
    const std::vector<std::string> why = {
        "Config data \"startingAmmoEasy" + missing + "empty.klf\".",
        "Config data \"startingAmmoEasy" + missing + "nul.klf\".",
        "Config data \"startingAmmoHard" + missing + "cut.klf\".",
        "\"" + folder + "locked.klf\" cannot be read: Permission denied.",
        "",
    };
    std::string list;
    for (const std::string& name : names)
        list += name + "\n";
    dir.write("campaign.maps", list);
    dir.write("p.profile", "empty.klf 10 1 0 0\nnul.klf 20 1 0 0\ncut.klf 30 1 0 0\n");
    const std::string result = asPlayer([&] {
        std::string seen;
        const Profile profile(dir.file("p.profile"));
        const auto campaign = MapList::loadCampaign(profile, dir.file("campaign.maps"), folder);
        const auto custom = MapList::loadCustom(profile, names, folder);
        for (const auto* maps : {&campaign, &custom})
            for (const MapInfo& map : *maps)
                seen += map.displayName + " | " + map.unplayable + "\n";
        return seen;
    });
    std::string expected;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < names.size(); ++i)
            expected += std::to_string(i + 1) + ". " + (names[i] == "good.klf" ? "Good" : names[i]) + " | " +
                        why[i] + "\n";
    EXPECT_EQ(result, expected);
}

TEST_F(CampaignFolder, AFifoEntryIsLeftOutWithoutWaiting) {
    level("a.klf", "A");
    ASSERT_EQ(mkfifo((folder + "pipe.klf").c_str(), 0644), 0);
    dir.write("campaign.maps", "pipe.klf\na.klf\n");
    std::vector<std::string> notes;
    alarm(20);
    const auto maps =
        MapList::loadCampaign(Profile(dir.file("none.profile")), dir.file("campaign.maps"), folder, &notes);
    alarm(0);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].path, folder + "a.klf");
    EXPECT_EQ(maps[0].bestTime, MapInfo::NoBestTime);  // the first listed level is open
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("pipe.klf\" is not listed: is no regular file"), std::string::npos) << notes[0];
}

TEST(MapPageTexts, BestTimesMedalsAndTooltips) {
    EXPECT_EQ(MapList::bestTimeText(MapInfo::NoBestTime), "No best time yet");
    EXPECT_EQ(MapList::bestTimeText(0), "Best Time: 0 seconds");  // a level finished within a second
    EXPECT_EQ(MapList::bestTimeText(59), "Best Time: 59 seconds");
    EXPECT_EQ(MapList::bestTimeText(60), "Best Time: 1 min 0 sec");
    EXPECT_EQ(MapList::medalMaterial("CampaignTimeMedal", 2), "CampaignTimeMedal2");
    EXPECT_EQ(MapList::medalMaterial("CampaignStarMedal", 7), "CampaignStarMedal3");
    EXPECT_EQ(MapList::medalMaterial("CampaignBirdMedal", -2), "CampaignBirdMedal0");
    EXPECT_EQ(
        MapList::timeMedalTooltip(0, 90, false),
        "- Time Medal -\nComplete this level in less than\n1 minute and 30 seconds to\nearn this medal.");
    EXPECT_EQ(MapList::timeMedalTooltip(1, 61, false),
              "- Bronze Time Medal -\nComplete this level in less than\n1 minute and 1 second on\nmedium "
              "difficulty to earn this\nmedal in silver.");
    EXPECT_EQ(MapList::timeMedalTooltip(0, 45, false),
              "- Time Medal -\nComplete this level in less than\n45 seconds to earn this medal.");
    EXPECT_EQ(
        MapList::timeMedalTooltip(3, 45, false),
        "- Gold Time Medal -\nYou have completed this level in less\nthan 45 seconds on hard difficulty.");
    EXPECT_EQ(MapList::timeMedalTooltip(0, 45, true),
              "- Time medal -\nComplete this level in less than\n45 seconds to earn this medal.");
    EXPECT_EQ(MapList::timeMedalTooltip(1, 45, true).rfind("- Time medal -\n- Bronze Time Medal -\n", 0), 0u);
    EXPECT_EQ(MapList::starMedalTooltip(9), MapList::starMedalTooltip(3));
    EXPECT_NE(MapList::birdMedalTooltip(3), MapList::birdMedalTooltip(2));
}

// Counts take their noun in the singular or the plural as the number asks, wherever a time is written.
TEST(MedalTexts, TimesAreWrittenInTheSingularAndPluralAsTheyAsk) {
    EXPECT_EQ(MedalTexts::duration(1), "1 second");
    EXPECT_EQ(MedalTexts::duration(0), "0 seconds");
    EXPECT_EQ(MedalTexts::duration(59), "59 seconds");
    EXPECT_EQ(MedalTexts::duration(60), "1 minute");
    EXPECT_EQ(MedalTexts::duration(180), "3 minutes");
    EXPECT_EQ(MedalTexts::duration(61), "1 minute and 1 second");
    EXPECT_EQ(MedalTexts::duration(150), "2 minutes and 30 seconds");
    EXPECT_EQ(MedalTexts::finishTime(0, 1, 0), "0 hours, 1 minute and 0 seconds.");
    EXPECT_EQ(MedalTexts::finishTime(1, 2, 1), "1 hour, 2 minutes and 1 second.");
}

// The card names the time medal's target; the campaign page what each medal asks for; the score
// screen, under each medal, which it is and what the finish earned of it.
TEST(MedalTexts, EachMedalIsSaidWhereItIsMet) {
    EXPECT_EQ(MedalTexts::cardTarget(12), "Time medal: finish in under 12 seconds.");
    EXPECT_EQ(MedalTexts::cardTarget(0), "");  // a level without a medal time has no time medal
    EXPECT_EQ(MedalTexts::meanings(90),
              "Left medal: finish on Easy, Medium, Hard\nMiddle medal: finish in "
              "under 1 minute and 30 seconds\nRight medal: find the golden bird");
    EXPECT_NE(MedalTexts::meanings(0).find("Middle medal: none on this level"), std::string::npos);

    struct Case {
        MedalGrades earned;
        int difficulty;
        int medalTime;
        std::array<const char*, 3> labels;
    };
    const Case cases[] = {
        {earnedMedals(10, 1, 12, false),
         1,
         12,
         {"Difficulty\nEasy: bronze", "Time\nunder 12 seconds\nbronze", "Golden bird\nnot found"}},
        {earnedMedals(75, 3, 61, true),
         3,
         61,
         {"Difficulty\nHard: gold", "Time\nunder 1 minute and 1 second\nmissed", "Golden bird\nfound: gold"}},
        {earnedMedals(5, 2, 0, false),
         2,
         0,
         {"Difficulty\nMedium: silver", "Time\nnone on this level", "Golden bird\nnot found"}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(MedalTexts::scoreLabels(c.earned, c.difficulty, c.medalTime)[i], c.labels[i]);
}

}  // namespace
