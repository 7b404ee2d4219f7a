// The Debian packages as debian/ makes them: debhelper's binary sequence (`dh binary`, as
// dpkg-buildpackage runs it) on this build tree's install, in a scratch copy of debian/. Their files
// are the staged layout under /usr, split into the programs and their architecture-independent
// data (which names no architecture's path), the programs' debug symbols go to -dbgsym, their
// dependencies are the runtime packages the programs load, never a development, test or build tool
// package, and lintian finds no error and no warning. Debian's files that cannot be generated repeat
// the project's identity: they agree with it. Building and packaging change nothing outside the
// build tree, not even the system files it links to.
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace fs = boost::filesystem;

namespace {

// The install layout's folders under /usr, as the build was configured.
const std::string Bin = "./usr/" KORV_INSTALL_BINDIR "/";
const std::string Root = "./usr/" KORV_INSTALL_DATADIR "/korvanth/";
const std::string Version = KORV_VERSION "-1";

// The files outside the build tree that links in the tree lead to (the system's fonts), each with its
// modification and change times in nanoseconds: the build reads them where they are, and a write or a
// touch through a link would change them (a change of mode or owner, their change time).
std::map<std::string, std::string> filesLinkedFromTheTree() {
    std::map<std::string, std::string> times;
    const fs::path tree = fs::canonical(KORV_BINARY_DIR);
    boost::system::error_code error;
    for (fs::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error)) {
        // The staged install and the packages are made again by the tests while this one looks.
        if (it->path().filename() == "install-test") {
            it.disable_recursion_pending();
            continue;
        }
        if (!fs::is_symlink(it->symlink_status()))
            continue;
        const fs::path target = fs::canonical(it->path(), error);
        if (error || target.string().rfind(tree.string() + "/", 0) == 0) {
            error.clear();
            continue;
        }
        struct stat info;
        if (stat(target.c_str(), &info) == 0)
            times[target.string()] = "modified " + std::to_string(info.st_mtim.tv_sec) + "." +
                                     std::to_string(info.st_mtim.tv_nsec) + ", changed " +
                                     std::to_string(info.st_ctim.tv_sec) + "." +
                                     std::to_string(info.st_ctim.tv_nsec);
    }
    return times;
}

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path folder = fs::path(KORV_BINARY_DIR) / "install-test" / "package";
        const fs::path source = folder / "korvanth";
        fs::remove_all(folder);
        fs::create_directories(source);
        linkedBefore() = filesLinkedFromTheTree();
        log() = runCommand({"/bin/cp", "-a", KORV_SOURCE_DIR "/debian", source.string()});
        if (log().status != 0)
            return;
        // The build's step that reads system files in place, made afresh and in parallel as a
        // package build makes it: the font links, in a new tree of their own (this tree is built, and
        // other suites read it meanwhile).
        const std::string fresh = (folder / "fresh-build").string();
        for (const std::vector<std::string>& step :
             {std::vector<std::string>{CMAKE_COMMAND, "-S", KORV_SOURCE_DIR, "-B", fresh,
                                       "-DBUILD_TESTING=OFF"},
              {CMAKE_COMMAND, "--build", fresh, "--target", "game_fonts", "--parallel", "2"}}) {
            const CommandResult done = runCommand(step);
            log().out += "$ cmake " + step[1] + " " + step[2] + "\n" + done.out + done.err;
            log().status = done.status;
            if (log().status != 0)
                return;
        }
        // dh's own list of the binary sequence, with the configure, build and test steps left out and
        // its install step done by this build tree's install rules.
        const CommandResult sequence =
            runCommand({"/bin/sh", "-c", "cd '" + source.string() + "' && dh binary --no-act"});
        log() = sequence;
        std::istringstream steps(sequence.out);
        std::string step;
        const std::regex skipped(
            "dh_(testdir|update_autotools_config|autoreconf|auto_configure|auto_build|auto_test)|"
            "override_dh_auto_(configure|build|test)|create-stamp");
        while (log().status == 0 && std::getline(steps, step)) {
            step = std::regex_replace(step, std::regex("^\\s+|\\s+$"), "");
            if (step.empty() || std::regex_search(step, skipped))
                continue;
            if (step == "dh_auto_install" || step == "debian/rules override_dh_auto_install")
                step = "DESTDIR=\"$PWD/debian/tmp\" '" CMAKE_COMMAND "' --install '" KORV_BINARY_DIR
                       "' --prefix /usr";
            // The fastest compression: the packages' contents are what is checked, and squeezing the
            // debug symbols hard costs minutes on a busy machine.
            if (step.rfind("dh_builddeb", 0) == 0)
                step += " -- -z1";
            // As dpkg-buildpackage runs them for a package that needs no root (Rules-Requires-Root: no).
            const CommandResult done =
                runCommand({"/bin/sh", "-c", "cd '" + source.string() + "' && " + step},
                           {{"DEB_RULES_REQUIRES_ROOT", "no"}});
            log().out += "$ " + step + "\n" + done.out + done.err;
            log().status = done.status;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".deb") {
                const std::string name = entry.path().filename().string();
                debs()[name.substr(0, name.find('_'))] = entry.path().string();
            }
        linkedAfter() = filesLinkedFromTheTree();
    }
    static std::map<std::string, std::string>& linkedBefore() {
        static std::map<std::string, std::string> times;
        return times;
    }
    static std::map<std::string, std::string>& linkedAfter() {
        static std::map<std::string, std::string> times;
        return times;
    }
    static CommandResult& log() {
        static CommandResult result;
        return result;
    }
    // Each package's file by its name.
    static std::map<std::string, std::string>& debs() {
        static std::map<std::string, std::string> files;
        return files;
    }

    void SetUp() override {
        ASSERT_EQ(log().status, 0) << log().out << log().err;
        ASSERT_EQ(debs().size(), 3u) << log().out;
        for (const char* package : {"korvanth", "korvanth-data", "korvanth-dbgsym"})
            ASSERT_EQ(debs().count(package), 1u) << package;
    }

    static std::string field(const std::string& package, const std::string& name) {
        std::string value = runCommand({"/usr/bin/dpkg-deb", "--field", debs()[package], name}).out;
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    // Each path in the package, and for a link where it leads.
    static std::map<std::string, std::string> contents(const std::string& package) {
        const CommandResult list = runCommand({"/usr/bin/dpkg-deb", "--contents", debs()[package]});
        EXPECT_EQ(list.status, 0) << list.err;
        std::map<std::string, std::string> files;
        std::istringstream lines(list.out);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string path = line.substr(line.find("./"));
            const size_t arrow = path.find(" -> ");
            files[path.substr(0, arrow)] = arrow == std::string::npos ? "" : path.substr(arrow + 4);
        }
        return files;
    }

    // The machine's multiarch triplet (x86_64-linux-gnu), which names its library folders.
    static std::string multiarch() {
        return shellOutput("dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null | tr -d '\\n'");
    }

    static std::string sourceFile(const std::string& relative) {
        return readWholeFile(KORV_SOURCE_DIR "/" + relative);
    }
};

