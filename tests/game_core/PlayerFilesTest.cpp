// The player's files: where the XDG rules put them, how their folders are made, and the first
// profile a new player gets.
#include "common/GamePaths.h"
#include "common/PlayerFiles.h"
#include "game/core/profile/Profile.h"
#include "tests/game_menus/AsPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the lookup the PlayerFiles functions take in place of the real environment. The map is
// captured by copy, so each returned pointer points into the lambda's own strings and stays valid
// as long as the function lives. A name not in the map gives nullptr, which is how a variable that
// is not set differs from one set to "".
PlayerFiles::Environment environment(const std::map<std::string, std::string>& values) {
    return [values](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

// Each folder comes from its own XDG variable when that is an absolute path, and otherwise from
// HOME plus ".config", ".local/share" or ".local/state". The "/d/" case shows a trailing slash
// gives "/d/korvanth", not "/d//korvanth".
TEST(PlayerFiles, EachFolderFollowsItsVariableWhenAbsoluteAndHomeOtherwise) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        const char* config;
        const char* data;
        const char* state;
    };
    const Case cases[] = {
        {"only HOME",
         {{"HOME", "/home/ann"}},
         "/home/ann/.config/korvanth",
         "/home/ann/.local/share/korvanth",
         "/home/ann/.local/state/korvanth"},
        {"every variable",
         {{"HOME", "/home/ann"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_DATA_HOME", "/d/"},
          {"XDG_STATE_HOME", "/s"}},
         "/c/korvanth",
         "/d/korvanth",
         "/s/korvanth"},
        {"relative and empty values are ignored",
         {{"HOME", "/home/ann"},
          {"XDG_CONFIG_HOME", "rel/config"},
          {"XDG_DATA_HOME", ""},
          {"XDG_STATE_HOME", "/var/st"}},
         "/home/ann/.config/korvanth",
         "/home/ann/.local/share/korvanth",
         "/var/st/korvanth"},
        {"no HOME needed when every variable is set",
         {{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
         "/c/korvanth",
         "/d/korvanth",
         "/s/korvanth"},
    };
    // ASSERT stops at the first case that cannot be located, printing its name and locate's error;
    // the folder checks after it only EXPECT, so every field is compared.
    for (const Case& c : cases) {
        PlayerFiles::Folders folders;
        std::string error;
        ASSERT_TRUE(PlayerFiles::locate(environment(c.variables), folders, error)) << c.name << ": " << error;
        EXPECT_EQ(folders.config, c.config) << c.name;
        EXPECT_EQ(folders.data, c.data) << c.name;
        EXPECT_EQ(folders.state, c.state) << c.name;
    }

    // An absolute XDG_CONFIG_HOME does not save a relative HOME: the data and state folders still
    // fall back to HOME, so locate fails and its error names HOME. With no variables at all it
    // fails too.
    PlayerFiles::Folders folders;
    std::string error;
    EXPECT_FALSE(PlayerFiles::locate(environment({{"HOME", "relative/home"}, {"XDG_CONFIG_HOME", "/c"}}),
                                     folders, error));
    EXPECT_NE(error.find("HOME"), std::string::npos) << error;
    EXPECT_FALSE(PlayerFiles::locate(environment({}), folders, error));
}

// Gives each test an empty root folder. TearDown puts PlayerFiles and GamePaths back to the
// working folder and build tree, so a later test that assumes those defaults is not misled. The
// chmod before rm matters because some cases leave folders at 0555, which rm could not empty.
class PlayerFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::system(("rm -rf '" + root + "'").c_str());
        mkdir(root.c_str(), 0755);
    }
    void TearDown() override {
        PlayerFiles::useWorkingFolder();
        GamePaths::useBuildTree();
        std::system(("chmod -R u+rwx '" + root + "' 2>/dev/null; rm -rf '" + root + "'").c_str());
    }
    // Keeps the permission bits together with the set-id and sticky bits, and gives 0 when stat
    // fails, so a folder that was never made fails the mode comparison instead of passing.
    static mode_t modeOf(const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // Reads in binary so CR LF line ends are compared byte for byte.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Locate's result is not checked: with an absolute base, HOME alone is enough, as the "only
    // HOME" case above shows.
    PlayerFiles::Folders foldersUnder(const std::string& base) const {
        PlayerFiles::Folders folders;
        std::string error;
        PlayerFiles::locate(environment({{"HOME", base}}), folders, error);
        return folders;
    }

    // The process id in the name keeps two test runs in the same build tree out of each other's
    // folders.
    const std::string root = std::string(KORV_BINARY_DIR) + "/tests/player-files-" + std::to_string(getpid());
};

// Only ".config" exists beforehand and it keeps its 0755. Every folder create has to make, down to
// "UserCreated" under the data folder, is made 0700.
TEST_F(PlayerFolders, MissingFoldersAreMadeForThePlayerAloneAndExistingOnesKeepTheirMode) {
    const std::string home = root + "/home";
    mkdir(home.c_str(), 0755);
    mkdir((home + "/.config").c_str(), 0755);
    const PlayerFiles::Folders folders = foldersUnder(home);
    std::string error;
    ASSERT_TRUE(PlayerFiles::create(folders, error)) << error;

    EXPECT_EQ(modeOf(home + "/.config"), 0755u);
    for (const std::string& made : {folders.config, home + "/.local", home + "/.local/share", folders.data,
                                    home + "/.local/state", folders.state, folders.data + "/UserCreated"})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    // Made again: nothing to do.
    EXPECT_TRUE(PlayerFiles::create(folders, error)) << error;
}

// A regular file stands where HOME should be a folder, so the first folder create tries,
// "~/.config", cannot be made, and the error names it.
TEST_F(PlayerFolders, AFolderThatCannotBeMadeIsNamed) {
    const std::string home = root + "/home";
    std::ofstream(home.c_str()) << "a file where HOME should be";
    std::string error;
    EXPECT_FALSE(PlayerFiles::create(foldersUnder(home), error));
    EXPECT_NE(error.find(home + "/.config"), std::string::npos) << error;
}

// A folder of the player's that cannot be had never stops the game: each one's files are not kept
// (their paths are empty), and what is lost is said naming the folder and the system's reason. The
// rest is kept as usual. Run by a player without privileges (root may write anywhere).
TEST_F(PlayerFolders, FoldersThatCannotBeHadAreSaidAndTheirFilesAreNotKept) {
    // A file where a folder is wanted, a folder made 0555 that may not be written, and a home that
    // each case rebuilds.
    const std::string file = root + "/a-file", readOnly = root + "/read-only", home = root + "/home";
    std::ofstream(file) << "no folder";
    mkdir(readOnly.c_str(), 0555);
    mkdir(home.c_str(), 0755);
    const std::string settings = "Your settings and options cannot be kept: ";
    const std::string records = "Your records and your own levels cannot be kept: ";
    const std::string logs = "The logs cannot be kept: ";
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        std::function<void()> make;
        std::vector<std::string> said;
        // Three characters in config, data, state order: "c", "d" or "s" when that folder is used,
        // "-" when it is not. For example, "-ds" means only the config folder was lost.
        std::string kept;  // which of the config, data and state folders are used
    };
    const std::string noFolder = "\" cannot be made: Not a directory.";
    const std::string denied = "\" cannot be made: Permission denied.";
    const Case cases[] = {
        {"XDG_CONFIG_HOME names a file",
         {{"HOME", home}, {"XDG_CONFIG_HOME", file}},
         [] {},
         {settings + "the folder \"" + file + "/korvanth" + noFolder},
         "-ds"},
        {"XDG_STATE_HOME names a file",
         {{"HOME", home}, {"XDG_STATE_HOME", file}},
         [] {},
         {logs + "the folder \"" + file + "/korvanth" + noFolder},
         "cd-"},
        {"XDG_DATA_HOME names a folder that may not be written",
         {{"HOME", home}, {"XDG_DATA_HOME", readOnly}},
         [] {},
         {records + "the folder \"" + readOnly + "/korvanth" + denied},
         "c-s"},
        {"~/.local may not be written",
         {{"HOME", home}},
         [&] { mkdir((home + "/.local").c_str(), 0555); },
         {records + "the folder \"" + home + "/.local/share" + denied,
          logs + "the folder \"" + home + "/.local/state" + denied},
         "c--"},
        {"HOME may not be written",
         {{"HOME", readOnly}},
         [] {},
         {settings + "the folder \"" + readOnly + "/.config" + denied,
          records + "the folder \"" + readOnly + "/.local" + denied,
          logs + "the folder \"" + readOnly + "/.local" + denied},
         "---"},
        {"HOME not set",
         {{"XDG_DATA_HOME", home}, {"XDG_STATE_HOME", home}},
         [] {},
         {settings + "neither XDG_CONFIG_HOME nor HOME names a folder by its absolute path."},
         "-ds"},
        {"HOME empty",
         {{"HOME", ""}, {"XDG_CONFIG_HOME", home}},
         [] {},
         {records + "neither XDG_DATA_HOME nor HOME names a folder by its absolute path.",
          logs + "neither XDG_STATE_HOME nor HOME names a folder by its absolute path."},
         "c--"},
    };
    // Rebuilds the home before each case. The chmod comes first because the "~/.local" case leaves
    // a 0555 folder inside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("chmod -R u+rwx '" + home + "'; rm -rf '" + home + "'").c_str());
        mkdir(home.c_str(), 0755);
        // Runs the case's own preparation after the home is made, and before the chown below, so a
        // folder it makes belongs to the player as well.
        c.make();
        // The home is the player's; without privileges asPlayer is "nobody" under root.
        if (geteuid() == 0)
            ASSERT_EQ(std::system(("chown -R 65534:65534 '" + home + "'").c_str()), 0);
        // The environment is applied and reset inside the lambda, so useWorkingFolder runs before
        // asPlayer returns. Only the text built here is compared.
        const std::string result = asPlayer([&] {
            PlayerFiles::useWhatCanBeHad(environment(c.variables));
            // Stands for each folder by one file kept in it: ogreConfig for config, profile for
            // data, ogreLog for state. For "HOME may not be written" all three are empty, giving
            // "---".
            std::string seen = std::string(PlayerFiles::ogreConfig().empty() ? "-" : "c") +
                               (PlayerFiles::profile().empty() ? "-" : "d") +
                               (PlayerFiles::ogreLog().empty() ? "-" : "s") + "\n";
            for (const std::string& note : PlayerFiles::whatCannotBeKept())
                seen += note + "\n";
            PlayerFiles::useWorkingFolder();
            return seen;
        });
        // The notes are compared in their order (settings, then records, then logs), so reordering
        // whatCannotBeKept's output breaks this test.
        std::string expected = c.kept + "\n";
        for (const std::string& note : c.said)
            expected += note + "\n";
        EXPECT_EQ(result, expected);
    }
}

