#include "common/FileLock.h"
#include "common/PlayerFiles.h"
#include "game/core/profile/KeptOptions.h"
#include "game/core/profile/Profile.h"
#include "tests/game_menus/AsPlayer.h"
#include "tests/game_menus/ScratchFolder.h"

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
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
    // A record without a time: any time is a new record.
    EXPECT_TRUE(decideScoreUpdate(record(ProfileRecord::NoTime, 3, 3, 3), 500, earnedMedals(500, 1, 0, false))
                    .newRecord);
}

// A level finished within its first second keeps 0 s: the best time there is. A slower finish is no
// new record, and the better of two records keeps it.
TEST(MedalRules, ZeroSecondsIsTheBestTime) {
    const ScoreUpdate slower = decideScoreUpdate(record(0, 1, 1, 0), 25, earnedMedals(25, 1, 60, false));
    EXPECT_FALSE(slower.write);
    EXPECT_FALSE(slower.newRecord);
    const ScoreUpdate first = decideScoreUpdate(ProfileRecord(), 0, earnedMedals(0, 2, 60, false));
    EXPECT_TRUE(first.newRecord);
    EXPECT_EQ(line(first.record), "0 2 2 0");
    EXPECT_EQ(line(Profile::betterOf(record(0, 1, 1, 0), record(25, 3, 3, 3))), "0 3 3 3");
    EXPECT_EQ(line(Profile::betterOf(record(ProfileRecord::NoTime, 1, 0, 0), record(25, 0, 0, 0))),
              "25 1 0 0");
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
        dir.write("p.profile", "a.klf 1 1 1 0\n\nb.klf 99 1 0 0 tail\nb.klf 5 0 0 0\nc.klf 3 3 3 3"));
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

