// The real game as players meet it, in an X server of the test's own with a window manager
// (openbox): installed read-only and run by an unprivileged player whose files go to the XDG
// folders; without a display; failing at start-up; and giving the pointer back whenever a level is
// not being played with the window in focus.
#include "AppSandbox.h"
#include "RealGame.h"

#include "game/app/Entry.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace realgame;

namespace {

// Starts a program with its output to `output` (nowhere by default), leaving open only `keepOpen`.
pid_t startProgram(const std::vector<std::string>& arguments, int keepOpen = -1,
                   const char* output = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepOpen)
                close(fd);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void stopProgram(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

// Whether a window manager has announced itself on the display.
bool windowManagerRuns() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return found;
}

// A fresh folder under /tmp, which an unprivileged player can reach wherever the build tree lies;
// removed with all it holds, whatever modes a test left on it.
struct TopFolder {
    explicit TopFolder(const std::string& name) : path("/tmp/" + name + "-" + std::to_string(getpid())) {
        std::system(("rm -rf '" + path + "'").c_str());
        mkdir(path.c_str(), 0755);
    }
    ~TopFolder() { std::system(("chmod -R u+rwx '" + path + "'; rm -rf '" + path + "'").c_str()); }
    const std::string path;
};

// Every file under a folder with its size and time, to see that nothing changed there.
std::string listing(const std::string& folder) {
    std::string text;
    FILE* out = popen(("find '" + folder + "' -printf '%p %s %T@ %m\\n' 2>&1 | sort").c_str(), "r");
    char buffer[512];
    while (out && fgets(buffer, sizeof buffer, out))
        text += buffer;
    if (out)
        pclose(out);
    return text;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

unsigned long gameWindow() {
    const std::vector<unsigned long> windows = windowsNamed("^OGRE Render Window$");
    return windows.empty() ? 0 : windows.front();
}

// A level whose exit portal stands open two cells ahead of the start: holding W finishes it.
const char* const WalkToThePortal =
    "levelName: Walk\r\nmedalTime: 60\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: 0\r\n"
    "startingAmmoEasy: 3\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 1\r\nblocks:\r\n0 0 0 0\r\n0 0 1 "
    "4\r\n0 0 2 1\r\n";

class Home : public ::testing::Test {
protected:
    // An X server (with GLX) and a window manager for the whole suite. Once, on a busy machine,
    // openbox did not come up at all: a try that fails is ended and the pair started again, and
    // the last try's account is shown.
    static void SetUpTestSuite() {
        previousDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        std::string failure;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            failure = startDisplay();
            if (failure.empty())
                break;
            failure = "try " + std::to_string(attempt) + ": " + failure;
            stopProgram(windowManager);
            stopProgram(xServer);
        }
        ASSERT_TRUE(failure.empty()) << failure;
    }
    // Starts Xvfb and openbox on it; says what went wrong, or nothing.
    static std::string startDisplay() {
        int ends[2];
        if (pipe(ends) != 0)
            return "no pipe";
        xServer = startProgram({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1280x1024x24",
                                "+extension", "GLX", "-ac", "-nolisten", "tcp"},
                               ends[1]);
        close(ends[1]);
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (number.empty())
            return "Xvfb did not start";
        setenv("DISPLAY", (":" + number).c_str(), 1);

        const std::string said = testing::TempDir() + "home-openbox-" + std::to_string(getpid()) + ".log";
        windowManager = startProgram({"openbox"}, -1, said.c_str());
        int status = 0;
        bool exited = false;
        waitUntil(
            [&] {
                exited = exited || waitpid(windowManager, &status, WNOHANG) == windowManager;
                return exited || windowManagerRuns();
            },
            30);
        if (!exited && windowManagerRuns())
            return "";
        if (exited)
            windowManager = -1;
        return "openbox " +
               (!exited             ? std::string("not announced in 30 s")
                : WIFEXITED(status) ? "exited with code " + std::to_string(WEXITSTATUS(status))
                                    : "ended by signal " + std::to_string(WTERMSIG(status))) +
               "; Xvfb on :" + number + (waitpid(xServer, nullptr, WNOHANG) == 0 ? " runs" : " ended") +
               "; openbox said: " + readWholeFile(said);
    }
    static void TearDownTestSuite() {
        stopProgram(windowManager);
        stopProgram(xServer);
        if (previousDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previousDisplay.c_str(), 1);
    }

    // Waits for the game's log to say the main menu is drawn.
    static bool reachesMenu(StartedProgram& game, const std::string& ogreLog) {
        return waitUntil(
                   [&] {
                       return readWholeFile(ogreLog).find("sky_evening_fr.png") != std::string::npos ||
                              !game.running();
                   },
                   180) &&
               game.running();
    }
    static void closeGame(StartedProgram& game) {
        if (const unsigned long window = gameWindow())
            sendCloseRequest(window);
        waitUntil([&] { return !game.running(); }, 60);
    }
    // Opens the custom-map page and plays the level it selects (Return), then takes the level's
    // card away with a key (once it is gone, Return does nothing in play). The keys reach the
    // game in order after the click, whenever its frames come.
    static bool playTheSelectedCustomLevel(unsigned long window, const std::string& ogreLog) {
        const size_t caught = count(readWholeFile(ogreLog), "Pointer caught");
        clickInFrame(window, 160, 260);
        std::system("xdotool key Return");
        if (!waitUntil([&] { return count(readWholeFile(ogreLog), "Pointer caught") > caught; }, 120)) {
            std::cerr << "no level started within 120 s of Custom Maps and Return\n";
            return false;
        }
        std::system("xdotool key Return");
        return true;
    }
    static void activate(unsigned long window) {
        std::system(("xdotool windowactivate --sync " + std::to_string(window) + " 2>/dev/null").c_str());
    }

    static pid_t xServer;
    static pid_t windowManager;
    static std::string previousDisplay;
};
pid_t Home::xServer = -1;
pid_t Home::windowManager = -1;
std::string Home::previousDisplay;

TEST_F(Home, WithoutADisplayOneLineSaysSoAndTheExitStatusIsOne) {
    AppSandbox sandbox("home_no_display");
    const std::string output = sandbox.binDir() + "/output.txt";
    StartedProgram game({executable()}, "/", {{"DISPLAY", ""}, {"HOME", sandbox.binDir() + "/../home"}},
                        output);
    ASSERT_TRUE(waitUntil([&] { return !game.running(); }, 60));
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_EQ(readWholeFile(output), std::string(NoDisplayMessage) + "\n");
}

TEST_F(Home, AFailureAtStartUpIsShownAndTheExitStatusSaysSo) {
    AppSandbox sandbox("home_failure");
    sandbox.removeFile("resources.cfg");
    const std::string executable = sandbox.binDir() + "/korvanth";
    copyFile(realgame::executable(), executable);
    ASSERT_EQ(chmod(executable.c_str(), 0755), 0);
    const std::string output = sandbox.binDir() + "/output.txt";
    StartedProgram game({executable}, "/",
                        {{"HOME", sandbox.binDir() + "/../home"}, {"ALSOFT_DRIVERS", "null"}}, output);
    const std::vector<unsigned long> boxes = windowsOnceShown("^An exception has occured!$", game, 120);
    ASSERT_FALSE(boxes.empty()) << readWholeFile(output);
    EXPECT_TRUE(game.running());  // the box waits for the player
    activate(boxes.front());
    std::system("xdotool key Return");
    ASSERT_TRUE(waitUntil([&] { return !game.running(); }, 60));
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_NE(readWholeFile(output).find("resources.cfg"), std::string::npos) << readWholeFile(output);
}

// An install copied into a folder that belongs to root and cannot be written, played by "nobody"
// with XDG folders of its own: the game starts, keeps a finished level's record and the options in
// the player's files, writes nowhere else, and starts again without a sound device.
TEST_F(Home, AnInstallThatIsOnlyReadServesAnUnprivilegedPlayer) {
    const TopFolder scratch("korvanth-home");
    const std::string& top = scratch.path;
    const std::string install = top + "/install";
    // The layout the build installs (bin and share, or games and share/games, and the library folder).
    const std::string bin = install + "/" KORV_INSTALL_BINDIR, program = bin + "/korvanth";
    const std::string root = install + "/" KORV_INSTALL_DATADIR "/korvanth";
    const std::string lib = install + "/" KORV_INSTALL_LIBDIR "/korvanth";
    ASSERT_EQ(std::system(("mkdir -p '" + bin + "' '" + lib + "' '" + root + "/UserCreated' && cp -r '" +
                           KORV_BINARY_DIR + "/data' '" + root + "/' && cp '" + KORV_BINARY_DIR +
                           "/bin/plugins.cfg' '" + lib + "/' && sed 's#=\\.\\./data/#=data/#' '" +
                           KORV_BINARY_DIR + "/bin/resources.cfg' > '" + root + "/resources.cfg'")
                              .c_str()),
              0);
    copyFile(executable(), program);
    // Named to come before the player's "Walk" on the custom page, which lists by name.
    std::string theirs = WalkToThePortal;
    theirs.replace(theirs.find("Walk"), 4, "A walk of the install");
    std::ofstream(root + "/UserCreated/theirs.klf", std::ios::binary) << theirs;
    ASSERT_EQ(std::system(("chown -R 0:0 '" + install + "' 2>/dev/null; chmod -R a-w,a+rX '" + install +
                           "' && chmod a+x '" + program + "'")
                              .c_str()),
              0);

    // The player: an empty home and XDG folders elsewhere, one of them holding a level of the
    // player's own.
    const std::string player = top + "/player";
    const std::string home = player + "/home";
    const std::string config = player + "/xdg/config", data = player + "/xdg/data",
                      state = player + "/xdg/state";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "' '" + data + "/korvanth/UserCreated'").c_str()), 0);
    std::ofstream(data + "/korvanth/UserCreated/mine.klf", std::ios::binary) << WalkToThePortal;
    std::system(("chown -R 65534:65534 '" + player + "' 2>/dev/null").c_str());
    const std::map<std::string, std::string> environment = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", config},
        {"XDG_DATA_HOME", data},
        {"XDG_STATE_HOME", state},
        // The GL driver's shader cache is the driver's business, not the game's.
        {"MESA_SHADER_CACHE_DISABLE", "true"}};
    const std::string installBefore = listing(install);
    const std::string ogreLog = state + "/korvanth/Ogre.log";
    const std::string profile = data + "/korvanth/profiles/Default.profile";
    const std::string options = config + "/korvanth/options.cfg";
    const std::string output = top + "/output.txt";

    {
        std::map<std::string, std::string> first = environment;
        first["ALSOFT_DRIVERS"] = "null";
        StartedProgram game({program}, "/", first, output, true);
        ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);
        ASSERT_TRUE(reachesMenu(game, ogreLog)) << readWholeFile(output);
        const unsigned long window = gameWindow();
        ASSERT_NE(window, 0u);
        activate(window);
        clickInFrame(window, 160, 325);  // Options
        clickInFrame(window, 495, 170);  // shadows off
        EXPECT_TRUE(waitUntil([&] { return access(options.c_str(), F_OK) == 0; }, 60))
            << "no " << options << " within 60 s of the click on shadows\n"
            << readWholeFile(output);
        EXPECT_NE(readWholeFile(options).find("shadows: off"), std::string::npos) << readWholeFile(options);
        clickInFrame(window, 331, 456);  // back
        // The custom page lists the install's level, then (by name) the player's, which it selects.
        ASSERT_TRUE(playTheSelectedCustomLevel(window, ogreLog)) << readWholeFile(output);
        std::system("xdotool keydown w");
        EXPECT_TRUE(waitUntil(
            [&] { return readWholeFile(profile).find("mine.klf ") != std::string::npos || !game.running(); },
            120))
            << readWholeFile(output);
        std::system("xdotool keyup w");
        closeGame(game);
        EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
        EXPECT_EQ(readWholeFile(output).find("An exception has occured!"), std::string::npos)
            << readWholeFile(output);
    }
    const std::string record = readWholeFile(profile);

    {
        std::map<std::string, std::string> second = environment;
        second["ALSOFT_DRIVERS"] = "none-such";  // and this time there is no sound device
        StartedProgram game({program}, "/", second, output, true);
        ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);  // the dialog shows at every start
        ASSERT_TRUE(reachesMenu(game, ogreLog)) << readWholeFile(output);
        EXPECT_NE(
            readWholeFile(ogreLog).find("Options kept in " + options + ": shadows off, music on, sound on"),
            std::string::npos);
        closeGame(game);
        EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
        EXPECT_EQ(count(readWholeFile(output), "No sound device could be opened"), 1u)
            << readWholeFile(output);
        EXPECT_EQ(count(readWholeFile(ogreLog), "No sound device could be opened"), 1u);
    }

    EXPECT_EQ(readWholeFile(profile), record);
    EXPECT_NE(record.find("mine.klf "), std::string::npos);
    // Only the three XDG folders received anything.
    EXPECT_EQ(listing(install), installBefore);
    EXPECT_TRUE(namesIn(home).empty());
    EXPECT_EQ(namesIn(player + "/xdg"), (std::vector<std::string>{"config", "data", "state"}));
    EXPECT_EQ(namesIn(config + "/korvanth"),
              (std::vector<std::string>{"ogre.cfg", "ogre.cfg.previous", "options.cfg"}));
    EXPECT_EQ(namesIn(data + "/korvanth"), (std::vector<std::string>{"UserCreated", "profiles"}));
    EXPECT_EQ(namesIn(state + "/korvanth"), (std::vector<std::string>{"CEGUI.log", "Ogre.log"}));
}

