// Running commands and programs for the tests that start a real program: a command's exit status and output, and a
// started program (its own process group, its output in a file) that the test ends.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct CommandResult {
    int status = -1;  // the exit status, or -1 when the command did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the program with the arguments (no shell), with the environment changes (an empty value
// removes the variable), and waits for it.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {});

// A shell command's standard output (for pipelines of tools).
std::string shellOutput(const std::string& command);

std::string readWholeFile(const std::string& path);

class StartedProgram {
public:
    // Starts argv[0] in the folder with the environment changes; standard output and error go to
    // the file `output`. As "nobody" when asked and the test runs as root.
    StartedProgram(const std::vector<std::string>& argv, const std::string& folder,
                   const std::map<std::string, std::string>& env, const std::string& output,
                   bool asNobody = false);
    ~StartedProgram();  // kills the process group if the program still runs
    bool running();
    // The exit status once the program has exited normally (running() saw it end), else -1.
    int exitCode() const;
    std::string output() const { return readWholeFile(outputPath); }
    pid_t id() const { return pid; }

private:
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
    std::string outputPath;
};

// The X windows whose name matches the extended regular expression.
std::vector<unsigned long> windowsNamed(const std::string& pattern);

// Moves the pointer to a point of a window, then waits (up to `seconds`) until the program has
// drawn a frame that took the move: the pixels just below and right of the point (where a program
// draws its cursor or a hover mark) differ from what they were before. True at once when the
// pointer is there already; false, with a line on standard error, when no frame came.
bool pointAndWaitForAFrame(unsigned long window, int x, int y, int seconds = 60);

// Polls until the condition holds or the seconds run out; the machine may be busy.
template <typename Condition>
bool waitUntil(Condition condition, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return condition();
}

// Waits (up to `seconds`) until a window whose name matches the pattern shows or the program ends:
// the windows found, none when the program ended first or the time ran out.
inline std::vector<unsigned long> windowsOnceShown(const std::string& pattern, StartedProgram& program,
                                                   int seconds) {
    std::vector<unsigned long> found;
    waitUntil([&] { return !(found = windowsNamed(pattern)).empty() || !program.running(); }, seconds);
    return found;
}