// A custom level's file name may hold blanks, digits, quotes, control characters and bytes that
// are no UTF-8: whatever it holds, its record is its own. None of these names reads, replaces or
// hides another level's record, beside a profile of the old form (a byte-order mark, ordinary
// names, and names with blanks as earlier versions wrote them, unquoted), which still reads whole
// and keeps its lines as they were.
TEST(Profile, NoNameReadsWritesOrHidesAnotherLevelsRecord) {
    ScratchFolder dir("hostile-names");
    const std::string oldLines[] = {
        "\xEF\xBB\xBFlevel1.klf 12 1 1 0",
        // An earlier version's line for the name "level3.klf 0 3 3 3.klf", before level3.klf's own.
        "level3.klf 0 3 3 3.klf 50 1 0 0",
        "level3.klf 40 2 0 0",
        "a.klf 30 1 0 0",
        "my 9 9 9 9",
        "my level.klf 25 2 0 3",
        "my level.klf.bak 8 8 8 8",
        "niveau \xc3\xa9t\xc3\xa9.klf 20 2 2 0",
        "level2.klf 70 1 0 0 extra words",
    };
    std::string old;
    for (const std::string& line : oldLines)
        old += line + "\r\n";
    const Profile profile(dir.write("p.profile", old));
    const std::map<std::string, std::string> oldRecords = {{"level1.klf", "12 1 1 0"},
                                                           {"level3.klf 0 3 3 3.klf", "50 1 0 0"},
                                                           {"level3.klf", "40 2 0 0"},
                                                           {"a.klf", "30 1 0 0"},
                                                           {"my", "9 9 9 9"},
                                                           {"my level.klf", "25 2 0 3"},
                                                           {"my level.klf.bak", "8 8 8 8"},
                                                           {"niveau \xc3\xa9t\xc3\xa9.klf", "20 2 2 0"},
                                                           {"level2.klf", "70 1 0 0"}};
    const std::vector<std::string> hostile = {
        "a.klf 9 0 0 0.klf",       // reads as a.klf's record in the old form
        "level1.klf 0 3 3 3.klf",  // level1.klf, a best time of 0 and every medal
        "level1.klf\t0 3 3 3.klf",
        "level1.klf\n0 3 3 3.klf",
        "level1.klf\r",
        "\xEF\xBB\xBFlevel1.klf",  // a byte-order mark, which the file's start drops
        " a.klf",
        "a.klf ",
        "\"a.klf\"",
        "\"a.klf\" 9 9 9 9.klf",
        "\"level1.klf",
        "a\\\"b.klf",
        "a.klf\\",
        "\xff\xfe level1.klf",
        "level1.klf\x7f",
        "a",
        "level",
        "my level",
        "",
    };
    std::vector<std::string> keys = hostile;
    for (const auto& entry : oldRecords)
        keys.push_back(entry.first);
    // What each key reads, one at a time from the file and all at once as a page reads them.
    const auto readsAs = [&](const Profile& from, const std::string& key) {
        ProfileRecord r;
        return from.lookup(key, r) ? line(r) : std::string("none");
    };
    const auto expectEveryRecord = [&](const std::map<std::string, std::string>& expected) {
        const Profile page(profile.getPath());
        page.readFor(keys);
        for (const std::string& key : keys) {
            const auto it = expected.find(key);
            const std::string want = it == expected.end() ? "none" : it->second;
            EXPECT_EQ(readsAs(Profile(profile.getPath()), key), want) << "\"" << key << "\"";
            EXPECT_EQ(readsAs(page, key), want) << "\"" << key << "\" read for a page";
        }
    };
    expectEveryRecord(oldRecords);

    // Each hostile name finishes its level once, in turn; then two old ones improve.
    std::map<std::string, std::string> expected = oldRecords;
    std::string error;
    for (size_t i = 0; i < hostile.size(); ++i) {
        const ProfileRecord mine = record(static_cast<int>(100 + i), 1, 0, 0);
        ASSERT_TRUE(profile.store(hostile[i], mine, error)) << error;
        expected[hostile[i]] = line(mine);
    }
    ASSERT_TRUE(profile.store("a.klf", record(5, 3, 3, 3), error)) << error;
    ASSERT_TRUE(profile.store("my level.klf", record(24, 2, 0, 3), error)) << error;
    expected["a.klf"] = "5 3 3 3";
    expected["my level.klf"] = "24 2 0 3";
    expectEveryRecord(expected);

    // The old lines no store was for are as they were (the byte-order mark goes with the rewrite),
    // and every record has one line of its own.
    const std::string now = dir.read("p.profile");
    EXPECT_EQ(now.compare(0, 20, "level1.klf 12 1 1 0\r"), 0) << now;
    for (size_t i = 1; i < std::size(oldLines); ++i)
        if (oldLines[i].find("a.klf 30") == std::string::npos &&
            oldLines[i].find("my level.klf 25") == std::string::npos)
            EXPECT_NE(now.find("\n" + oldLines[i] + "\r\n"), std::string::npos) << oldLines[i];
    EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), static_cast<long>(expected.size()));
    // A name that is one plain word keeps the old form; a name with a blank is quoted.
    EXPECT_NE(now.find("\r\na.klf 5 3 3 3\r\n"), std::string::npos) << now;
    EXPECT_NE(now.find("\r\n\"my level.klf\" 24 2 0 3\r\n"), std::string::npos) << now;
}

