#include "RealGame.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace realgame {

std::string executable() {
    return std::string(KORV_BINARY_DIR) + "/bin/korvanth";
}

void copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from.c_str(), std::ios::binary);
    std::ofstream out(to.c_str(), std::ios::binary);
    out << in.rdbuf();
}

namespace {
int valueOf(const std::string& shell, const std::string& key) {
    const std::string::size_type at = shell.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
}
}  // namespace

std::pair<int, int> windowSize(unsigned long window) {
    const std::string shell = shellOutput("xdotool getwindowgeometry --shell " + std::to_string(window));
    return {valueOf(shell, "WIDTH"), valueOf(shell, "HEIGHT")};
}

std::pair<int, int> pointer() {
    const std::string shell = shellOutput("xdotool getmouselocation --shell");
    return {valueOf(shell, "X"), valueOf(shell, "Y")};
}

bool acceptSettings(StartedProgram& game, int seconds) {
    std::vector<unsigned long> dialogs;
    if (!waitUntil(
            [&] { return !(dialogs = windowsNamed("^Rendering Settings$")).empty() || !game.running(); },
            seconds) ||
        !game.running())
        return false;
    // Clicked again until the dialog has gone: a dialog found by its name may not be shown yet.
    const std::string click =
        "xdotool mousemove --window " + std::to_string(dialogs.front()) + " 433 353 click 1";
    return waitUntil(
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
