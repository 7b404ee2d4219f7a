// The install rules, as a packager uses them: `cmake --install` with a DESTDIR stages both programs,
// their data, desktop entries, icons, MIME type and man pages under the prefix, and nothing of the
// tests. The staged programs answer their command lines without a display and start from the
// staged tree, finding the data installed beside them.
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = boost::filesystem;

namespace {

const std::string Prefix = "/usr";

class StagedInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        stage() = fs::path(KORV_BINARY_DIR) / "install-test" / "stage";
        fs::remove_all(stage());
        fs::create_directories(stage());
        installResult() = runCommand({CMAKE_COMMAND, "--install", KORV_BINARY_DIR, "--prefix", Prefix},
                                     {{"DESTDIR", stage().string()}});
    }
    static fs::path& stage() {
        static fs::path path;
        return path;
    }
    static CommandResult& installResult() {
        static CommandResult result;
        return result;
    }

    void SetUp() override {
        ASSERT_EQ(installResult().status, 0) << installResult().out << installResult().err;
    }

    // A path under the staged prefix: "bin/korvanth" -> <stage>/usr/bin/korvanth.
    static fs::path staged(const std::string& relative) { return stage() / Prefix / relative; }
    static std::string bin(const std::string& program) {
        return staged(KORV_INSTALL_BINDIR "/" + program).string();
    }
    // The game's data folder and, for what desktops and man look for, the shared data folder.
    static fs::path share(const std::string& relative) { return staged(KORV_INSTALL_DATADIR "/" + relative); }
    static fs::path shared(const std::string& relative) {
        return staged(KORV_INSTALL_DATAROOTDIR "/" + relative);
    }
};

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string bytes = readWholeFile(file.string());
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto big = [&](size_t at) {
        int v = 0;
        for (size_t i = at; i < at + 4; ++i)
            v = v * 256 + static_cast<unsigned char>(bytes[i]);
        return v;
    };
    return {big(16), big(20)};
}

TEST_F(StagedInstall, LaysOutProgramsAndDataUnderThePrefixAndNothingOfTheTests) {
    for (const char* program : {"korvanth", "korvanth-editor"}) {
        EXPECT_TRUE(fs::is_regular_file(bin(program))) << program;
        EXPECT_EQ(access(bin(program).c_str(), X_OK), 0) << program;
    }
    for (const char* file :
         {"korvanth/data/config/graphicsconfig.txt", "korvanth/data/levels/Campaign/campaign.maps",
          "korvanth/data/profiles/Default.profile", "korvanth/data/fonts/bluehigh.ttf", "korvanth/data/sound",
          "korvanth/data/meshes", "korvanth/data/textures", "korvanth/data/materials",
          "korvanth/data/overlays", "korvanth/data/particles", "korvanth/resources.cfg",
          "korvanth/editor/attrs.xml", "korvanth/editor/font3.txt", "korvanth/editor/images/toolbar.bmp"})
        EXPECT_TRUE(fs::exists(share(file))) << file;
    for (const char* file :
         {"applications/korvanth.desktop", "applications/korvanth-editor.desktop",
          "metainfo/" KORV_GAME_ID ".metainfo.xml", "metainfo/" KORV_EDITOR_ID ".metainfo.xml",
          "mime/packages/korvanth.xml", "man/man6/korvanth.6.gz", "man/man6/korvanth-editor.6.gz"})
        EXPECT_TRUE(fs::exists(shared(file))) << file;
    // The game's fonts are the system's DejaVu faces, linked under the names its font definitions use.
    for (const auto& [name, face] :
         {std::pair<std::string, std::string>{"bluehigh.ttf", "DejaVuSans-Bold.ttf"},
          {"solo5.ttf", "DejaVuSans.ttf"}}) {
        const fs::path font = share("korvanth/data/fonts/" + name);
        EXPECT_TRUE(fs::is_symlink(font)) << font;
        EXPECT_EQ(fs::read_symlink(font), fs::path("/usr/share/fonts/truetype/dejavu") / face) << font;
        EXPECT_TRUE(fs::is_regular_file(font)) << font << " does not lead to an installed font";
    }
    EXPECT_FALSE(fs::exists(share("korvanth/data/levels/fixtures")));
    // Ogre's plug-in list names this machine's plug-in folder: it lies with what is built for the
    // machine, not with the data every architecture shares.
    EXPECT_TRUE(fs::is_regular_file(staged(KORV_INSTALL_LIBDIR "/korvanth/plugins.cfg")));
    EXPECT_FALSE(fs::exists(share("korvanth/plugins.cfg")));

    // Only the prefix's program, library and share folders, only the two programs in the first, and
    // no file of the test suites (their executables, fixtures, logs), no empty file and no empty
    // folder, anywhere.
    std::vector<std::string> top;
    for (const fs::directory_entry& entry : fs::directory_iterator(stage() / Prefix))
        top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top,
              (std::vector<std::string>{KORV_INSTALL_BINDIR, fs::path(KORV_INSTALL_LIBDIR).begin()->string(),
                                        KORV_INSTALL_DATAROOTDIR}));
    std::vector<std::string> programs;
    for (const fs::directory_entry& entry : fs::directory_iterator(staged(KORV_INSTALL_BINDIR)))
        programs.push_back(entry.path().filename().string());
    std::sort(programs.begin(), programs.end());
    EXPECT_EQ(programs, (std::vector<std::string>{"korvanth", "korvanth-editor"}));
    const std::regex testish("(^|/)(tests?|fixtures|.*_tests?|.*\\.log|ogre\\.cfg)(/|$)");
    for (fs::recursive_directory_iterator it(stage()), end; it != end; ++it) {
        const std::string relative = it->path().string().substr(stage().string().size());
        EXPECT_FALSE(std::regex_search(relative, testish)) << relative;
        // The shipped profile is empty on purpose: a new player starts from it with no record.
        if (fs::is_regular_file(it->path()) && it->path().filename() != "Default.profile") {
            EXPECT_GT(fs::file_size(it->path()), 0u) << relative;
        }
        if (fs::is_directory(fs::symlink_status(it->path()))) {
            EXPECT_FALSE(fs::is_empty(it->path())) << relative;
        }
    }
}

