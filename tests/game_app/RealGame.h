#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>

// The built game run as its own process, as a player starts it, for the tests that drive the real
// program from outside (xdotool) and read what it leaves behind.
namespace realgame {

// The build tree's game executable (one constant, so a rename is one line).
std::string executable();

std::string readFile(const std::string& path);
void copyFile(const std::string& from, const std::string& to);

// Windows whose name matches the pattern, as xdotool finds them.
std::set<unsigned long> windowsNamed(const std::string& pattern);
// A window's size in pixels (its client area).
std::pair<int, int> windowSize(unsigned long window);
// Where the pointer is on the screen.
std::pair<int, int> pointer();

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

// The game started from the root folder with the given environment changes (an empty value unsets
// the variable), its standard output and error going to a file. As "nobody" when asked and the
// test runs as root. Killed with its process group when it is still running at the end.
class Process {
public:
    Process(const std::string& executable, const std::string& output,
            const std::map<std::string, std::string>& environment, bool asNobody = false);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running();
    // The exit status, -1 while running or when it did not exit by itself.
    int exitCode() const;

    pid_t pid = -1;

private:
    int status = 0;
    bool exited = false;
};

// Clicks Accept in Ogre's settings dialog once it shows (Return does nothing there); true when the
// dialog has gone and the game still runs.
bool acceptSettings(Process& game, int seconds = 120);

// Moves the pointer to a point of the 800 x 600 frame centred in the window, then clicks.
void clickInFrame(unsigned long window, int x, int y);

}  // namespace realgame
