// The logs the game writes a line at a time: each run starts a new file in place of whatever lies
// at the name, never writing through a link or waiting on a FIFO.
#include "game/core/LogFile.h"
#include "tests/game_menus/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(LogFile, ANewLogTakesThePlaceOfWhateverLiesAtItsNameButAFolder) {
    ScratchFolder dir("log-file");
    const std::string log = dir.file("Ogre.log"), other = dir.file("other.txt");
    struct Case {
        const char* name;
        std::function<void()> make;
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"an old log", [&] { dir.write("Ogre.log", "an old run\n"); }, true},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }, true},
        {"a dangling link", [&] { ASSERT_EQ(symlink("nowhere/log", log.c_str()), 0); }, true},
        {"a link to another file", [&] { ASSERT_EQ(symlink("other.txt", log.c_str()), 0); }, true},
        {"a link to a file that may not be written",
         [&] {
             ASSERT_EQ(chmod(other.c_str(), 0444), 0);
             ASSERT_EQ(symlink("other.txt", log.c_str()), 0);
         },
         true},
        {"a folder", [&] { ASSERT_EQ(mkdir(log.c_str(), 0700), 0); }, false},
    };
    alarm(20);  // ends the test process if anything waits on the FIFO
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + log + "' '" + other + "'").c_str());
        dir.write("other.txt", "another file\n");
        c.make();
        {
            LogFile file(log);
            EXPECT_EQ(file.isKept(), c.kept);
            EXPECT_EQ(file.why(), c.kept ? "" : "it is a folder");
            file.write("first line");
            file.write("second line");
        }
        struct stat info;
        ASSERT_EQ(lstat(log.c_str(), &info), 0);
        if (c.kept) {
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(dir.read("Ogre.log"), "first line\nsecond line\n");
        } else {
            EXPECT_TRUE(S_ISDIR(info.st_mode));
        }
        EXPECT_EQ(dir.read("other.txt"), "another file\n");
        EXPECT_NE(access(dir.file("nowhere").c_str(), F_OK), 0);
    }
    alarm(0);
    chmod(other.c_str(), 0644);
}

// Ogre logs from its work queue's threads as well as from the main one: every line arrives whole,
// none over another.
TEST(LogFile, LinesFromSeveralThreadsAreEachWritten) {
    ScratchFolder dir("log-threads");
    constexpr int Threads = 4, Lines = 2000;
    {
        LogFile log(dir.file("Ogre.log"));
        std::vector<std::thread> writers;
        for (int t = 0; t < Threads; ++t)
            writers.emplace_back([&log, t] {
                for (int i = 0; i < Lines; ++i)
                    log.write("thread " + std::to_string(t) + " line " + std::to_string(i) +
                              std::string(static_cast<std::size_t>(i % 97), '.'));
            });
        for (std::thread& writer : writers)
            writer.join();
    }
    std::istringstream text(dir.read("Ogre.log"));
    std::vector<int> next(Threads, 0);
    std::string line;
    int count = 0;
    while (std::getline(text, line)) {
        int t = -1, i = -1;
        char rest[8] = "";
        ASSERT_GE(std::sscanf(line.c_str(), "thread %d line %d%7s", &t, &i, rest), 2) << line;
        ASSERT_TRUE(t >= 0 && t < Threads) << line;
        // Each thread's lines in its own order, each with its own length.
        EXPECT_EQ(i, next[t]) << line;
        EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) +
                            std::string(static_cast<std::size_t>(i % 97), '.'));
        next[t] = i + 1;
        ++count;
    }
    EXPECT_EQ(count, Threads * Lines);
}

}  // namespace
