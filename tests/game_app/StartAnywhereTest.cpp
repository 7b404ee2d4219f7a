// The real program, started as a player might: from the root folder, by its absolute path. It finds
// its start-up files and data beside its own executable, shows the settings dialog, and after Accept
// reaches its main menu; closing the window then ends it cleanly.
#include "AppSandbox.h"

#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Windows whose name matches the pattern, as xdotool finds them.
std::set<unsigned long> windowsNamed(const std::string& pattern) {
    std::set<unsigned long> found;
    FILE* out = popen(("xdotool search --name '" + pattern + "' 2>/dev/null").c_str(), "r");
    if (!out)
        return found;
    unsigned long id = 0;
    while (fscanf(out, "%lu", &id) == 1)
        found.insert(id);
    pclose(out);
    return found;
}

// Polls until the condition holds or the time runs out (the machine may be busy: generous limits).
template <typename Condition>
bool waitFor(Condition condition, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return condition();
}

class Game {
public:
    // The player's folders (HOME and the XDG folders) lie in the given folder.
    Game(const std::string& executable, const std::string& output, const std::string& home) {
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("HOME", home.c_str(), 1);
            for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
                unsetenv(variable);
            if (chdir("/") == 0)
                execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game() {
        if (pid > 0 && !exited)
            kill(-pid, SIGKILL), waitpid(pid, nullptr, 0);
    }
    bool running() {
        if (exited)
            return false;
        if (waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        return !exited;
    }
    int exitCode() const { return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

TEST(StartAnywhere, StartedFromTheRootFolderByItsAbsolutePathTheGameReachesItsMenu) {
    AppSandbox sandbox("anywhere");
    const std::string executable = sandbox.binDir() + "/korvanth";
    {
        std::ifstream in(std::string(KORV_BINARY_DIR) + "/bin/korvanth", std::ios::binary);
        std::ofstream out(executable.c_str(), std::ios::binary);
        out << in.rdbuf();
    }
    ASSERT_EQ(chmod(executable.c_str(), 0755), 0);
    const std::string output = sandbox.binDir() + "/output.txt";
    // The player's files go to the player's folders, here a home of the test's own.
    const std::string home = sandbox.binDir() + "/../home";
    const std::string ogreLog = home + "/.local/state/korvanth/Ogre.log";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/.config/korvanth'").c_str()), 0);
    korvtest::writePreparedOgreConfig(home + "/.config/korvanth/ogre.cfg");
    const std::set<unsigned long> before = windowsNamed("^OGRE Render Window$");

    Game game(executable, output, home);
    ASSERT_GT(game.pid, 0);
    std::set<unsigned long> dialogs;
    ASSERT_TRUE(waitFor([&] { return !(dialogs = windowsNamed("^Rendering Settings$")).empty() || !game.running(); }, 120))
        << readFile(output);
    ASSERT_TRUE(game.running()) << readFile(output);
    // Accept, at its place in the dialog (Return does nothing there).
    std::system(("xdotool mousemove --window " + std::to_string(*dialogs.begin()) + " 433 353 click 1").c_str());

    // The main menu draws its background picture: the data was found from the root folder.
    EXPECT_TRUE(waitFor([&] {
        return readFile(ogreLog).find("Texture 'sky_evening_fr.png'") != std::string::npos || !game.running();
    }, 180)) << readFile(output);
    ASSERT_TRUE(game.running()) << readFile(output);
    EXPECT_EQ(readFile(output).find("An exception has occured!"), std::string::npos) << readFile(output);

    unsigned long window = 0;
    for (unsigned long id : windowsNamed("^OGRE Render Window$"))
        if (!before.count(id))
            window = id;
    ASSERT_NE(window, 0u);
    sendCloseRequest(window);
    EXPECT_TRUE(waitFor([&] { return !game.running(); }, 60));
    EXPECT_EQ(game.exitCode(), 0) << readFile(output);
    EXPECT_EQ(readFile(output).find("not closed"), std::string::npos) << readFile(output);
}

}  // namespace