TEST_F(StagedInstall, OgreFilesNameDebiansPluginsAndTheInstalledDataRelativeToTheirFolder) {
    const std::string plugins = readWholeFile(staged(KORV_INSTALL_LIBDIR "/korvanth/plugins.cfg").string());
    std::smatch folder;
    ASSERT_TRUE(std::regex_search(plugins, folder, std::regex("PluginFolder=(\\S+)")));
    for (const char* plugin : {"RenderSystem_GL", "Plugin_ParticleFX", "Codec_STBI"}) {
        EXPECT_NE(plugins.find(std::string("Plugin=") + plugin), std::string::npos) << plugin;
        // Ogre loads a plug-in by its versioned name, which the runtime package carries.
        EXPECT_FALSE(shellOutput("ls " + folder[1].str() + "/" + plugin + ".so.* 2>/dev/null").empty())
            << plugin;
    }

    std::istringstream resources(readWholeFile(share("korvanth/resources.cfg").string()));
    std::string line;
    int relative = 0;
    while (std::getline(resources, line)) {
        if (line.rfind("FileSystem=", 0) != 0)
            continue;
        const std::string location = line.substr(11);
        EXPECT_EQ(location.find(".."), std::string::npos) << line;
        if (location[0] == '/')
            continue;  // Debian's own media, named absolutely
        ++relative;
        EXPECT_TRUE(fs::is_directory(share("korvanth") / location)) << line;
    }
    EXPECT_GE(relative, 6);
}