// The programs, built for the machine, and the data, the same on every machine, in two packages;
// each file in exactly one of them, under /usr, and each package with its copyright, changelog and
// lintian overrides.
// The game's fonts are links to fonts-dejavu-core's faces, which the data package depends on.
TEST_F(DebianPackage, SplitsTheProgramsFromTheirDataUnderUsr) {
    const std::map<std::string, std::string> programs = contents("korvanth"),
                                             data = contents("korvanth-data");
    for (const std::map<std::string, std::string>* files : {&programs, &data})
        for (const auto& [path, target] : *files) {
            EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0) << path;
            EXPECT_EQ(path.find("fixtures"), std::string::npos) << path;
            EXPECT_EQ(path.find(".keep"), std::string::npos) << path;
            EXPECT_EQ(path.find(".ttf") != std::string::npos, !target.empty()) << path << " -> " << target;
            if (path.back() != '/') {
                // Besides its data, each package has its own copyright, changelog and lintian overrides.
                EXPECT_EQ(files == &data,
                          path.rfind(Root, 0) == 0 ||
                              std::regex_search(path, std::regex("/(doc|overrides)/korvanth-data")))
                    << path;
            }
        }
    for (const std::string& file :
         {Bin + "korvanth", Bin + "korvanth-editor", std::string("./usr/share/applications/korvanth.desktop"),
          std::string("./usr/share/applications/korvanth-editor.desktop"),
          std::string("./usr/share/metainfo/" KORV_GAME_ID ".metainfo.xml"),
          std::string("./usr/share/metainfo/" KORV_EDITOR_ID ".metainfo.xml"),
          std::string("./usr/share/mime/packages/korvanth.xml"),
          std::string("./usr/share/icons/hicolor/256x256/apps/korvanth.png"),
          std::string("./usr/share/icons/hicolor/48x48/mimetypes/application-x-korvanth-level.png"),
          std::string("./usr/share/man/man6/korvanth.6.gz"),
          std::string("./usr/share/man/man6/korvanth-editor.6.gz"),
          "./usr/lib/" + multiarch() + "/korvanth/plugins.cfg",
          std::string("./usr/share/doc/korvanth/copyright"),
          std::string("./usr/share/doc/korvanth/changelog.Debian.gz")})
        EXPECT_EQ(programs.count(file), 1u) << file;
    for (const std::string& file :
         {Root + "data/levels/Campaign/campaign.maps", Root + "data/sound/", Root + "data/meshes/",
          Root + "resources.cfg", Root + "editor/attrs.xml", Root + "editor/font3.txt",
          std::string("./usr/share/doc/korvanth-data/copyright"),
          std::string("./usr/share/doc/korvanth-data/changelog.Debian.gz")})
        EXPECT_EQ(data.count(file), 1u) << file;
    // Relative, as Debian's policy wants links within /usr.
    for (const auto& [name, face] :
         {std::pair<std::string, std::string>{"bluehigh.ttf", "DejaVuSans-Bold.ttf"},
          {"solo5.ttf", "DejaVuSans.ttf"}}) {
        const auto font = data.find(Root + "data/fonts/" + name);
        ASSERT_NE(font, data.end()) << name;
        EXPECT_EQ(font->second.rfind("../", 0), 0u) << name << " -> " << font->second;
        EXPECT_EQ((fs::path(font->first).parent_path() / font->second).lexically_normal(),
                  fs::path("./usr/share/fonts/truetype/dejavu/" + face).lexically_normal())
            << name << " -> " << font->second;
    }
}