// Player folders that cannot be had: an XDG variable naming a file or a folder the player may not
// write, a read-only ~/.local or home, no HOME. Run by an unprivileged player, the game reaches its
// menu every time, says there what cannot be kept (naming the folder and the system's reason, on
// standard error as well, since the log may be among it), and ends cleanly.
TEST_F(Home, TheGameStartsWithAnyPlayerFolders) {
    const TopFolder scratch("korvanth-folders");
    const std::string& top = scratch.path;
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;  // an empty value leaves the variable out
        const char* makeInHome;                        // a shell command run in the home first
        std::vector<std::string> said;                 // what the menu says, each on standard error
    };
    const std::string home = top + "/home", file = top + "/a-file", readOnly = top + "/read-only";
    const std::string settings = "Your settings and options cannot be kept: the folder \"";
    const std::string records = "Your records and your own levels cannot be kept: the folder \"";
    const std::string logs = "The logs cannot be kept: the folder \"";
    const std::string notDirectory = "\" cannot be made: Not a directory.";
    const std::string denied = "\" cannot be made: Permission denied.";
    const std::vector<Case> cases = {
        {"XDG_CONFIG_HOME names a file",
         {{"XDG_CONFIG_HOME", file}},
         "",
         {settings + file + "/korvanth" + notDirectory}},
        {"XDG_STATE_HOME names a file",
         {{"XDG_STATE_HOME", file}},
         "",
         {logs + file + "/korvanth" + notDirectory}},
        {"XDG_DATA_HOME names a folder that may not be written",
         {{"XDG_DATA_HOME", readOnly}},
         "",
         {records + readOnly + "/korvanth" + denied}},
        {"a read-only ~/.local",
         {},
         "mkdir -m 555 .local",
         {records + home + "/.local/share" + denied, logs + home + "/.local/state" + denied}},
        {"a read-only home",
         {},
         "chmod 555 .",
         {settings + home + "/.config" + denied, records + home + "/.local" + denied,
          logs + home + "/.local" + denied}},
        {"no HOME",
         {{"HOME", ""}, {"XDG_CONFIG_HOME", top + "/config"}, {"XDG_DATA_HOME", top + "/data"}},
         "",
         {"The logs cannot be kept: neither XDG_STATE_HOME nor HOME names a folder by its absolute path."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(
            ("chmod -R u+rwx '" + top + "'; rm -rf '" + home + "' '" + top + "/config' '" + top + "/data'")
                .c_str());
        std::ofstream(file) << "no folder";
        mkdir(readOnly.c_str(), 0555);
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        std::system(("chown -R 65534:65534 '" + home + "' 2>/dev/null").c_str());
        if (*c.makeInHome)
            ASSERT_EQ(std::system(("cd '" + home + "' && " + c.makeInHome).c_str()), 0);
        std::map<std::string, std::string> environment = {
            {"HOME", home},         {"XDG_CONFIG_HOME", ""},    {"XDG_DATA_HOME", ""},
            {"XDG_STATE_HOME", ""}, {"ALSOFT_DRIVERS", "null"}, {"MESA_SHADER_CACHE_DISABLE", "true"}};
        for (const auto& variable : c.variables)
            environment[variable.first] = variable.second;
        // The folders an XDG variable names are the player's, as the home is.
        for (const char* folder : {"/config", "/data"})
            if (mkdir((top + folder).c_str(), 0755) == 0)
                std::system(("chown 65534:65534 '" + top + folder + "' 2>/dev/null").c_str());
        const std::string output = top + "/output.txt";
        StartedProgram game({executable()}, "/", environment, output, true);
        ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);
        EXPECT_TRUE(waitUntil(
            [&] { return readWholeFile(output).find(c.said.back()) != std::string::npos || !game.running(); },
            180))
            << readWholeFile(output);
        EXPECT_TRUE(waitUntil([] { return gameWindow() != 0; }, 60));
        EXPECT_TRUE(game.running()) << readWholeFile(output);
        closeGame(game);
        EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
        const std::string said = readWholeFile(output);
        EXPECT_EQ(said.find("An exception has occured!"), std::string::npos) << said;
        for (const std::string& note : c.said)
            EXPECT_EQ(count(said, "korvanth: " + note + "\n"), 1u) << note << "\n" << said;
    }
}

