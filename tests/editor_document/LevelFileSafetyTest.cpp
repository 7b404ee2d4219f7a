// What keeps a save from destroying a level file: the open file's stamp and what its read left
// out, the paths that lead nowhere, and the temporary files of killed saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include "editor/document/LevelFile.h"
#include "editor/document/LevelFileSafety.h"
#include "tests/game_menus/AsPlayer.h"

namespace fs = std::filesystem;

namespace {

class LevelFileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::TempDir() + "ed_safety_" + std::to_string(getpid());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string at(const std::string& name) const { return dir + "/" + name; }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Sets the file's modification time the given number of seconds into the past.
    static void age(const std::string& path, int seconds) {
        const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }

    std::string dir;
};

}  // namespace

TEST_F(LevelFileSafety, SaveAsksOnlyWhenTheOpenFileWasMisreadOrChangedSince) {
    const std::string level = at("level.klf");
    write(level, "levelName: mine\r\n\r\nblocks:\r\n");

    LevelFileGuard guard;
    EXPECT_EQ(guard.questionBeforeWriting(level), "");  // no file open
    guard.opened(level, FileStamp::of(level), "");
    EXPECT_EQ(guard.questionBeforeWriting(level), "");
    EXPECT_EQ(guard.questionBeforeWriting(at("other.klf")), "");

    // Rewritten in place with the same size and its old modification time put back: the change
    // time, which no program can set back, tells.
    struct stat before {};
    ASSERT_EQ(stat(level.c_str(), &before), 0);
    write(level, "levelName: your\r\n\r\nblocks:\r\n");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, level.c_str(), times, 0), 0);
    const std::string changed = guard.questionBeforeWriting(level);
    EXPECT_EQ(changed,
              "\"level.klf\" has been changed by another program since it was opened.\n"
              "Saving replaces those changes with the level as shown here.\nReplace it?");
    // Any spelling of the same file is the same file; a link to it is not (a save refuses it).
    EXPECT_EQ(guard.questionBeforeWriting(dir + "/./level.klf"), changed);
    fs::create_symlink("level.klf", at("link.klf"));
    EXPECT_EQ(guard.questionBeforeWriting(at("link.klf")), "");

    // Once saved, the file holds the level: nothing to ask until it changes again, now by a
    // program that replaces it with another file.
    guard.saved(level);
    EXPECT_EQ(guard.questionBeforeWriting(level), "");
    write(at("new.klf"), "replaced");
    fs::rename(at("new.klf"), level);
    EXPECT_NE(guard.questionBeforeWriting(level).find("since it was last saved"), std::string::npos);

    // A file that is gone has nothing to lose.
    fs::remove(level);
    EXPECT_EQ(guard.questionBeforeWriting(level), "");
}

TEST_F(LevelFileSafety, AMisreadFileOrOneMadeElsewhereIsNotReplacedWithoutAQuestion) {
    const std::string level = at("level.klf");
    write(level, "levelName: x\r\n");
    LevelFileGuard guard;
    guard.opened(level, FileStamp::of(level), "- no \"blocks:\" line was found, so no blocks were read\n");
    EXPECT_EQ(
        guard.questionBeforeWriting(level),
        "\"level.klf\" was not read whole when it was opened:\n"
        "- no \"blocks:\" line was found, so no blocks were read\n"
        "Saving replaces the file with the level as shown here, without what was not read.\nReplace it?");
    write(level, "levelName: changed too\r\n");
    EXPECT_NE(guard.questionBeforeWriting(level).find("The file has been changed by another program"),
              std::string::npos);
    guard.saved(level);
    EXPECT_EQ(guard.questionBeforeWriting(level), "");

    // Started under a name no file had: one made there since is not overwritten unasked.
    guard.opened(at("fresh.klf"), FileStamp(), "");
    EXPECT_EQ(guard.questionBeforeWriting(at("fresh.klf")), "");
    write(at("fresh.klf"), "someone else's");
    EXPECT_NE(guard.questionBeforeWriting(at("fresh.klf")).find("has been created by another program"),
              std::string::npos);
    guard.forget();
    EXPECT_EQ(guard.questionBeforeWriting(at("fresh.klf")), "");
}