// Before use, the files are relative to the working folder and there is no options file ("").
// After use, each lies in the folder of its kind.
TEST_F(PlayerFolders, ThePlayersFilesLieInTheFoldersOnceTheyAreUsed) {
    EXPECT_EQ(PlayerFiles::ogreConfig(), "ogre.cfg");
    EXPECT_EQ(PlayerFiles::ogreLog(), "Ogre.log");
    EXPECT_EQ(PlayerFiles::profile(), "../data/profiles/Default.profile");
    EXPECT_EQ(PlayerFiles::options(), "");
    EXPECT_EQ(PlayerFiles::customFolders(), std::vector<std::string>{"../UserCreated/"});

    const PlayerFiles::Folders folders = foldersUnder("/home/ann");
    PlayerFiles::use(folders);
    EXPECT_EQ(PlayerFiles::ogreConfig(), "/home/ann/.config/korvanth/ogre.cfg");
    EXPECT_EQ(PlayerFiles::options(), "/home/ann/.config/korvanth/options.cfg");
    EXPECT_EQ(PlayerFiles::ogreLog(), "/home/ann/.local/state/korvanth/Ogre.log");
    EXPECT_EQ(PlayerFiles::ceguiLog(), "/home/ann/.local/state/korvanth/CEGUI.log");
    EXPECT_EQ(PlayerFiles::profile(), "/home/ann/.local/share/korvanth/profiles/Default.profile");
    // The profile's default path follows PlayerFiles, so a Profile made with no path reads and
    // writes the player's file.
    EXPECT_EQ(Profile::defaultPath(), PlayerFiles::profile());
    const std::vector<std::string> custom = {"../UserCreated/",
                                             "/home/ann/.local/share/korvanth/UserCreated/"};
    EXPECT_EQ(PlayerFiles::customFolders(), custom);
    // A level of either custom folder is kept under its file name.
    EXPECT_EQ(Profile::keyForLevelPath("/home/ann/.local/share/korvanth/UserCreated/mine.klf"), "mine.klf");
    EXPECT_EQ(Profile::keyForLevelPath("../UserCreated/theirs.klf"), "theirs.klf");
}