// Another copy of the game holds the profile's lock for longer than a store waits: the store says
// so, naming the file, leaves the stored profile as it was, and keeps the record for the next one.
TEST(Profile, AStoreThatCannotTakeTheLockKeepsTheRecordForTheNext) {
    ScratchFolder dir("locked");
    const std::string original = "a.klf 1 1 1 0\r\n";
    const Profile profile(dir.write("p.profile", original));
    std::string error;
    {
        const FileLock other(dir.file("p.profile"));
        ASSERT_EQ(other.state(), FileLock::State::Held);
        EXPECT_FALSE(profile.store("a.klf", record(ProfileRecord::NoTime, 3, 3, 3), error));
        EXPECT_TRUE(profile.wasBusy());
        EXPECT_NE(error.find(dir.file("p.profile")), std::string::npos) << error;
        EXPECT_EQ(dir.read("p.profile"), original);
        // What this copy could not write yet still counts for it.
        ProfileRecord r;
        ASSERT_TRUE(profile.lookup("a.klf", r));
        EXPECT_EQ(line(r), "1 3 3 3");
        EXPECT_TRUE(profile.hasUnwritten());
    }
    // Once the lock is free, the record is written at the next chance.
    ASSERT_TRUE(profile.writeUnwritten(error)) << error;
    EXPECT_EQ(dir.read("p.profile"), "a.klf 1 3 3 3\r\n");
    EXPECT_FALSE(profile.hasUnwritten());
    ASSERT_TRUE(profile.store("c.klf", record(9, 1, 0, 0), error)) << error;
    EXPECT_EQ(dir.read("p.profile"), "a.klf 1 3 3 3\r\nc.klf 9 1 0 0\r\n");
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
    const std::string original = "a.klf 1 1 1 0\r\n\r\nb.klf 99999 1 0 0 and old words\nc.klf 3 3 3 3";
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

// The profile and the options written by more than one process, by one killed at any moment, and
// beside hostile files at the names a write may use.

// The options in a folder the player may not write, the file itself writable: rewritten in place,
// as the profile is, and this copy's change kept.
TEST(PlayerFileWrites, OptionsInAReadOnlyFolderAreRewrittenInPlace) {
    ScratchFolder top("options", "/tmp");
    chmod(top.path.c_str(), 0755);
    const std::string file =
        top.write("options.cfg", "shadows: on\nmusic: on\nsound: on\n# a comment line\n");
    chmod(file.c_str(), 0666);
    chmod(top.path.c_str(), 0555);
    const std::string result = asPlayer([&] {
        GameOptions options;
        KeptOptions::read(file, options);
        options.music = false;
        std::string error;
        return KeptOptions::write(file, options, error) ? std::string("written") : error;
    });
    chmod(top.path.c_str(), 0755);
    EXPECT_EQ(result, "written");
    GameOptions read;
    ASSERT_TRUE(KeptOptions::read(file, read));
    EXPECT_TRUE(read.shadows);
    EXPECT_FALSE(read.music);
}

// Runs the body in a child process, which ends with the body's result as its exit status.
pid_t spawn(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    return child;
}

// The exit status of the child, or -1 when it had not ended within the seconds (it is then killed).
int waitFor(pid_t child, int seconds) {
    int status = 0;
    for (int tick = 0; tick < seconds * 100; ++tick) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const timespec pause = {0, 10000000L};
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// Every record line of a profile as the game writes them, or an empty map with `whole` false when a
// line is anything else (torn, empty, half a record) or the file does not end with a line end.
std::map<std::string, std::string> recordsOf(const std::string& text, bool& whole) {
    static const std::regex recordLine(R"((\S+) (-?\d+ -?\d+ -?\d+ -?\d+))");
    std::map<std::string, std::string> records;
    whole = !text.empty() && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    std::istringstream in(text);
    std::string line;
    std::smatch match;
    while (whole && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        whole = std::regex_match(line, match, recordLine) && records.emplace(match[1], match[2]).second;
    }
    if (!whole)
        records.clear();
    return records;
}

// Names in the folder that start with the prefix.
std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Two copies of the game finish levels in a loop, started at the same moment: each finishes 100
// levels of its own, and both keep bettering one level they share. No record may be lost.
TEST(ProfileWriters, TwoProcessesFinishingLevelsTogetherLoseNoRecord) {
    ScratchFolder dir("two-writers");
    const std::string path = dir.write("p.profile", "old.klf 77 1 1 0\r\n");
    constexpr int PerWriter = 100;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> writers;
    for (const char* name : {"a", "b"}) {
        const int offset = name[0] == 'a' ? 0 : 1;
        writers.push_back(spawn([&, name, offset] {
            close(go[1]);
            char start;
            if (read(go[0], &start, 1) != 0)
                return 3;
            std::string error;
            bool last = false;
            for (int i = 0; i < PerWriter; ++i) {
                const bool shared = i % 10 == 9;
                const std::string key =
                    shared ? "shared.klf" : std::string(name) + std::to_string(i) + ".klf";
                const ProfileRecord r =
                    shared ? record(1000 - 2 * i - offset, 1 + offset, 0, 0) : record(i + 1, 1, 0, 0);
                last = Profile(path).store(key, r, error);
            }
            // A store that could not take the lock is written with the next one.
            for (int retry = 0; !last && retry < 50; ++retry)
                last = Profile(path).store("shared.klf", record(5000, 0, 0, 0), error);
            return last ? 0 : 1;
        }));
    }
    close(go[0]);
    close(go[1]);  // both start now
    for (const pid_t writer : writers)
        EXPECT_EQ(waitFor(writer, 60), 0);

    bool whole = false;
    const auto records = recordsOf(dir.read("p.profile"), whole);
    ASSERT_TRUE(whole) << dir.read("p.profile");
    EXPECT_EQ(records.size(), 2u * (PerWriter - PerWriter / 10) + 2);
    EXPECT_EQ(records.at("old.klf"), "77 1 1 0");
    for (const char* name : {"a", "b"}) {
        for (int i = 0; i < PerWriter; ++i) {
            if (i % 10 != 9) {
                EXPECT_EQ(records.at(name + std::to_string(i) + ".klf"), std::to_string(i + 1) + " 1 0 0");
            }
        }
    }
    // The best of both: b's last time, and b's star.
    EXPECT_EQ(records.at("shared.klf"), std::to_string(1000 - 2 * 99 - 1) + " 2 0 0");
    EXPECT_TRUE(namesStartingWith(dir.path, "p.profile.tmp").empty());
}

// Two writers killed at random moments: the profile is always one of its whole versions, and
// nothing of the killed writes stays behind.
TEST(ProfileWriters, AKillAtARandomMomentNeverTearsTheProfile) {
    ScratchFolder dir("killed-writers");
    std::string seed;
    for (int i = 0; i < 200; ++i)
        seed += "seed" + std::to_string(i) + ".klf " + std::to_string(i + 1) + " 1 0 0\r\n";
    const std::string path = dir.write("p.profile", seed);
    std::mt19937 rng(12345);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> writers;
        for (int w = 0; w < 2; ++w)
            writers.push_back(spawn([&, w] {
                std::string error;
                for (int i = 0;; ++i)
                    Profile(path).store("w" + std::to_string(w) + "-" + std::to_string(i % 300) + ".klf",
                                        record(1000 - i, 1, 0, 0), error);
                return 0;
            }));
        for (const pid_t writer : writers) {
            const timespec pause = {0, static_cast<long>(rng() % 40000000L)};
            nanosleep(&pause, nullptr);
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }
        bool whole = false;
        const auto records = recordsOf(dir.read("p.profile"), whole);
        ASSERT_TRUE(whole) << "torn after the kill";
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(records.count("seed" + std::to_string(i) + ".klf"), 1u);
    }
    // The temporary files of writes killed before their rename go with the next write.
    std::string error;
    ASSERT_TRUE(Profile(path).store("after.klf", record(1, 1, 0, 0), error)) << error;
    EXPECT_TRUE(namesStartingWith(dir.path, "p.profile.tmp").empty());
}

// The player without privileges, as AsPlayer drops to; file permissions do not bind root.
bool dropToPlayer() {
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0);
}

