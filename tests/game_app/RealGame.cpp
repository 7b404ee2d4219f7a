#include "RealGame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

namespace {

// The pixels of the window in a square beside a point (where the game draws its cursor's arrow),
// or nothing when they cannot be read.
std::vector<unsigned long> pixelsNear(unsigned long window, int x, int y) {
    std::vector<unsigned long> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return pixels;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        const int left = std::max(0, x - 4), top = std::max(0, y - 4);
        const int width = std::min(24, attributes.width - left),
                  height = std::min(24, attributes.height - top);
        if (width > 0 && height > 0) {
            if (XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                                          static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
                for (int row = 0; row < height; ++row)
                    for (int column = 0; column < width; ++column)
                        pixels.push_back(XGetPixel(image, column, row));
                XDestroyImage(image);
            }
        }
    }
    XCloseDisplay(display);
    return pixels;
}

// Moves the pointer to a point of the window, then waits until the game has drawn a frame that
// shows it moved: the pixels beside the point differ from what they were before the move.
void moveAndWaitForAFrame(unsigned long window, int x, int y, const char* step) {
    int rootX = 0, rootY = 0, windowX = -1, windowY = -1;
    unsigned int buttons = 0;
    ::Window rootWindow = 0, child = 0;
    if (Display* display = XOpenDisplay(nullptr)) {
        XQueryPointer(display, window, &rootWindow, &child, &rootX, &rootY, &windowX, &windowY, &buttons);
        XCloseDisplay(display);
    }
    if (windowX == x && windowY == y)
        return;  // already there, and drawn there by the frame the step before waited for
    const std::vector<unsigned long> before = pixelsNear(window, x, y);
    std::system(("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                 std::to_string(y))
                    .c_str());
    if (!waitUntil([&] { return pixelsNear(window, x, y) != before; }, 60))
        std::cerr << "clickInFrame: no frame of the game showed the pointer at " << x << "," << y << " "
                  << step << " within 60 s; going on\n";
}

}  // namespace

void clickInFrame(unsigned long window, int x, int y) {
    const std::pair<int, int> size = windowSize(window);
    const int left = (size.first - 800) / 2 + x;
    const int top = (size.second - 600) / 2 + y;
    moveAndWaitForAFrame(window, left, top, "before the click");
    std::system("xdotool click 1");
    // A step aside, still on the button: the frame that shows it has handled the click before it.
    moveAndWaitForAFrame(window, left + 3, top + 3, "after the click");
}

}  // namespace realgame
