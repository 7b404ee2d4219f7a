// Where the game finds its data: the build tree's relative layout, or an install's data root.
#include "common/GamePaths.h"
#include "game/core/profile/MapList.h"
#include "game/core/profile/Profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(GamePaths, WithoutAnInstallEveryPathIsRelativeToTheProgramFolder) {
    GamePaths::useBuildTree();
    EXPECT_EQ(GamePaths::dataFolder(), "../data/");
    EXPECT_EQ(GamePaths::data("config/text.txt"), "../data/config/text.txt");
    EXPECT_EQ(GamePaths::installCustomFolder(), "../UserCreated/");
    EXPECT_EQ(GamePaths::localCustomFolder(), "");
    EXPECT_EQ(GamePaths::startupFile("resources.cfg"), "resources.cfg");
    EXPECT_EQ(GamePaths::pluginList(), "plugins.cfg");
    EXPECT_EQ(GamePaths::campaignList(), "../data/levels/Campaign/campaign.maps");
    EXPECT_EQ(Profile::defaultPath(), "../data/profiles/Default.profile");
}

// The program folder is one step below the prefix in either layout (bin, or Debian's games).
TEST(GamePaths, TheInstallRootLiesBesideTheProgramFolder) {
    EXPECT_EQ(GamePaths::installRootFor("/usr/bin"), "/usr/" KORV_INSTALL_DATADIR "/korvanth");
    EXPECT_EQ(GamePaths::installRootFor("/opt/korvanth/bin/"),
              "/opt/korvanth/" KORV_INSTALL_DATADIR "/korvanth");
    EXPECT_EQ(GamePaths::installRootFor("/home/me/games/./bin"),
              "/home/me/games/" KORV_INSTALL_DATADIR "/korvanth");
}

class InstallRoot : public ::testing::Test {
protected:
    void SetUp() override { std::system(("rm -rf '" + prefix + "' && mkdir -p '" + root + "'").c_str()); }
    void TearDown() override {
        GamePaths::useBuildTree();
        std::system(("rm -rf '" + prefix + "'").c_str());
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }
    // The data root under a prefix of its own, laid out as configured.
    const std::string prefix =
        std::string(KORV_BINARY_DIR) + "/tests/install-root-" + std::to_string(getpid());
    const std::string root = prefix + "/" KORV_INSTALL_DATADIR "/korvanth";
};

TEST_F(InstallRoot, AFolderWithoutDataAndResourceListIsNoInstall) {
    EXPECT_FALSE(GamePaths::useInstallRoot(root));
    mkdir((root + "/data").c_str(), 0755);
    EXPECT_FALSE(GamePaths::useInstallRoot(root));  // no resources.cfg
    EXPECT_FALSE(GamePaths::useInstallRoot(root + "/missing"));
    EXPECT_EQ(GamePaths::dataFolder(), "../data/");
}

TEST_F(InstallRoot, AnInstallGivesEveryPathAndTheRecordKeysStayTheSame) {
    mkdir((root + "/data").c_str(), 0755);
    mkdir((root + "/data/levels").c_str(), 0755);
    mkdir((root + "/data/levels/Campaign").c_str(), 0755);
    write("resources.cfg", "[General]\nFileSystem=data/fonts\n");
    write("data/levels/Campaign/campaign.maps", "first.klf\n");
    write("data/levels/Campaign/first.klf", "levelName: First\nmedalTime: 60\nblocks:\n");
    ASSERT_TRUE(GamePaths::useInstallRoot(root));

    EXPECT_EQ(GamePaths::dataFolder(), root + "/data/");
    EXPECT_EQ(GamePaths::data("sound/"), root + "/data/sound/");
    EXPECT_EQ(GamePaths::installCustomFolder(), root + "/UserCreated/");
    EXPECT_EQ(GamePaths::startupFile("resources.cfg"), root + "/resources.cfg");
    // Ogre's plug-in list names the machine's plug-in folder: it is the install's, in its library
    // folder, never in the data root that every architecture shares.
    EXPECT_EQ(GamePaths::pluginList(), prefix + "/" KORV_INSTALL_LIBDIR "/korvanth/plugins.cfg");
    // An install under /usr, the package manager's, reads the levels an administrator adds from
    // /usr/local; any other prefix is the administrator's own.
    EXPECT_EQ(GamePaths::localCustomFolder(), std::string(KORV_INSTALL_PREFIX) == "/usr"
                                                  ? "/usr/local/" KORV_INSTALL_DATADIR
                                                    "/korvanth/UserCreated/"
                                                  : "");
    EXPECT_EQ(Profile::defaultPath(), root + "/data/profiles/Default.profile");

    // The campaign is read from the install, and a record is keyed as in the build tree.
    const std::vector<MapInfo> maps = MapList::loadCampaign(Profile(root + "/none.profile"));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].path, root + "/data/levels/Campaign/first.klf");
    EXPECT_EQ(Profile::keyForLevelPath(maps[0].path), "first.klf");
    EXPECT_EQ(Profile::keyForLevelPath(root + "/UserCreated/mine.klf"), "mine.klf");
    EXPECT_EQ(Profile::keyForLevelPath("../data/levels/Campaign/first.klf"),
              "../data/levels/Campaign/first.klf");
}

}  // namespace