// The data package is the same on every architecture: no file of it names an architecture's
// folder, in its path or in its bytes (Ogre's plug-in list, which does, is the programs').
TEST_F(DebianPackage, TheDataPackageNamesNoArchitecturesPath) {
    const std::string triplet = multiarch();
    ASSERT_FALSE(triplet.empty());
    const fs::path unpacked = fs::path(KORV_BINARY_DIR) / "install-test" / "package" / "data-unpacked";
    fs::remove_all(unpacked);
    ASSERT_EQ(runCommand({"/usr/bin/dpkg-deb", "-x", debs()["korvanth-data"], unpacked.string()}).status, 0);
    for (const auto& [path, target] : contents("korvanth-data"))
        EXPECT_EQ((path + target).find(triplet), std::string::npos) << path << " " << target;
    // grep -r reads every file and follows no link (the fonts are the system's).
    const CommandResult grep = runCommand({"/bin/grep", "-rlF", triplet, unpacked.string()});
    EXPECT_EQ(grep.status, 1) << "files of korvanth-data naming " << triplet << ":\n" << grep.out << grep.err;
    fs::remove_all(unpacked);
}

// Making the font links afresh and the package's whole binary sequence write nothing outside the
// build tree: the system's files the tree links to keep their times.
TEST_F(DebianPackage, BuildingAndPackagingChangeNoFileOutsideTheTree) {
    ASSERT_FALSE(linkedBefore().empty()) << "no link of the build tree leads outside it: the fonts?";
    EXPECT_EQ(linkedAfter(), linkedBefore());
}