TEST_F(StagedInstall, DesktopEntriesValidateAndTheEditorOwnsTheLevelFilesMimeType) {
    for (const char* entry : {"korvanth.desktop", "korvanth-editor.desktop"}) {
        const CommandResult check = runCommand(
            {"/usr/bin/desktop-file-validate", shared(std::string("applications/") + entry).string()});
        EXPECT_EQ(check.status, 0) << entry << check.out << check.err;
        EXPECT_EQ(check.out + check.err, "") << entry;
    }
    const std::string game = readWholeFile(shared("applications/korvanth.desktop").string());
    EXPECT_NE(game.find("\nExec=korvanth\n"), std::string::npos);
    EXPECT_NE(game.find("\nStartupWMClass=korvanth\n"), std::string::npos);
    const std::string editor = readWholeFile(shared("applications/korvanth-editor.desktop").string());
    EXPECT_NE(editor.find("\nExec=korvanth-editor %f\n"), std::string::npos);
    EXPECT_NE(editor.find("\nMimeType=application/x-korvanth-level;\n"), std::string::npos);

    // Software centres read one AppStream file per program, named after its id; the whole tree
    // validates with the pedantic hints too (file names, desktop entries and icons of each id).
    for (const char* id : {KORV_GAME_ID, KORV_EDITOR_ID}) {
        const std::string metainfo =
            readWholeFile(shared(std::string("metainfo/") + id + ".metainfo.xml").string());
        EXPECT_NE(metainfo.find(std::string("<id>") + id + "</id>"), std::string::npos) << id;
        EXPECT_NE(metainfo.find("<url type=\"homepage\">" KORV_HOMEPAGE "</url>"), std::string::npos) << id;
    }
    const CommandResult tree = runCommand(
        {"/usr/bin/appstreamcli", "validate-tree", "--pedantic", "--no-net", (stage() / Prefix).string()});
    EXPECT_EQ(tree.status, 0) << tree.out << tree.err;
    const std::regex issue("(^|\n)[EWIP]: ");
    EXPECT_FALSE(std::regex_search(tree.out + tree.err, issue)) << tree.out << tree.err;

    // The MIME database built from the staged package file maps *.klf to the editor's type.
    const fs::path mime = stage() / "mime-check";
    fs::remove_all(mime);
    fs::create_directories(mime / "packages");
    fs::copy_file(shared("mime/packages/korvanth.xml"), mime / "packages/korvanth.xml");
    const CommandResult update = runCommand({"/usr/bin/update-mime-database", mime.string()});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_NE(readWholeFile((mime / "globs2").string()).find(":application/x-korvanth-level:*.klf"),
              std::string::npos);
    fs::remove_all(mime);
}

TEST_F(StagedInstall, IconsAtEverySizeOfTheThemeAndManPagesThatRender) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string folder = "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
        for (const std::string icon : {"/apps/korvanth.png", "/apps/korvanth-editor.png",
                                       "/mimetypes/application-x-korvanth-level.png"})
            EXPECT_EQ(pngSize(shared(folder + icon)), std::make_pair(size, size)) << folder + icon;
    }
    for (const auto& [page, name] :
         {std::pair<std::string, std::string>{"man/man6/korvanth.6.gz", "korvanth"},
          {"man/man6/korvanth-editor.6.gz", "korvanth\\-editor"}}) {
        // groff warns (-ww) about every macro or escape it cannot take; the page must give none.
        const std::string text = shellOutput("zcat '" + shared(page).string() +
                                             "' | groff -man -Tutf8 -ww -z 2>&1 && echo rendered");
        EXPECT_EQ(text, "rendered\n") << page;
        const std::string source = shellOutput("zcat '" + shared(page).string() + "'");
        EXPECT_NE(source.find(".SH NAME\n" + name + " \\-"), std::string::npos) << page;
        EXPECT_NE(source.find(KORV_VERSION), std::string::npos) << page;
        // The installed paths as configured, never another layout's.
        EXPECT_NE(source.find(KORV_INSTALL_FULL_ROOT "/"), std::string::npos) << page;
        EXPECT_NE(source.find(KORV_INSTALL_FULL_BINDIR "/korvanth"), std::string::npos) << page;
        for (const char* other : {"/usr/share/korvanth", "/usr/share/games/korvanth"})
            if (std::string(KORV_INSTALL_FULL_ROOT) != other) {
                EXPECT_EQ(source.find(other), std::string::npos) << page << " names " << other;
            }
    }
}