// An install lists its own levels, then those its administrator added for every player (outside
// the package manager's tree, when it has one), then the player's; each is kept under its file name.
TEST_F(PlayerFolders, AnInstallListsItsOwnItsAdministratorsAndThePlayersLevels) {
    // A data folder and a resources.cfg are made before useInstallRoot is asked to accept this
    // folder.
    const std::string install = root + "/install";
    mkdir(install.c_str(), 0755);
    mkdir((install + "/data").c_str(), 0755);
    std::ofstream(install + "/resources.cfg") << "";
    ASSERT_TRUE(GamePaths::useInstallRoot(install));
    PlayerFiles::use(foldersUnder("/home/ann"));

    // The administrator's folder may be absent on this system; then only the install's folder and
    // the player's are listed.
    const std::string local = GamePaths::localCustomFolder();
    std::vector<std::string> expected = {install + "/UserCreated/"};
    if (!local.empty())
        expected.push_back(local);
    expected.push_back("/home/ann/.local/share/korvanth/UserCreated/");
    EXPECT_EQ(PlayerFiles::customFolders(), expected);
    for (const std::string& folder : expected)
        EXPECT_EQ(Profile::keyForLevelPath(folder + "shared.klf"), "shared.klf") << folder;
}

// The shipped line ends in CR LF, so an exact byte comparison would catch a copy that changes line
// ends.
TEST_F(PlayerFolders, ANewPlayerStartsFromACopyOfTheShippedProfile) {
    // An install of our own, whose shipped profile holds a record.
    const std::string install = root + "/install";
    mkdir(install.c_str(), 0755);
    mkdir((install + "/data").c_str(), 0755);
    mkdir((install + "/data/profiles").c_str(), 0755);
    std::ofstream(install + "/resources.cfg") << "";
    const std::string shipped = "level1.klf 0 0 0 0\r\n";
    std::ofstream(install + "/data/profiles/Default.profile", std::ios::binary) << shipped;
    ASSERT_TRUE(GamePaths::useInstallRoot(install));

    const PlayerFiles::Folders folders = foldersUnder(root + "/home");
    std::string error;
    ASSERT_TRUE(PlayerFiles::create(folders, error)) << error;
    PlayerFiles::use(folders);
    ASSERT_TRUE(PlayerFiles::copyShippedProfile(error)) << error;
    EXPECT_EQ(read(PlayerFiles::profile()), shipped);
    // grep -q exits 1 when no name contains "tmp"; std::system returns the wait status, 1 shifted
    // left by 8, which is 256. Any other value means a leftover file matched or the command
    // failed.
    EXPECT_EQ(std::system(("ls -A '" + folders.data + "/profiles' | grep -q tmp").c_str()), 256)
        << "a temporary file was left behind";

    // The player's own profile is never replaced, and the shipped one is only read.
    std::string storeError;
    // Profile() writes to PlayerFiles::profile(), so the player now has a record of their own. The
    // second copy must keep that record, and the shipped file must stay unchanged.
    ASSERT_TRUE(Profile().store("mine.klf", ProfileRecord{12, 1, 1, 0}, storeError)) << storeError;
    ASSERT_TRUE(PlayerFiles::copyShippedProfile(error)) << error;
    EXPECT_EQ(read(PlayerFiles::profile()), shipped + "mine.klf 12 1 1 0\r\n");
    EXPECT_EQ(read(install + "/data/profiles/Default.profile"), shipped);
}