TEST_F(DebianPackage, DependsOnTheRuntimePackagesOnly) {
    for (const char* package : {"korvanth", "korvanth-data", "korvanth-dbgsym"}) {
        EXPECT_EQ(field(package, "Version"), Version) << package;
        EXPECT_EQ(field(package, "Source"), package == std::string("korvanth") ? "" : "korvanth") << package;
    }
    EXPECT_EQ(field("korvanth", "Section"), "games");
    EXPECT_EQ(field("korvanth-data", "Section"), "games");
    const std::string machine = shellOutput("dpkg --print-architecture | tr -d '\\n'");
    EXPECT_EQ(field("korvanth", "Architecture"), machine);
    EXPECT_EQ(field("korvanth-dbgsym", "Architecture"), machine);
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
    EXPECT_NE(depends.find("korvanth-data (= " + Version + ")"), std::string::npos) << depends;
    for (const char* tool : {"-dev", "gtest", "gmock", "benchmark", "clang", "xvfb", "xdotool", "imagemagick",
                             "cmake", "g\\+\\+"})
        EXPECT_FALSE(std::regex_search(depends, std::regex(tool))) << tool << " in " << depends;
    EXPECT_EQ(field("korvanth-data", "Depends"), "fonts-dejavu-core");
}

// Debian's own check of the packages: no error and no warning. Its whole report (the info tags and
// the overridden ones, each with its reason in debian/*.lintian-overrides) goes to the test's output,
// which CI's log keeps.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
#ifndef KORV_DEBIAN_LAYOUT
    GTEST_SKIP()
        << "Debian's games are packaged in its games layout (KORV_DEBIAN_LAYOUT, as run.sh test builds)";
#endif
    const CommandResult lintian =
        runCommand({"/usr/bin/lintian", "--display-info", "--show-overrides", "--allow-root",
                    debs()["korvanth"], debs()["korvanth-data"], debs()["korvanth-dbgsym"]});
    std::cout << "lintian (status " << lintian.status << "):\n" << lintian.out << lintian.err << std::flush;
    std::istringstream lines(lintian.out);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_TRUE(line.rfind("E:", 0) != 0 && line.rfind("W:", 0) != 0) << line;
    EXPECT_EQ(lintian.err.find("E:"), std::string::npos) << lintian.err;
}

// The maintainer and the homepage are set in packaging/project.cmake; the Debian files that its
// tools read before any build repeat them and must say the same.
TEST_F(DebianPackage, DebianFilesRepeatTheProjectsMaintainerAndHomepage) {
    const std::string control = sourceFile("debian/control"), copyright = sourceFile("debian/copyright");
    EXPECT_NE(control.find("\nMaintainer: " KORV_MAINTAINER "\n"), std::string::npos) << "debian/control";
    EXPECT_NE(control.find("\nHomepage: " KORV_HOMEPAGE "\n"), std::string::npos) << "debian/control";
    EXPECT_NE(copyright.find("\nUpstream-Contact: " KORV_MAINTAINER "\n"), std::string::npos)
        << "debian/copyright";
    EXPECT_NE(copyright.find("\nSource: " KORV_HOMEPAGE "\n"), std::string::npos) << "debian/copyright";
    EXPECT_NE(sourceFile("debian/watch").find("\n" KORV_HOMEPAGE), std::string::npos) << "debian/watch";
    EXPECT_EQ(field("korvanth", "Maintainer"), KORV_MAINTAINER);
    EXPECT_EQ(field("korvanth", "Homepage"), KORV_HOMEPAGE);
}

}  // namespace
