// The Debian package, as `cpack -G DEB` makes it from the install rules: its files are the staged
// layout under /usr, and its dependencies are the runtime packages the programs load, never a
// development, test or build tool package.
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <regex>
#include <set>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path folder = fs::path(KORV_BINARY_DIR) / "install-test" / "package";
        fs::remove_all(folder);
        fs::create_directories(folder);
        cpack() = runCommand({CPACK_COMMAND, "-G", "DEB", "--config", KORV_BINARY_DIR "/CPackConfig.cmake",
                              "-B", folder.string()});
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".deb")
                deb() = entry.path().string();
    }
    static CommandResult& cpack() {
        static CommandResult result;
        return result;
    }
    static std::string& deb() {
        static std::string path;
        return path;
    }

    void SetUp() override { ASSERT_FALSE(deb().empty()) << cpack().out << cpack().err; }

    static std::string field(const std::string& name) {
        std::string value = runCommand({"/usr/bin/dpkg-deb", "--field", deb(), name}).out;
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
};

TEST_F(DebianPackage, HoldsBothProgramsTheirDataAndDesktopFilesUnderUsr) {
    const CommandResult list = runCommand({"/usr/bin/dpkg-deb", "--contents", deb()});
    ASSERT_EQ(list.status, 0) << list.err;
    std::set<std::string> files;
    std::istringstream lines(list.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string path = line.substr(line.find("./"));
        files.insert(path.substr(0, path.find(" -> ")));
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << path;
        EXPECT_EQ(path.find("fixtures"), std::string::npos) << path;
    }
    for (const char* file :
         {"./usr/bin/korvanth", "./usr/bin/korvanth-editor",
          "./usr/share/korvanth/data/levels/Campaign/campaign.maps", "./usr/share/korvanth/data/sound/",
          "./usr/share/korvanth/data/meshes/", "./usr/share/korvanth/UserCreated/",
          "./usr/share/korvanth/plugins.cfg", "./usr/share/korvanth/resources.cfg",
          "./usr/share/korvanth/editor/attrs.xml", "./usr/share/korvanth/editor/font3.txt",
          "./usr/share/applications/korvanth.desktop", "./usr/share/applications/korvanth-editor.desktop",
          "./usr/share/mime/packages/korvanth.xml", "./usr/share/icons/hicolor/256x256/apps/korvanth.png",
          "./usr/share/icons/hicolor/48x48/mimetypes/application-x-korvanth-level.png",
          "./usr/share/man/man6/korvanth.6.gz", "./usr/share/man/man1/korvanth-editor.1.gz"})
        EXPECT_EQ(files.count(file), 1u) << file;
}

TEST_F(DebianPackage, DependsOnTheRuntimePackagesOnly) {
    EXPECT_EQ(field("Package"), "korvanth");
    EXPECT_EQ(field("Version"), KORV_VERSION);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Description").find("medals; the level editor"), std::string::npos);
    const std::string depends = field("Depends");
    // What the programs link and what the game loads at run time (Ogre's plug-ins come with
    // libogre, CEGUI's scheme with its data package).
    for (const char* package : {"libogre1.12.10", "libcegui-mk2-0.8.7", "libcegui-mk2-data", "libois-1.3.0v5",
                                "libopenal1", "libalut0", "libvorbisfile3", "libboost-filesystem1.74.0",
                                "libfreeimage3", "libfltk-gl1.3", "libglu1-mesa", "libx11-6"})
        EXPECT_TRUE(std::regex_search(depends, std::regex(std::string("(^|, )") + package + "( |,|$)")))
            << package << " missing from " << depends;
    for (const char* tool : {"-dev", "gtest", "gmock", "benchmark", "clang", "xvfb", "xdotool", "imagemagick",
                             "cmake", "g\\+\\+"})
        EXPECT_FALSE(std::regex_search(depends, std::regex(tool))) << tool << " in " << depends;
}

}  // namespace
