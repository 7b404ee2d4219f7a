// The Debian packages, as `cpack -G DEB` makes them from the install rules: their files are the
// staged layout under /usr, split into the programs and their architecture-independent data, their
// dependencies are the runtime packages the programs load, never a development, test or build tool
// package, and lintian finds nothing wrong with them.
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

// The install layout's folders under /usr, as the build was configured.
const std::string Bin = "./usr/" KORV_INSTALL_BINDIR "/";
const std::string Root = "./usr/" KORV_INSTALL_DATADIR "/korvanth/";

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path folder = fs::path(KORV_BINARY_DIR) / "install-test" / "package";
        fs::remove_all(folder);
        fs::create_directories(folder);
        cpack() = runCommand({CPACK_COMMAND, "-G", "DEB", "--config", KORV_BINARY_DIR "/CPackConfig.cmake",
                              "-B", folder.string()});
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".deb") {
                const std::string name = entry.path().filename().string();
                debs()[name.substr(0, name.find('_'))] = entry.path().string();
            }
    }
    static CommandResult& cpack() {
        static CommandResult result;
        return result;
    }
    // Each package's file by its name.
    static std::map<std::string, std::string>& debs() {
        static std::map<std::string, std::string> files;
        return files;
    }

    void SetUp() override {
        ASSERT_EQ(debs().size(), 2u) << cpack().out << cpack().err;
        ASSERT_EQ(debs().count("korvanth"), 1u);
        ASSERT_EQ(debs().count("korvanth-data"), 1u);
    }

    static std::string field(const std::string& package, const std::string& name) {
        std::string value = runCommand({"/usr/bin/dpkg-deb", "--field", debs()[package], name}).out;
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    static std::set<std::string> contents(const std::string& package) {
        const CommandResult list = runCommand({"/usr/bin/dpkg-deb", "--contents", debs()[package]});
        EXPECT_EQ(list.status, 0) << list.err;
        std::set<std::string> files;
        std::istringstream lines(list.out);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string path = line.substr(line.find("./"));
            files.insert(path.substr(0, path.find(" -> ")));
        }
        return files;
    }
};

// The programs, built for the machine, and the data, the same on every machine, in two packages;
// each file in exactly one of them, under /usr, and each package with its copyright and changelog.
TEST_F(DebianPackage, SplitsTheProgramsFromTheirDataUnderUsr) {
    const std::set<std::string> programs = contents("korvanth"), data = contents("korvanth-data");
    for (const std::set<std::string>* files : {&programs, &data})
        for (const std::string& path : *files) {
            EXPECT_EQ(path.rfind("./usr/", 0), 0u) << path;
            EXPECT_EQ(path.find("fixtures"), std::string::npos) << path;
            EXPECT_EQ(path.find(".keep"), std::string::npos) << path;
            if (path.back() != '/') {
                EXPECT_EQ(files == &data,
                          path.rfind(Root, 0) == 0 || path.find("doc/korvanth-data/") != std::string::npos)
                    << path;
            }
        }
    for (const std::string& file :
         {Bin + "korvanth", Bin + "korvanth-editor", std::string("./usr/share/applications/korvanth.desktop"),
          std::string("./usr/share/applications/korvanth-editor.desktop"),
          std::string("./usr/share/metainfo/korvanth.metainfo.xml"),
          std::string("./usr/share/metainfo/korvanth-editor.metainfo.xml"),
          std::string("./usr/share/mime/packages/korvanth.xml"),
          std::string("./usr/share/icons/hicolor/256x256/apps/korvanth.png"),
          std::string("./usr/share/icons/hicolor/48x48/mimetypes/application-x-korvanth-level.png"),
          std::string("./usr/share/man/man6/korvanth.6.gz"),
          std::string("./usr/share/man/man1/korvanth-editor.1.gz"),
          std::string("./usr/share/doc/korvanth/copyright"),
          std::string("./usr/share/doc/korvanth/changelog.gz")})
        EXPECT_EQ(programs.count(file), 1u) << file;
    for (const std::string& file :
         {Root + "data/levels/Campaign/campaign.maps", Root + "data/sound/", Root + "data/meshes/",
          Root + "data/fonts/bluehigh.ttf", Root + "UserCreated/", Root + "plugins.cfg",
          Root + "resources.cfg", Root + "editor/attrs.xml", Root + "editor/font3.txt",
          std::string("./usr/share/doc/korvanth-data/copyright"),
          std::string("./usr/share/doc/korvanth-data/changelog.gz")})
        EXPECT_EQ(data.count(file), 1u) << file;
}

TEST_F(DebianPackage, DependsOnTheRuntimePackagesOnly) {
    EXPECT_EQ(field("korvanth", "Version"), KORV_VERSION);
    EXPECT_EQ(field("korvanth-data", "Version"), KORV_VERSION);
    EXPECT_EQ(field("korvanth", "Section"), "games");
    EXPECT_EQ(field("korvanth-data", "Section"), "games");
    EXPECT_EQ(field("korvanth", "Architecture"), shellOutput("dpkg --print-architecture | tr -d '\\n'"));
    EXPECT_EQ(field("korvanth-data", "Architecture"), "all");
    EXPECT_NE(field("korvanth", "Description").find("medals; the level editor"), std::string::npos);
    const std::string depends = field("korvanth", "Depends");
    // What the programs link and what the game loads at run time (Ogre's plug-ins come with
    // libogre, CEGUI's scheme with its data package, the game's own data with korvanth-data).
    for (const char* package : {"libogre1.12.10", "libcegui-mk2-0.8.7", "libcegui-mk2-data", "libois-1.3.0v5",
                                "libopenal1", "libalut0", "libvorbisfile3", "libboost-filesystem1.74.0",
                                "libfreeimage3", "libfltk-gl1.3", "libglu1-mesa", "libx11-6"})
        EXPECT_TRUE(std::regex_search(depends, std::regex(std::string("(^|, )") + package + "( |,|$)")))
            << package << " missing from " << depends;
    EXPECT_NE(depends.find("korvanth-data (= " KORV_VERSION ")"), std::string::npos) << depends;
    for (const char* tool : {"-dev", "gtest", "gmock", "benchmark", "clang", "xvfb", "xdotool", "imagemagick",
                             "cmake", "g\\+\\+"})
        EXPECT_FALSE(std::regex_search(depends, std::regex(tool))) << tool << " in " << depends;
    EXPECT_EQ(field("korvanth-data", "Depends"), "");
}

// Debian's own check of the packages: no error and no warning. Its whole report (the info tags,
// each judged in docs/installing.md, among them) goes to the test's output, which CI's log keeps.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
#ifndef KORV_DEBIAN_LAYOUT
    GTEST_SKIP()
        << "Debian's games are packaged in its games layout (KORV_DEBIAN_LAYOUT, as run.sh test builds)";
#endif
    const CommandResult lintian = runCommand(
        {"/usr/bin/lintian", "--display-info", "--allow-root", debs()["korvanth"], debs()["korvanth-data"]});
    std::cout << "lintian (status " << lintian.status << "):\n" << lintian.out << lintian.err << std::flush;
    std::istringstream lines(lintian.out);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_TRUE(line.rfind("E:", 0) != 0 && line.rfind("W:", 0) != 0) << line;
    EXPECT_EQ(lintian.err.find("E:"), std::string::npos) << lintian.err;
}

}  // namespace