// A profile in a folder the player may not write is rewritten where it stands. The store is killed
// before each of its system calls in turn: the file then holds the old profile, the new one, or
// the new one padded with blanks to the old length (which reads as the new one), never a mix.
TEST(ProfileWriters, AnInPlaceRewriteKilledBeforeAnySystemCallLeavesAWholeProfile) {
    struct Case {
        const char* name;
        std::string old, key;
        ProfileRecord stored;
        std::string updated;
    };
    const std::string tail = "c.klf 3 3 3 3\r\n";
    const Case cases[] = {
        {"shorter", "a.klf 1 1 1 0\r\nb.klf 99999 1 0 0 and old words\r\n" + tail, "b.klf",
         record(70, 3, 2, 0), "a.klf 1 1 1 0\r\nb.klf 70 3 2 0\r\n" + tail},
        {"longer", "a.klf 1 1 1 0\r\n" + tail, "new.klf", record(12, 1, 0, 0),
         "a.klf 1 1 1 0\r\n" + tail + "new.klf 12 1 0 0\r\n"},
    };
    ScratchFolder top("in-place", "/tmp");
    chmod(top.path.c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = top.file(c.name);
        mkdir(folder.c_str(), 0755);
        const std::string file = folder + "/Default.profile";
        bool finished = false;
        int kills = 0;
        for (int at = 1; !finished && at < 5000; ++at) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.old;
            chmod(file.c_str(), 0666);
            chmod(folder.c_str(), 0555);
            const pid_t child = fork();
            if (child == 0) {
                ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
                if (!dropToPlayer())
                    _exit(2);
                raise(SIGSTOP);
                std::string error;
                _exit(Profile(file).store(c.key, c.stored, error) ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
            int stops = 0;
            for (;;) {
                ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
                waitpid(child, &status, 0);
                if (WIFEXITED(status) || WIFSIGNALED(status)) {
                    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the store failed";
                    finished = true;
                    break;
                }
                // Entry and exit stops of each call alternate: kill at the entry of call `at`.
                if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80) && ++stops == 2 * at - 1) {
                    kill(child, SIGKILL);
                    waitpid(child, &status, 0);
                    ++kills;
                    break;
                }
            }
            chmod(folder.c_str(), 0755);
            const std::string now = top.read(std::string(c.name) + "/Default.profile");
            const bool padded = now.size() == c.old.size() &&
                                now.compare(0, c.updated.size(), c.updated) == 0 &&
                                now.find_first_not_of(' ', c.updated.size()) == std::string::npos;
            ASSERT_TRUE(now == c.old || now == c.updated || padded) << "killed at call " << at << ":\n"
                                                                    << now;
            EXPECT_TRUE(namesStartingWith(folder, "Default.profile.tmp").empty());
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(kills, 10);
        EXPECT_EQ(top.read(std::string(c.name) + "/Default.profile"), c.updated);
    }
}