// What a hostile or unlucky home may hold where the two programs keep their files: a FIFO, a link
// that leads nowhere, to another file of the player's or to one the player may not write, a
// folder, a file the player may not read. Run by an unprivileged player, the game shows its first
// window (the settings dialog) and the editor its window within 10 s, the game then opens its own
// window and ends cleanly, no byte is written through a link, and a link or FIFO at a file the
// programs write at their start is replaced by a file of their own.
TEST_F(Home, NothingAtThePlayersFileNamesStopsTheProgramsOrIsWrittenThrough) {
    const TopFolder scratch("korvanth-hostile");
    const std::string& top = scratch.path;
    // Below the XDG folders; the first five are written at every start.
    const std::vector<std::string> written = {
        "state/korvanth/Ogre.log", "state/korvanth/CEGUI.log", "config/korvanth/ogre.cfg",
        "config/korvanth/.fltk/fltk.org/fltk.prefs", "data/korvanth/profiles/Default.profile"};
    const std::vector<std::string> readOnly = {
        "config/korvanth/ogre.cfg.previous", "config/korvanth/options.cfg", "config/korvanth/recent-levels"};
    const std::string otherText = "a file of the player's that is no file of the programs\n";
    struct Kind {
        const char* name;
        // Makes the thing at the path; `other` is a file of the player's beside the XDG folders.
        std::function<bool(const std::string& path, const std::string& other)> make;
        bool replaced;  // a file written at the start takes its place
    };
    const std::vector<Kind> kinds = {
        {"FIFO", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600) == 0; }, true},
        {"dangling link",
         [](const std::string& p, const std::string& o) {
             return symlink((o + ".nowhere").c_str(), p.c_str()) == 0;
         },
         true},
        {"link to another file",
         [&](const std::string& p, const std::string& o) {
             std::ofstream(o) << otherText;
             return symlink(o.c_str(), p.c_str()) == 0;
         },
         true},
        {"link to a file the player may not write",
         [&](const std::string& p, const std::string& o) {
             std::ofstream(o) << otherText;
             return chmod(o.c_str(), 0444) == 0 && symlink(o.c_str(), p.c_str()) == 0;
         },
         true},
        {"folder", [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700) == 0; },
         false},
        {"file the player may not read",
         [&](const std::string& p, const std::string&) {
             std::ofstream(p) << otherText;
             return chmod(p.c_str(), 0) == 0;
         },
         false},
    };
    int n = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string player = top + "/" + std::to_string(++n);
        const std::string xdg = player + "/xdg/", others = player + "/others/";
        ASSERT_EQ(
            std::system(("mkdir -p '" + player + "/home' '" + others + "' '" + xdg + "state/korvanth' '" +
                         xdg + "config/korvanth/.fltk/fltk.org' '" + xdg + "data/korvanth/profiles'")
                            .c_str()),
            0);
        std::vector<std::string> paths = written;
        paths.insert(paths.end(), readOnly.begin(), readOnly.end());
        for (const std::string& path : paths) {
            std::string name = path;
            std::replace(name.begin(), name.end(), '/', '_');
            ASSERT_TRUE(kind.make(xdg + path, others + name)) << path;
        }
        std::system(("chown -R 65534:65534 '" + player + "' 2>/dev/null").c_str());
        const std::string othersBefore = listing(others);
        const std::map<std::string, std::string> environment = {
            {"HOME", player + "/home"},      {"XDG_CONFIG_HOME", xdg + "config"},
            {"XDG_DATA_HOME", xdg + "data"}, {"XDG_STATE_HOME", xdg + "state"},
            {"ALSOFT_DRIVERS", "null"},      {"MESA_SHADER_CACHE_DISABLE", "true"}};
        const std::string output = player + "/output.txt";
        {
            StartedProgram game({executable()}, "/", environment, output, true);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(waitUntil([&] { return !windowsNamed("^Rendering Settings$").empty(); }, 10))
                << "no settings dialog within 10 s: " << readWholeFile(output);
            EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);
            ASSERT_TRUE(waitUntil([&] { return gameWindow() != 0 || !game.running(); }, 120))
                << readWholeFile(output);
            ASSERT_TRUE(game.running()) << readWholeFile(output);
            closeGame(game);
            EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
            EXPECT_EQ(readWholeFile(output).find("An exception has occured!"), std::string::npos)
                << readWholeFile(output);
        }
        const std::string editorOutput = player + "/editor-output.txt";
        {
            StartedProgram editor({std::string(KORV_BINARY_DIR) + "/bin/korvanth-editor"}, "/", environment,
                                  editorOutput, true);
            EXPECT_TRUE(waitUntil([&] { return !windowsNamed(" - Ostrelle Level Editor$").empty(); }, 10))
                << "no editor window within 10 s: " << readWholeFile(editorOutput);
            EXPECT_TRUE(editor.running()) << readWholeFile(editorOutput);
        }
        waitUntil([] { return windowsNamed(" - Ostrelle Level Editor$").empty(); }, 30);
        // Not a byte through a link: the player's other files are as they were, and nothing was
        // made where a dangling link pointed.
        EXPECT_EQ(listing(others), othersBefore);
        for (const std::string& path : written) {
            struct stat info;
            ASSERT_EQ(lstat((xdg + path).c_str(), &info), 0) << path;
            if (kind.replaced)
                EXPECT_TRUE(S_ISREG(info.st_mode)) << path << " was not replaced";
        }
        if (std::string(kind.name) == "file the player may not read") {
            EXPECT_NE(
                readWholeFile(output).find("ogre.cfg cannot be read (Permission denied); taking the default "
                                           "settings."),
                std::string::npos)
                << readWholeFile(output);
        }
        if (std::string(kind.name) == "folder") {
            EXPECT_NE(
                readWholeFile(output).find("ogre.cfg is a folder; taking the default settings, which are "
                                           "not kept."),
                std::string::npos)
                << readWholeFile(output);
            EXPECT_NE(
                readWholeFile(editorOutput).find("fltk.prefs is a folder; FLTK's options are not kept."),
                std::string::npos)
                << readWholeFile(editorOutput);
        }
    }
}

