// Writing a file whole under rules of its own: a file its user keeps passes its permissions on,
// the game's files take their own, and a failed write says where it failed.
#include "common/WholeFile.h"
#include "tests/game_menus/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(WholeFile, AKeptFilePassesItsPermissionsOnAndAFailureSaysWhere) {
    ScratchFolder dir("whole-file");
    const mode_t umaskBefore = umask(022);
    WholeFile::Rules kept;
    kept.tempMark = ".saving~";
    kept.mode = 0666;
    kept.keepsOwnerAndMode = true;
    WholeFile::Failure failure;

    const struct {
        mode_t before;
        bool keeps;
        mode_t after;
    } cases[] = {{0640, true, 0640}, {0604, true, 0604}, {0640, false, 0644}};
    for (const auto& c : cases) {
        const std::string path = dir.write("level", "old");
        chmod(path.c_str(), c.before);
        EXPECT_TRUE(WholeFile::write(path, "new", c.keeps ? kept : WholeFile::Rules(), failure));
        EXPECT_EQ(dir.read("level"), "new");
        EXPECT_EQ(modeOf(path), c.after) << std::oct << c.before << " " << c.keeps;
    }
    // A new file takes the rules' permissions less the umask.
    ASSERT_TRUE(WholeFile::write(dir.file("new"), "made", kept, failure));
    EXPECT_EQ(modeOf(dir.file("new")), 0644u);

    // The folder refuses the temporary file; a folder at the name refuses the rename. Neither
    // leaves a temporary file behind.
    EXPECT_FALSE(WholeFile::write(dir.file("none/level"), "x", kept, failure));
    EXPECT_EQ(failure.step, WholeFile::Failure::Step::Create);
    EXPECT_EQ(failure.error, ENOENT);
    mkdir(dir.file("folder").c_str(), 0755);
    EXPECT_FALSE(WholeFile::write(dir.file("folder"), "x", kept, failure));
    EXPECT_EQ(failure.step, WholeFile::Failure::Step::Replace);
    EXPECT_EQ(failure.error, EISDIR);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().string().find(".saving~"), std::string::npos) << entry.path();
    umask(umaskBefore);
}

}  // namespace