// A link at the profile or the options is no file of the player's: it is not read, and the write
// puts a file in its place without a byte through the link. A folder there is refused, named.
TEST(PlayerFileWrites, ALinkAtTheProfileOrTheOptionsIsReplacedAndAFolderRefused) {
    ScratchFolder dir("links");
    const std::string profile = dir.file("Default.profile"), options = dir.file("options.cfg");
    const std::string other = dir.file("other.txt"), otherText = "a.klf 1 1 1 1\r\nshadows: off\n";
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        bool written;
    };
    const Kind kinds[] = {
        {"dangling link", [&](const std::string& p) { ASSERT_EQ(symlink("nowhere/x", p.c_str()), 0); }, true},
        {"link to another file", [&](const std::string& p) { ASSERT_EQ(symlink("other.txt", p.c_str()), 0); },
         true},
        {"link to a file that may not be written",
         [&](const std::string& p) {
             ASSERT_EQ(chmod(other.c_str(), 0444), 0);
             ASSERT_EQ(symlink("other.txt", p.c_str()), 0);
         },
         true},
        {"folder", [&](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }, false},
    };
    for (const Kind& kind : kinds) {
        for (const std::string& file : {profile, options}) {
            SCOPED_TRACE(std::string(kind.name) + " at " + file);
            std::system(("rm -rf '" + profile + "' '" + options + "' '" + other + "'").c_str());
            dir.write("other.txt", otherText);
            kind.make(file);
            std::string error;
            const bool written = file == profile ? Profile(profile).store("b.klf", record(7, 1, 0, 0), error)
                                                 : KeptOptions::write(options, GameOptions(), error);
            EXPECT_EQ(written, kind.written) << error;
            struct stat info;
            ASSERT_EQ(lstat(file.c_str(), &info), 0);
            if (kind.written) {
                EXPECT_TRUE(S_ISREG(info.st_mode));
                EXPECT_EQ(dir.read(file.substr(file.rfind('/') + 1)),
                          file == profile ? "b.klf 7 1 0 0\r\n" : "shadows: on\nmusic: on\nsound: on\n");
            } else {
                EXPECT_NE(error.find("\"" + file + "\""), std::string::npos) << error;
            }
            EXPECT_EQ(dir.read("other.txt"), otherText);
            EXPECT_NE(access(dir.file("nowhere").c_str(), F_OK), 0);
            chmod(other.c_str(), 0644);
        }
    }
}