// The pointer is the game's only while a level is played with the window in focus: in the menu it
// leaves the window at will, in play it is held, and when another window takes the focus the level
// pauses and the pointer is free again until the player comes back and resumes.
TEST_F(Home, ThePointerIsHeldOnlyWhileALevelIsPlayedInFocus) {
    AppSandbox sandbox("home_focus");
    const std::string home = sandbox.binDir() + "/../home";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/.config/korvanth' '" + home +
                           "/.local/share/korvanth/UserCreated'")
                              .c_str()),
              0);
    korvtest::writePreparedOgreConfig(home + "/.config/korvanth/ogre.cfg", 800, 600);
    std::ofstream(home + "/.local/share/korvanth/UserCreated/walk.klf", std::ios::binary) << WalkToThePortal;
    const std::string ogreLog = home + "/.local/state/korvanth/Ogre.log";
    const std::string output = sandbox.binDir() + "/output.txt";
    StartedProgram game({executable()}, "/",
                        {{"HOME", home},
                         {"ALSOFT_DRIVERS", "null"},
                         {"XDG_CONFIG_HOME", ""},
                         {"XDG_DATA_HOME", ""},
                         {"XDG_STATE_HOME", ""}},
                        output);
    ASSERT_TRUE(acceptSettings(game)) << readWholeFile(output);
    ASSERT_TRUE(reachesMenu(game, ogreLog)) << readWholeFile(output);
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u);
    // A free pointer goes where it is sent and stays (the game would pull a held one back at its
    // next frame, which the check for a held pointer waits for).
    const auto pointerCanLeave = [&] {
        std::system("xdotool mousemove 3 3");
        return pointer() == std::make_pair(3, 3);
    };
    const auto pointerIsHeld = [&] {
        std::system("xdotool mousemove 3 3");
        return waitUntil([&] { return pointer() != std::make_pair(3, 3); }, 60);
    };

    activate(window);
    EXPECT_TRUE(pointerCanLeave());  // free in the menu
    ASSERT_TRUE(playTheSelectedCustomLevel(window, ogreLog)) << readWholeFile(output);
    EXPECT_TRUE(pointerIsHeld()) << "in play";

    // Another window takes the focus: the level pauses and the pointer is free.
    const pid_t other = startProgram({"xmessage", "-name", "other", "-title", "Another program", "Hello"});
    std::vector<unsigned long> others;
    ASSERT_TRUE(waitUntil([&] { return !(others = windowsNamed("^Another program$")).empty(); }, 60));
    activate(others.front());
    EXPECT_TRUE(waitUntil(
        [&] { return readWholeFile(ogreLog).find("The window lost the focus") != std::string::npos; }, 60));
    EXPECT_TRUE(waitUntil([&] { return count(readWholeFile(ogreLog), "Pointer free") == 1; }, 60))
        << readWholeFile(ogreLog);
    EXPECT_TRUE(pointerCanLeave());

    // Back in the game, the pause screen still leaves the pointer free (the frame that saw the focus
    // come back would have caught it); Escape resumes and holds it.
    const size_t focused = count(readWholeFile(ogreLog), "The window has the focus");
    activate(window);
    EXPECT_TRUE(
        waitUntil([&] { return count(readWholeFile(ogreLog), "The window has the focus") > focused; }, 60))
        << readWholeFile(ogreLog);
    EXPECT_EQ(count(readWholeFile(ogreLog), "Pointer caught"), 1u) << readWholeFile(ogreLog);
    EXPECT_TRUE(pointerCanLeave());
    activate(window);
    std::system("xdotool key Escape");
    EXPECT_TRUE(waitUntil([&] { return count(readWholeFile(ogreLog), "Pointer caught") == 2; }, 60))
        << readWholeFile(ogreLog);
    EXPECT_TRUE(pointerIsHeld()) << "after resuming";

    pid_t box = other;
    stopProgram(box);
    closeGame(game);
    EXPECT_EQ(game.exitCode(), 0) << readWholeFile(output);
}

}  // namespace