// Debian's games layout: the programs in /usr/games, the game's data in /usr/share/games/korvanth,
// Ogre's plug-in list in the architecture's library folder, and what desktops, software centres
// and man look for in /usr/share as always.
TEST_F(StagedInstall, TheDebianLayoutKeepsEveryFileWhereDebiansGamesKeepThem) {
#ifndef KORV_DEBIAN_LAYOUT
    GTEST_SKIP() << "configured without KORV_DEBIAN_LAYOUT";
#endif
    std::vector<std::string> entries;
    for (fs::recursive_directory_iterator it(stage() / Prefix), end; it != end; ++it) {
        const std::string relative = it->path().string().substr((stage() / Prefix).string().size() + 1);
        entries.push_back(relative);
        if (it.depth() == 2)  // three levels deep, what lies below them is the other tests' business
            it.disable_recursion_pending();
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"games",
                                                 "games/korvanth",
                                                 "games/korvanth-editor",
                                                 "lib",
                                                 KORV_INSTALL_LIBDIR,
                                                 KORV_INSTALL_LIBDIR "/korvanth",
                                                 "share",
                                                 "share/applications",
                                                 "share/applications/korvanth-editor.desktop",
                                                 "share/applications/korvanth.desktop",
                                                 "share/games",
                                                 "share/games/korvanth",
                                                 "share/icons",
                                                 "share/icons/hicolor",
                                                 "share/man",
                                                 "share/man/man6",
                                                 "share/metainfo",
                                                 "share/metainfo/" KORV_EDITOR_ID ".metainfo.xml",
                                                 "share/metainfo/" KORV_GAME_ID ".metainfo.xml",
                                                 "share/mime",
                                                 "share/mime/packages"}));
    std::vector<std::string> root;
    for (const fs::directory_entry& entry : fs::directory_iterator(staged("share/games/korvanth")))
        root.push_back(entry.path().filename().string());
    std::sort(root.begin(), root.end());
    EXPECT_EQ(root, (std::vector<std::string>{"data", "editor", "resources.cfg"}));
}

// The staged programs' command lines, with no display at all: answers exit 0, refusals exit 2.
TEST_F(StagedInstall, ProgramsAnswerHelpAndVersionAndRefuseUnknownOptions) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::vector<Case> cases = {
        {"korvanth",
         {"--help"},
         0,
         "Usage: korvanth [--help] [--version] [--level FILE [--difficulty easy|medium|hard]]\n",
         ""},
        {"korvanth", {"--version"}, 0, "korvanth " KORV_VERSION "\n", ""},
        {"korvanth", {"--fullscreen"}, 2, "", "korvanth: unknown option '--fullscreen'\nUsage: korvanth"},
        {"korvanth", {"level.klf"}, 2, "", "korvanth: unexpected argument 'level.klf'\nUsage: korvanth"},
        {"korvanth", {"--help", "-x"}, 2, "", "Usage: korvanth"},
        {"korvanth", {"--level"}, 2, "", "korvanth: option '--level' needs a value\nUsage: korvanth"},
        {"korvanth",
         {"--level", "x.klf", "--difficulty", "nightmare"},
         2,
         "",
         "korvanth: unknown difficulty 'nightmare' (easy, medium or hard)\n"},
        {"korvanth",
         {"--difficulty", "hard"},
         2,
         "",
         "korvanth: option '--difficulty' goes with '--level'\n"},
        {"korvanth-editor",
         {"--help"},
         0,
         "Usage: korvanth-editor [--help] [--version] [--] [LEVEL.klf]\n",
         ""},
        {"korvanth-editor", {"--version"}, 0, "korvanth-editor " KORV_VERSION "\n", ""},
        // Without a display the editor says so in one line and fails.
        {"korvanth-editor",
         {"level.klf"},
         1,
         "",
         "korvanth-editor: no X display could be opened (is DISPLAY set?); the editor needs a graphical "
         "session.\n"},
        {"korvanth-editor", {"-n"}, 2, "", "korvanth-editor: unknown option '-n'\nUsage: korvanth-editor"},
        {"korvanth-editor", {"level.klf", "--open"}, 2, "", "unknown option '--open'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{bin(c.program)};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandResult result = runCommand(argv, {{"DISPLAY", ""}});
        const std::string what = c.program + " " + c.args.front();
        EXPECT_EQ(result.status, c.status) << what << "\n" << result.out << result.err;
        // The version is one line.
        if (c.args.front() == "--version") {
            EXPECT_EQ(result.out, c.out) << what;
        }
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << what << "\n" << result.out;
        if (c.out.empty()) {
            EXPECT_EQ(result.out, "") << what;
        }
        EXPECT_NE(result.err.find(c.err), std::string::npos) << what << "\n" << result.err;
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "") << what;
        }
    }
}