// A link or a FIFO at a file of the player's is no file of the game's: the first-start copy of the
// profile takes its place, never writing through it, and the menu has nothing to say of it. A
// folder at a log's name is said.
TEST_F(PlayerFolders, ALinkOrFifoAtThePlayersFilesIsReplacedAndAFolderAtALogIsSaid) {
    // A symbolic link to another player's profile sits at the profile's path and a FIFO at the
    // options path. Neither is reported, as the check after them shows.
    const PlayerFiles::Folders folders = foldersUnder(root + "/home");
    std::string error;
    ASSERT_TRUE(PlayerFiles::create(folders, error)) << error;
    PlayerFiles::use(folders);
    const std::string other = root + "/other.profile";
    std::ofstream(other, std::ios::binary) << "theirs.klf 1 1 1 1\r\n";
    ASSERT_EQ(symlink(other.c_str(), PlayerFiles::profile().c_str()), 0);
    ASSERT_EQ(mkfifo(PlayerFiles::options().c_str(), 0600), 0);
    EXPECT_TRUE(PlayerFiles::whatCannotBeKept().empty());

    ASSERT_TRUE(PlayerFiles::copyShippedProfile(error)) << error;
    struct stat info;
    // lstat, not stat, so it is the entry itself that must now be a regular file; stat would
    // follow a link that was still there.
    ASSERT_EQ(lstat(PlayerFiles::profile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(read(PlayerFiles::profile()), read(PlayerFiles::shippedProfile()));
    // The file the link pointed to is unchanged, so the copy replaced the link and did not write
    // through it.
    EXPECT_EQ(read(other), "theirs.klf 1 1 1 1\r\n");

    // A folder where a log is written is reported, naming the log.
    ASSERT_EQ(mkdir(PlayerFiles::ogreLog().c_str(), 0700), 0);
    EXPECT_EQ(PlayerFiles::whatCannotBeKept(),
              std::vector<std::string>{"The log \"" + PlayerFiles::ogreLog() +
                                       "\" cannot be kept: it is a folder."});
}

// A regular file stands where the profiles folder should be, so the copy fails, and its error
// names the player's profile path.
TEST_F(PlayerFolders, AProfileThatCannotBeCopiedIsReported) {
    const PlayerFiles::Folders folders = foldersUnder(root + "/home");
    std::string error;
    ASSERT_TRUE(PlayerFiles::create(folders, error)) << error;
    PlayerFiles::use(folders);
    // The build tree ships a profile; a file where the profiles folder should be stops the copy.
    rmdir((folders.data + "/profiles").c_str());
    std::ofstream(folders.data + "/profiles") << "no folder";
    EXPECT_FALSE(PlayerFiles::copyShippedProfile(error));
    EXPECT_NE(error.find(PlayerFiles::profile()), std::string::npos) << error;
}

}  // namespace
