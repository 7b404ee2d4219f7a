#include "RealGame.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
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
        !game.running()) {
        std::cerr << "acceptSettings: " << (game.running() ? "no settings dialog showed" : "the game ended")
                  << " within " << seconds << " s\n";
        return false;
    }
    // Clicked again until the dialog has gone: a dialog found by its name may not be shown yet,
    // and a click before it is drawn goes nowhere. Each click waits a little for the dialog to go.
    const std::string click =
        "xdotool mousemove --window " + std::to_string(dialogs.front()) + " 433 353 click 1 2>/dev/null";
    int clicks = 0;
    const bool gone = waitUntil(
        [&] {
            if (!game.running() || windowsNamed("^Rendering Settings$").empty())
                return true;
            if (std::system(click.c_str()) == 0)
                ++clicks;
            return waitUntil([&] { return !game.running() || windowsNamed("^Rendering Settings$").empty(); },
                             2);
        },
        seconds);
    if (!gone || !game.running())
        std::cerr << "acceptSettings: after " << clicks << " clicks on Accept in " << seconds
                  << " s the dialog " << (gone ? "went but the game ended" : "is still there") << "\n";
    return gone && game.running();
}

void clickInFrame(unsigned long window, int x, int y) {
    const std::pair<int, int> size = windowSize(window);
    const int left = (size.first - 800) / 2 + x;
    const int top = (size.second - 600) / 2 + y;
    pointAndWaitForAFrame(window, left, top);
    std::system("xdotool click 1");
    // A step aside, still on the button: the frame that shows it has handled the click before it.
    pointAndWaitForAFrame(window, left + 3, top + 3);
}

}  // namespace realgame
