#include "game/core/profile/Profile.h"
#include "tests/game_menus/AsPlayer.h"
#include "tests/game_menus/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ProfileRecord record(int best, int star, int time, int bird) {
    ProfileRecord r;
    r.bestTime = best;
    r.starMedal = static_cast<std::int16_t>(star);
    r.timeMedal = static_cast<std::int16_t>(time);
    r.birdMedal = static_cast<std::int16_t>(bird);
    return r;
}

std::string line(const ProfileRecord& r) {
    return std::to_string(r.bestTime) + " " + std::to_string(r.starMedal) + " " +
           std::to_string(r.timeMedal) + " " + std::to_string(r.birdMedal);
}

// One finish after another of the same level (medal time 90), each against what the one before
// stored: the decision, what is shown and the line written.
TEST(MedalRules, SuccessiveFinishesOfOneLevel) {
    struct Finish {
        int seconds, difficulty;
        bool goldBird;
        bool write, newRecord, star, time, bird;
        const char* stored;
    };
    const Finish finishes[] = {
        {80, 2, false, true, true, true, true, false, "80 2 2 0"},      // first finish
        {70, 1, false, true, true, false, false, false, "70 2 2 0"},    // faster on easy
        {95, 3, false, true, false, true, false, false, "70 3 2 0"},    // hard, too slow for time
        {75, 3, true, true, false, false, true, true, "70 3 3 3"},      // hard, golden bird
        {70, 3, true, false, false, false, false, false, "70 3 3 3"},   // equal time, nothing better
        {90, 1, false, false, false, false, false, false, "70 3 3 3"},  // equal to medal time
    };
    ProfileRecord stored;
    for (const Finish& f : finishes) {
        SCOPED_TRACE(f.seconds);
        const ScoreUpdate u =
            decideScoreUpdate(stored, f.seconds, earnedMedals(f.seconds, f.difficulty, 90, f.goldBird));
        EXPECT_EQ(u.write, f.write);
        EXPECT_EQ(u.newRecord, f.newRecord);
        EXPECT_EQ(u.starImproved, f.star);
        EXPECT_EQ(u.timeImproved, f.time);
        EXPECT_EQ(u.birdImproved, f.bird);
        if (u.write)
            stored = u.record;
        EXPECT_EQ(line(stored), f.stored);
    }
}

TEST(MedalRules, TimeMedalNeedsAPositiveMedalTimeAndStrictlyLess) {
    EXPECT_EQ(earnedMedals(89, 3, 90, false).timeMedal, 3);
    EXPECT_EQ(earnedMedals(90, 3, 90, false).timeMedal, 0);
    EXPECT_EQ(earnedMedals(0, 2, 0, false).timeMedal, 0);
    EXPECT_EQ(earnedMedals(0, 2, -5, false).timeMedal, 0);
    EXPECT_EQ(earnedMedals(10, 2, 0, true).birdMedal, 3);
    // A stored best of 0 means no time yet: any time is a new record.
    EXPECT_TRUE(decideScoreUpdate(record(0, 3, 3, 3), 500, earnedMedals(500, 1, 0, false)).newRecord);
}

TEST(Profile, KeysDropTheListFolder) {
    EXPECT_EQ(Profile::keyForLevelPath("../data/levels/Campaign/level2.klf"), "level2.klf");
    EXPECT_EQ(Profile::keyForLevelPath("../UserCreated/mine.klf"), "mine.klf");
    EXPECT_EQ(Profile::keyForLevelPath("../data/levels/fixtures/plain.klf"),
              "../data/levels/fixtures/plain.klf");
}

TEST(Profile, LookupReadsTheFirstLineOfTheKeyAndKeepsWhatItCannotRead) {
    ScratchFolder dir("lookup");
    const Profile profile(
        dir.write("p.profile",
                  "\r\nlevel1.klf 80 2 2 0 extra words\r\nlevel1.klf 10 3 3 3\r\nLEVEL2.klf 5 1 1 1\n"
                  "level2.klf 40 1\nlevel3.klf x\n"));
    ProfileRecord r = record(-1, 7, 7, 7);
    ASSERT_TRUE(profile.lookup("level1.klf", r));
    EXPECT_EQ(line(r), "80 2 2 0");
    r = record(-1, 7, 7, 7);
    ASSERT_TRUE(profile.lookup("level2.klf", r));  // keys are case-sensitive
    EXPECT_EQ(line(r), "40 1 7 7");
    r = record(-1, 7, 7, 7);
    ASSERT_TRUE(profile.lookup("level3.klf", r));
    EXPECT_EQ(line(r), "-1 7 7 7");
    EXPECT_FALSE(profile.lookup("level4.klf", r));
    EXPECT_FALSE(profile.lookup("level", r));
    EXPECT_FALSE(Profile(dir.file("missing.profile")).lookup("level1.klf", r));
}