// Two editors have one level open and save it at the same moment, each with an edit of its own:
// one writes, the other finds the file changed and asks, every time.
TEST_F(LevelFileSafety, OfTwoEditorsSavingAtOnceTheSecondAsks) {
    const std::string level = at("level.klf");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        write(level, "levelName: before\r\n\r\nblocks:\r\n");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t editors[2];
        for (int e = 0; e < 2; ++e) {
            editors[e] = fork();
            if (editors[e] == 0) {
                LevelFileGuard guard;
                guard.opened(level, FileStamp::of(level), "");
                close(go[1]);
                char start;
                if (::read(go[0], &start, 1) != 0)
                    _exit(3);
                std::string question, error;
                const GuardedSave result = guard.save(
                    level, false,
                    [&] {
                        return writeDocumentFile(level, "levelName: edit " + std::to_string(e) + "\n", error);
                    },
                    question);
                _exit(result == GuardedSave::Saved ? 0
                      : result == GuardedSave::Ask &&
                              question.find("changed by another program") != std::string::npos
                          ? 10
                          : 1);
            }
        }
        close(go[0]);
        close(go[1]);  // both save now
        int results[2];
        for (int e = 0; e < 2; ++e) {
            int status = 0;
            ASSERT_EQ(waitpid(editors[e], &status, 0), editors[e]);
            results[e] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ASSERT_EQ(results[0] + results[1], 10) << results[0] << " " << results[1];
        EXPECT_EQ(read(level), "levelName: edit " + std::to_string(results[0] == 0 ? 0 : 1) + "\r\n");
    }
}