// Started from a folder of the user's with a level named relative to it, the staged editor opens
// it with its installed data: a missing attrs.xml, font or image would each raise an error box.
TEST_F(StagedInstall, StagedEditorOpensALevelWithItsInstalledData) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    const fs::path home = stage().parent_path() / "editor-home";
    fs::remove_all(home);
    fs::create_directories(home / "levels");
    fs::copy_file(fs::path(KORV_SOURCE_DIR) / "data/levels/fixtures/plain.klf",
                  home / "levels/staged-level.klf");
    StartedProgram editor({bin("korvanth-editor"), "staged-level.klf"}, (home / "levels").string(),
                          {{"HOME", home.string()}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}},
                          (home / "output.txt").string());
    EXPECT_TRUE(
        waitUntil([&] { return !windowsNamed("^staged-level.klf - Ostrelle Level Editor$").empty(); }, 60))
        << editor.output();
    // The pointer over the level view: once the editor has drawn a frame for it, with the level's
    // blocks, every picture and font it loads at start is loaded, and an error box would be up.
    const std::vector<unsigned long> windows = windowsNamed("^staged-level.klf - Ostrelle Level Editor$");
    ASSERT_FALSE(windows.empty());
    EXPECT_TRUE(pointAndWaitForAFrame(windows.front(), 120, 150)) << editor.output();
    EXPECT_TRUE(windowsNamed("^Blarg$").empty()) << editor.output();
    EXPECT_TRUE(editor.running()) << editor.output();
    // The toolkit's preferences lie in the editor's XDG settings folder, not in ~/.fltk.
    EXPECT_TRUE(fs::is_regular_file(home / ".config/korvanth/.fltk/fltk.org/fltk.prefs"));
    EXPECT_FALSE(fs::exists(home / ".fltk"));
}

// A player with an empty home starts the staged game from the root folder: its settings dialog,
// then its window (class "korvanth", title as always) showing the main menu drawn from the staged
// data, with the player's files in the player's folders.
TEST_F(StagedInstall, StagedGameReachesItsMenuFromTheInstalledData) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    const fs::path home = stage().parent_path() / "game-home";
    fs::remove_all(home);
    // Settings no window can be made with, as a player may have left them: replaced, said, played.
    fs::create_directories(home / ".config/korvanth");
    std::ofstream((home / ".config/korvanth/ogre.cfg").string())
        << "Render System=OpenGL Rendering Subsystem\n[OpenGL Rendering Subsystem]\nVideo Mode=1280 x\n";
    const std::vector<unsigned long> before = windowsNamed("^OGRE Render Window$");
    StartedProgram game({bin("korvanth")}, "/",
                        {{"HOME", home.string()},
                         {"XDG_CONFIG_HOME", ""},
                         {"XDG_DATA_HOME", ""},
                         {"XDG_STATE_HOME", ""},
                         {"ALSOFT_DRIVERS", "null"}},
                        (home / "output.txt").string());
    std::vector<unsigned long> dialogs;
    ASSERT_TRUE(waitUntil(
        [&] { return !(dialogs = windowsNamed("^Rendering Settings$")).empty() || !game.running(); }, 120))
        << game.output();
    ASSERT_TRUE(game.running()) << game.output();
    // Accept, at its place in the dialog (Return does nothing there).
    shellOutput("xdotool mousemove --window " + std::to_string(dialogs.front()) + " 433 353 click 1");

    const std::string ogreLog = (home / ".local/state/korvanth/Ogre.log").string();
    EXPECT_TRUE(waitUntil(
        [&] {
            return readWholeFile(ogreLog).find("Texture 'sky_evening_fr.png'") != std::string::npos ||
                   !game.running();
        },
        180))
        << game.output();
    ASSERT_TRUE(game.running()) << game.output();
    EXPECT_EQ(game.output().find("An exception has occured!"), std::string::npos) << game.output();
    EXPECT_NE(readWholeFile(ogreLog).find(share("korvanth/data/textures").string()), std::string::npos);
    EXPECT_TRUE(fs::exists(home / ".config/korvanth/ogre.cfg"));
    EXPECT_NE(game.output().find("korvanth: " + (home / ".config/korvanth/ogre.cfg").string() +
                                 ": \"Video Mode=1280 x\" cannot be used; taking \"Video Mode="),
              std::string::npos)
        << game.output();
    EXPECT_EQ(readWholeFile((home / ".config/korvanth/ogre.cfg").string()).find("Video Mode=1280 x\n"),
              std::string::npos);

    unsigned long window = 0;
    for (unsigned long id : windowsNamed("^OGRE Render Window$"))
        if (std::find(before.begin(), before.end(), id) == before.end())
            window = id;
    ASSERT_NE(window, 0u);
    EXPECT_EQ(shellOutput("xprop -id " + std::to_string(window) + " WM_CLASS"),
              "WM_CLASS(STRING) = \"korvanth\", \"korvanth\"\n");
}

}  // namespace
