#include "RealGame.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace realgame {

std::string executable() {
    return std::string(KORV_BINARY_DIR) + "/bin/korvanth";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from.c_str(), std::ios::binary);
    std::ofstream out(to.c_str(), std::ios::binary);
    out << in.rdbuf();
}

namespace {
std::string commandOutput(const std::string& command) {
    std::string text;
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, out))
        text += buffer;
    pclose(out);
    return text;
}

int valueOf(const std::string& shell, const std::string& key) {
    const std::string::size_type at = shell.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
}
}  // namespace

std::set<unsigned long> windowsNamed(const std::string& pattern) {
    std::set<unsigned long> found;
    std::istringstream ids(commandOutput("xdotool search --name '" + pattern + "' 2>/dev/null"));
    unsigned long id = 0;
    while (ids >> id)
        found.insert(id);
    return found;
}

std::pair<int, int> windowSize(unsigned long window) {
    const std::string shell = commandOutput("xdotool getwindowgeometry --shell " + std::to_string(window));
    return {valueOf(shell, "WIDTH"), valueOf(shell, "HEIGHT")};
}

std::pair<int, int> pointer() {
    const std::string shell = commandOutput("xdotool getmouselocation --shell");
    return {valueOf(shell, "X"), valueOf(shell, "Y")};
}

Process::Process(const std::string& executable, const std::string& output,
                 const std::map<std::string, std::string>& environment, bool asNobody) {
    pid = fork();
    if (pid != 0)
        return;
    setpgid(0, 0);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    for (const auto& variable : environment) {
        if (variable.second.empty())
            unsetenv(variable.first.c_str());
        else
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
    if (asNobody && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(126);
    if (chdir("/") == 0)
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

Process::~Process() {
    if (pid > 0 && !exited)
        kill(-pid, SIGKILL), waitpid(pid, nullptr, 0);
}

bool Process::running() {
    if (exited)
        return false;
    if (waitpid(pid, &status, WNOHANG) == pid)
        exited = true;
    return !exited;
}

int Process::exitCode() const {
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool acceptSettings(Process& game, int seconds) {
    std::set<unsigned long> dialogs;
    if (!waitFor([&] { return !(dialogs = windowsNamed("^Rendering Settings$")).empty() || !game.running(); },
                 seconds) ||
        !game.running())
        return false;
    // Clicked again until the dialog has gone: a dialog found by its name may not be shown yet.
    const std::string click =
        "xdotool mousemove --window " + std::to_string(*dialogs.begin()) + " 433 353 click 1";
    return waitFor(
               [&] {
                   if (!game.running())
                       return true;
                   std::this_thread::sleep_for(std::chrono::milliseconds(500));
                   if (windowsNamed("^Rendering Settings$").empty())
                       return true;
                   std::system((click + " 2>/dev/null").c_str());
                   return false;
               },
               seconds) &&
           game.running();
}

void clickInFrame(unsigned long window, int x, int y) {
    const std::pair<int, int> size = windowSize(window);
    const int left = (size.first - 800) / 2 + x;
    const int top = (size.second - 600) / 2 + y;
    std::system(("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(left) + " " +
                 std::to_string(top))
                    .c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::system("xdotool click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

}  // namespace realgame