// A FIFO where a save could write (a name of its temporary files, or the level itself) is passed
// over or reported at once, never opened and waited on.
TEST_F(LevelFileSafety, AFifoWhereASaveWritesIsNeverWaitedOn) {
    const std::string level = at("level.klf");
    struct Case {
        std::string fifo;
        bool saved;
    };
    const Case cases[] = {{saveTempTemplate(level).replace(level.size() + 8, 6, "abc123"), true},
                          {level, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        fs::remove(level);
        ASSERT_EQ(mkfifo(c.fifo.c_str(), 0644), 0);
        age(c.fifo, 60);
        const pid_t save = fork();
        if (save == 0) {
            std::string error;
            _exit(writeDocumentFile(level, "levelName: x\n", error) ? 0 : 1);
        }
        int status = -1;
        // A save that waits on the FIFO never returns; one that does not returns at once, or
        // within a minute on a busy machine.
        for (int tick = 0; tick < 6000 && waitpid(save, &status, WNOHANG) != save; ++tick)
            usleep(10000);
        if (kill(save, SIGKILL) == 0)
            waitpid(save, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the save waited on the FIFO";
        EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == 0, c.saved);
        fs::remove(c.fifo);
    }
}

TEST_F(LevelFileSafety, PathsThatLeadNowhereSayWhy) {
    write(at("level.klf"), "x");
    fs::create_symlink("loop-b.klf", at("loop-a.klf"));
    fs::create_symlink("loop-a.klf", at("loop-b.klf"));
    fs::create_symlink("gone.klf", at("dangling.klf"));
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {at("level.klf"), ""},
        {at("new.klf"), ""},  // a new level, saved there later
        {dir, ""},            // exists: the reader refuses it with its own message
        {at("loop-a.klf"), "the path runs into a loop of symbolic links"},
        {at("dangling.klf"), "it is a symbolic link to \"gone.klf\", which does not exist"},
        {at("no-folder/new.klf"), "the folder \"" + at("no-folder") + "\" does not exist"},
        {at("level.klf/new.klf"), "a part of the path that should be a folder is not one"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelPathProblem(c.path), c.problem) << c.path;

    // Only a user without the right to enter a folder is refused at its door.
    if (geteuid() != 0) {
        fs::create_directories(at("closed"));
        fs::permissions(at("closed"), fs::perms::none);
        EXPECT_EQ(levelPathProblem(at("closed/level.klf")),
                  "a folder on the way to it may not be entered (permission denied)");
        fs::permissions(at("closed"), fs::perms::owner_all);
    }
}

// Only the temporary files a killed save of this very level left behind go: stale ones, named
// exactly as the writer names them, plain files not held by a save in progress.
TEST_F(LevelFileSafety, OnlyStaleTemporaryFilesOfTheLevelAreRemoved) {
    const std::string level = at("level.klf");
    write(level, "kept");
    const std::string stale[] = {at("level.klf.saving~a1B2c3"), at("level.klf.saving~ZZZZZZ")};
    for (const std::string& path : stale) {
        write(path, "half a level");
        age(path, 3600);
    }
    const std::string held = at("level.klf.saving~held00");
    const std::string fresh = at("level.klf.saving~fresh0");
    std::vector<std::string> kept = {held,
                                     fresh,
                                     at("level.klf.saving~abc"),
                                     at("level.klf.saving~abcdefg"),
                                     at("level.klf.saving~abc-ef"),
                                     at("other.klf.saving~abcdef"),
                                     at("level.klf.bak.saving~abcdef"),
                                     at("level.klf.saving~folder"),
                                     at("level.klf.saving~linked")};
    for (const std::string& path : kept) {
        if (path == at("level.klf.saving~folder"))
            fs::create_directories(path);
        else if (path == at("level.klf.saving~linked"))
            fs::create_symlink("level.klf", path);
        else
            write(path, "not ours to remove");
        if (path != fresh)
            age(path, 3600);
    }
    // A save in progress holds its file locked.
    const int lock = open(held.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    removeStaleSaveFiles(level);
    for (const std::string& path : stale)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(fs::symlink_status(path).type() != fs::file_type::not_found) << path;
    EXPECT_EQ(read(level), "kept");

    // A save removes them too.
    write(stale[0], "half a level");
    age(stale[0], 3600);
    std::string error;
    ASSERT_TRUE(writeDocumentFile(level, "saved\n", error)) << error;
    EXPECT_FALSE(fs::exists(stale[0]));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_EQ(read(level), "saved\r\n");
    // Let go, the held one is as stale as the others.
    close(lock);
    removeStaleSaveFiles(level);
    EXPECT_FALSE(fs::exists(held));
}

// A name the file system or the game's level list cannot take is refused before anything is
// written: a control character, or a name too long once a save's temporary name (14 bytes longer)
// is made of it. Blanks, digits and other letters are fine.
TEST_F(LevelFileSafety, NamesTheFileSystemOrTheGamesListCannotTakeAreRefused) {
    const auto named = [&](std::size_t bytes) { return at(std::string(bytes - 4, 'n') + ".klf"); };
    const struct {
        std::string path;
        const char* problem;  // "" when the name is fine
    } cases[] = {
        {at("level3.klf 0 3 3 3.klf"), ""},
        {at("\xc3\xa9t\xc3\xa9 2.klf"), ""},
        {named(241), ""},
        {at("two\nlines.klf"), "line break, a tab or another control character"},
        {at("tab\there.klf"), "control character"},
        {at("escape\x1b.klf"), "control character"},
        {at("delete\x7f.klf"), "control character"},
        {named(242), "its file name is 242 bytes long, and here a file name may be at most 241"},
        {named(255), "255 bytes long"},
        {named(300), "300 bytes long"},
    };
    for (const auto& c : cases) {
        const std::string problem = fileNameProblem(c.path);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.path;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.path << ": " << problem;
        std::string error;
        EXPECT_EQ(writeDocumentFile(c.path, "levelName: x\n", error), *c.problem == '\0') << error;
        if (*c.problem != '\0') {
            EXPECT_EQ(error, "Couldn't save \"" + c.path + "\": " + problem +
                                 ".\nSave As saves the level under another name.");
            std::error_code tooLong;
            EXPECT_FALSE(fs::exists(c.path, tooLong)) << c.path;
        }
    }
}

// A save that the system refuses says the system's reason for the call that failed.
TEST_F(LevelFileSafety, ARefusedSaveSaysTheSystemsReason) {
    // Set up by whoever runs the tests, saved by a player without privileges: a folder the player
    // may not write, and a file the player may not write that is not write-protected.
    fs::create_directories(at("closed"));
    fs::permissions(at("closed"), fs::perms(0555));
    write(at("theirs.klf"), "theirs");
    fs::permissions(at("theirs.klf"), fs::perms(0464));
    const std::string result = asPlayer([&] {
        std::string report, error;
        writeDocumentFile(at("closed/new.klf"), "levelName: x\n", error);
        report += error + "\n";
        writeDocumentFile(at("theirs.klf"), "levelName: x\n", error);
        return report + error;
    });
    fs::permissions(at("closed"), fs::perms::owner_all);
    EXPECT_EQ(result, "Couldn't create a temporary file beside \"" + at("closed/new.klf") +
                          "\": Permission denied\nCouldn't save \"" + at("theirs.klf") +
                          "\": Permission denied.");
    EXPECT_EQ(read(at("theirs.klf")), "theirs");
}