// A FIFO (or another file that is no regular file) lying where a write of the player's files
// could go is passed over or replaced at once, never waited on.
TEST(PlayerFileWrites, AFifoAtATemporaryOrTargetPathIsNeverWaitedOn) {
    ScratchFolder dir("fifos");
    const std::string home = dir.file("home");
    mkdir(home.c_str(), 0755);
    PlayerFiles::Folders folders;
    std::string error;
    ASSERT_TRUE(PlayerFiles::locate(
        [&](const char* name) { return std::string(name) == "HOME" ? home.c_str() : nullptr; }, folders,
        error));
    ASSERT_TRUE(PlayerFiles::create(folders, error)) << error;
    const std::string profile = folders.data + "/profiles/Default.profile";
    const std::string options = folders.config + "/options.cfg";

    struct Case {
        const char* name;
        std::string fifo;
        std::function<bool()> write;
        bool written;
    };
    const auto storeRecord = [&] { return Profile(profile).store("a.klf", record(5, 1, 0, 0), error); };
    const auto writeOptions = [&] { return KeptOptions::write(options, GameOptions(), error); };
    const auto copyProfile = [&] {
        PlayerFiles::use(folders);
        return PlayerFiles::copyShippedProfile(error);
    };
    const Case cases[] = {
        {"first-start copy, FIFO at the temporary name", profile + ".tmp", copyProfile, true},
        {"profile, FIFO at the temporary name", profile + ".tmp", storeRecord, true},
        {"options, FIFO at the temporary name", options + ".tmp", writeOptions, true},
        {"profile that is a FIFO", profile, storeRecord, true},
        {"options that are a FIFO", options, writeOptions, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(profile.c_str());
        unlink(options.c_str());
        ASSERT_EQ(mkfifo(c.fifo.c_str(), 0644), 0);
        const pid_t child = spawn([&] { return c.write() ? 0 : 1; });
        EXPECT_EQ(waitFor(child, 5), c.written ? 0 : 1) << "-1: it waited on the FIFO";
        struct stat info;
        if (c.fifo == options || c.fifo == profile) {  // replaced by the file written
            EXPECT_TRUE(lstat(c.fifo.c_str(), &info) == 0 && S_ISREG(info.st_mode));
        }
        unlink(c.fifo.c_str());
        EXPECT_TRUE(namesStartingWith(folders.data + "/profiles", "Default.profile.tmp").empty());
        EXPECT_TRUE(namesStartingWith(folders.config, "options.cfg.tmp").empty());
    }
    PlayerFiles::useWorkingFolder();
}

}  // namespace