TEST(Profile, StoreReplacesTheFirstLineOfTheKeyInPlaceAndKeepsTheRest) {
    ScratchFolder dir("store");
    const Profile profile(
        dir.write("p.profile", "a.klf 1 1 1 0\n\nb.klf 9 9 9 9 tail\nb.klf 5 0 0 0\nc.klf 3 3 3 3"));
    std::string error;
    ASSERT_TRUE(profile.store("b.klf", record(70, 3, 2, 0), error)) << error;
    EXPECT_EQ(dir.read("p.profile"),
              "a.klf 1 1 1 0\r\n\r\nb.klf 70 3 2 0\r\nb.klf 5 0 0 0\r\nc.klf 3 3 3 3\r\n");
    ASSERT_TRUE(profile.store("new.klf", record(12, 1, 0, 0), error)) << error;
    EXPECT_EQ(
        dir.read("p.profile"),
        "a.klf 1 1 1 0\r\n\r\nb.klf 70 3 2 0\r\nb.klf 5 0 0 0\r\nc.klf 3 3 3 3\r\nnew.klf 12 1 0 0\r\n");
    // A missing profile is started with the one line.
    const Profile fresh(dir.file("fresh.profile"));
    ASSERT_TRUE(fresh.store("x.klf", record(1, 2, 3, 3), error));
    EXPECT_EQ(dir.read("fresh.profile"), "x.klf 1 2 3 3\r\n");
}

// A custom level's file name may hold blanks and any UTF-8: its record is the whole name, never
// another level's whose name is its first word.
TEST(Profile, KeysWithBlanksAreWholeNames) {
    ScratchFolder dir("blanks");
    const Profile profile(dir.write("p.profile", "my 9 9 9 9\nmy level.klf.bak 8 8 8 8\n"));
    std::string error;
    ASSERT_TRUE(profile.store("my level.klf", record(30, 1, 0, 3), error)) << error;
    ASSERT_TRUE(profile.store("niveau \xc3\xa9t\xc3\xa9.klf", record(20, 2, 2, 0), error)) << error;
    ASSERT_TRUE(profile.store("my level.klf", record(25, 2, 0, 3), error)) << error;
    EXPECT_EQ(dir.read("p.profile"),
              "my 9 9 9 9\r\nmy level.klf.bak 8 8 8 8\r\nmy level.klf 25 2 0 3\r\n"
              "niveau \xc3\xa9t\xc3\xa9.klf 20 2 2 0\r\n");
    ProfileRecord r;
    ASSERT_TRUE(profile.lookup("my level.klf", r));
    EXPECT_EQ(line(r), "25 2 0 3");
    ASSERT_TRUE(profile.lookup("niveau \xc3\xa9t\xc3\xa9.klf", r));
    EXPECT_EQ(line(r), "20 2 2 0");
    ASSERT_TRUE(profile.lookup("my", r));
    EXPECT_EQ(line(r), "9 9 9 9");
    EXPECT_FALSE(profile.lookup("my level", r));
}

TEST(Profile, AFailedWriteNamesTheFileAndKeepsTheStoredProfile) {
    ScratchFolder dir("unwritable");
    const std::string original = "a.klf 1 1 1 0\r\n";
    const Profile profile(dir.write("p.profile", original));
    std::string error;

    // A folder in the way of the new file: the write fails whoever runs the test.
    mkdir(dir.file("p.profile.tmp").c_str(), 0755);
    EXPECT_FALSE(profile.store("a.klf", record(0, 3, 3, 3), error));
    EXPECT_NE(error.find(dir.file("p.profile")), std::string::npos) << error;
    EXPECT_EQ(dir.read("p.profile"), original);
    rmdir(dir.file("p.profile.tmp").c_str());
}

// A shared install: the folder may belong to the system while the profile is left writable for
// the player. Every case is run by an unprivileged player on a real profile file.
TEST(Profile, StoreWhereverThePlayerMayWriteTheFile) {
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
        bool stored;
    };
    const Case cases[] = {
        {"writable folder", 0777, 0666, true},  {"read-only folder, writable file", 0555, 0666, true},
        {"read-only file", 0777, 0444, false},  {"read-only folder and file", 0555, 0444, false},
        {"unreadable file", 0777, 0222, false},  // rewriting it would lose its records
    };
    // The record line grows shorter, so an in-place rewrite must also cut the file's old end.
    const std::string original = "a.klf 1 1 1 0\r\n\r\nb.klf 99999 9 9 9 and old words\nc.klf 3 3 3 3";
    const std::string updated = "a.klf 1 1 1 0\r\n\r\nb.klf 70 3 2 0\r\nc.klf 3 3 3 3\r\n";
    // Under /tmp, which an unprivileged player can reach wherever the build tree lies.
    ScratchFolder top("shared", "/tmp");
    chmod(top.path.c_str(), 0755);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = top.file(std::to_string(++n));
        mkdir(folder.c_str(), 0755);
        const std::string file = folder + "/Default.profile";
        std::ofstream(file, std::ios::binary) << original;
        chmod(file.c_str(), c.fileMode);
        chmod(folder.c_str(), c.folderMode);

        const std::string result = asPlayer([&] {
            std::string error;
            return Profile(file).store("b.klf", record(70, 3, 2, 0), error) ? std::string("stored") : error;
        });
        chmod(folder.c_str(), 0755);
        chmod(file.c_str(), 0644);
        std::ifstream in(file, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.stored) {
            EXPECT_EQ(result, "stored");
            EXPECT_EQ(content, updated);
        } else {
            EXPECT_NE(result.find("\"" + file + "\""), std::string::npos) << result;
            EXPECT_EQ(content, original);  // byte for byte
        }
        EXPECT_NE(access((file + ".tmp").c_str(), F_OK), 0) << "a temporary file was left behind";
    }
}

}  // namespace
