// Driving the real editor on the X display (the tests run under Xvfb) with xdotool, and reading the
// screen back: the editor process, its windows' geometry, pointer and keys, screenshots.
#pragma once

#include "BlockLines.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace onscreen {

using ::blockLines;

inline std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

// Sends the input and returns: the editor takes input in the order it was sent, so a step waits only
// where it needs to see what the editor made of it (a window, a frame, a file).
inline void xdo(const std::string& arguments) {
    std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

struct Geometry {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

// Other tests' windows may open on the same display at any time: keep ours on top (there is no
// window manager, so raising is immediate).
inline void raise(const Geometry& g) {
    std::system(("xdotool windowraise " + g.id + " >/dev/null 2>&1").c_str());
}

// Polls until the condition holds, up to a minute (the machine may be busy); false when it never
// did, and the caller says what it saw last.
template <class Condition>
bool waitFor(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the pace of the polls
    }
    return condition();
}

// The first shown window whose name is exactly the title, waiting up to a minute for it: keys and
// clicks sent to it from then on reach it.
inline bool findWindow(const std::string& title, Geometry& g) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        std::istringstream ids(output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
        std::string id;
        if (ids >> id) {
            g.id = id;
            std::istringstream shell(output("xdotool getwindowgeometry --shell " + id));
            std::string line;
            while (std::getline(shell, line)) {
                const auto eq = line.find('=');
                if (eq == std::string::npos)
                    continue;
                const std::string key = line.substr(0, eq);
                const int value = std::atoi(line.c_str() + eq + 1);
                if (key == "X")
                    g.x = value;
                if (key == "Y")
                    g.y = value;
                if (key == "WIDTH")
                    g.width = value;
                if (key == "HEIGHT")
                    g.height = value;
            }
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the pace of the polls
    }
    std::fprintf(stderr, "findWindow: no shown window \"%s\" in a minute; windows of that name: %s\n",
                 title.c_str(), output("xdotool search --name '^" + title + "$' 2>/dev/null").c_str());
    return false;
}

inline bool findWindowNow(const std::string& title) {
    return !output("xdotool search --name '^" + title + "$' 2>/dev/null").empty();
}

class EditorProcess {
public:
    // Started in startFolder when one is given, as a user starts it from a shell there.
    explicit EditorProcess(const std::string& level, const std::string& startFolder = "") {
        const std::string program = std::string(KORV_BINARY_DIR) + "/bin/korvanth-editor";
        // The editor keeps its recent levels in the user's configuration folder, and the levels it
        // has the game play in the user's data folder; the game writes its logs in the state
        // folder. The level's folder, which the test owns, stands in for the three.
        const boost::filesystem::path folder = boost::filesystem::absolute(level).parent_path();
        const std::string config = (folder / "config").string(), data = (folder / "data").string(),
                          states = (folder / "state").string();
        pid = fork();
        if (pid == 0) {
            // A group of its own, which the test ends whole: a game the editor started goes too.
            setpgid(0, 0);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            setenv("XDG_STATE_HOME", states.c_str(), 1);
            if (!startFolder.empty() && chdir(startFolder.c_str()) != 0)
                _exit(126);
            execl(program.c_str(), program.c_str(), level.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid > 0)
            setpgid(pid, pid);  // as the child does, whichever comes first
    }
    ~EditorProcess() {
        if (pid > 0) {
            kill(-pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
};

// A capture of the whole screen, as a binary PPM (P6) written by ImageMagick from xwd's dump.
struct Screenshot {
    explicit Screenshot(const std::string& file) {
        if (std::system(("xwd -root -silent | convert xwd:- ppm:" + file).c_str()) != 0)
            return;
        std::ifstream in(file, std::ios::binary);
        // Four header fields, with "#" comment lines (ImageMagick names the source) skipped.
        std::string fields[4];
        for (std::string& field : fields) {
            while (in >> std::ws && in.peek() == '#')
                in.ignore(1 << 16, '\n');
            in >> field;
        }
        in.get();  // the one blank after the header
        const std::string& magic = fields[0];
        width = std::atoi(fields[1].c_str());
        height = std::atoi(fields[2].c_str());
        const int maxValue = std::atoi(fields[3].c_str());
        if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
            return;
        pixels.resize(std::size_t(width) * height * 3);
        in.read(&pixels[0], static_cast<std::streamsize>(pixels.size()));
        if (!in)
            pixels.clear();
    }
    bool valid() const { return !pixels.empty(); }
    void colour(int x, int y, int out[3]) const {
        const auto* p =
            reinterpret_cast<const unsigned char*>(pixels.data()) + (std::size_t(y) * width + x) * 3;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }
    // The mean difference from the reference colour over a 30 x 30 square around (x, y).
    int difference(int x, int y, const int reference[3]) const {
        long total = 0;
        for (int dy = -15; dy < 15; ++dy) {
            for (int dx = -15; dx < 15; ++dx) {
                int c[3];
                colour(x + dx, y + dy, c);
                total += std::abs(c[0] - reference[0]) + std::abs(c[1] - reference[1]) +
                         std::abs(c[2] - reference[2]);
            }
        }
        return static_cast<int>(total / 900);
    }

    std::string pixels;
    int width = 0;
    int height = 0;
};

inline std::string readLevel(const boost::filesystem::path& path) {
    std::ifstream in(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr int kMenuBar = 19;  // the view starts below the menu bar
constexpr int kCell = 50;     // the first block type's cell

// Screen point at the centre of a view cell.
inline int cellX(const Geometry& g, int column) {
    return g.x + 2 + kCell * column + kCell / 2;
}
inline int cellY(const Geometry& g, int row) {
    return g.y + kMenuBar + 2 + kCell * row + kCell / 2;
}

// Where the pointer was sent last, and where the last click went: a second click on the same spot
// soon after is a double click, which the level view does not take, so a click on the cell clicked
// last goes a few pixels beside the first.
struct Pointer {
    int x = -100, y = -100;
    int clickX = -100, clickY = -100;
};
inline Pointer& pointer() {
    static Pointer p;
    return p;
}

inline void moveTo(int x, int y) {
    xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    pointer().x = x;
    pointer().y = y;
}

// Clicks where the pointer is.
inline void clickHere() {
    xdo("click 1");
    pointer().clickX = pointer().x;
    pointer().clickY = pointer().y;
}

// Three moves into the cell, the last one at its centre (or beside it, where the last click went).
inline void hoverCell(const Geometry& g, int column, int row) {
    raise(g);
    int x = cellX(g, column), y = cellY(g, row);
    if (std::abs(x - pointer().clickX) <= 2 && std::abs(y - pointer().clickY) <= 2) {
        x += 4;
        y += 4;
    }
    xdo("mousemove " + std::to_string(x - 6) + " " + std::to_string(y - 6) + " mousemove " +
        std::to_string(x - 3) + " " + std::to_string(y - 3));
    moveTo(x, y);
}

// xdotool's keys that erase that many characters left of the caret.
inline std::string eraseKeys(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += " BackSpace";
    return keys;
}

// Takes screenshots until the test holds (up to a minute); each screenshot takes its time, which
// paces the polls.
template <class Test>
bool waitForScreen(const Geometry& g, const std::string& png, Test test) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        raise(g);
        const Screenshot shot(png);
        if (shot.valid() && test(shot))
            return true;
    }
    return false;
}

// The editor handles one input event per pass and renders a frame for each mouse event, which a
// loaded machine makes slow. Before a step that needs everything sent so far handled, wait until
// the editor's red cursor shows in an empty probe cell. Two probe cells take turns, so that a
// cursor still drawn from the wait before never counts.
constexpr int kProbeColumn = 8;
constexpr int kProbeRow = 8;

inline int nextProbeColumn() {
    static int turn = 0;
    turn ^= 1;
    return kProbeColumn + turn;
}

inline bool probeShowsCursor(const Screenshot& shot, const Geometry& g, int column, int seen[3]) {
    shot.colour(cellX(g, column) + 10, cellY(g, kProbeRow) + 10, seen);
    return seen[0] > seen[1] + 30;  // the cursor tints red
}

inline bool settle(const Geometry& g, const std::string& png) {
    const int column = nextProbeColumn();
    hoverCell(g, column, kProbeRow);
    int seen[3] = {0, 0, 0};
    const bool red = waitForScreen(
        g, png, [&](const Screenshot& shot) { return probeShowsCursor(shot, g, column, seen); });
    if (!red)
        std::fprintf(stderr, "settle: the probe cell (%d, %d) stayed %d,%d,%d for a minute\n", column,
                     kProbeRow, seen[0], seen[1], seen[2]);
    return red;
}

// The editor's main window once it stands where it stays: it opens where the system puts it and
// moves at once, so its place is read again until the editor's cursor shows in the probe cell of
// the window as read.
inline bool settledWindow(const std::string& title, Geometry& g, const std::string& png) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const int column = nextProbeColumn();
    int seen[3] = {0, 0, 0};
    while (std::chrono::steady_clock::now() < end) {
        if (!findWindow(title, g))
            return false;
        hoverCell(g, column, kProbeRow);
        const Screenshot shot(png);
        if (shot.valid() && probeShowsCursor(shot, g, column, seen))
            return true;
    }
    std::fprintf(stderr,
                 "settledWindow: \"%s\" at %d,%d never showed the cursor in its probe cell (%d,%d,%d)\n",
                 title.c_str(), g.x, g.y, seen[0], seen[1], seen[2]);
    return false;
}

inline void clickCell(const Geometry& g, int column, int row, const std::string& png) {
    hoverCell(g, column, row);
    clickHere();
    ASSERT_TRUE(settle(g, png)) << "the editor did not catch up";
}

// The tool panel's client area starts 2 pixels inside its frame, 200 pixels from the window's right.
constexpr int kPanel = 200;

inline int panelX(const Geometry& g, int x) {
    return g.x + g.width - kPanel + 2 + x;
}
inline int panelY(const Geometry& g, int y) {
    return g.y + kMenuBar + 2 + y;
}
// Screen point of a client point of the level view.
inline int viewX(const Geometry& g, int x) {
    return g.x + 2 + x;
}
inline int viewY(const Geometry& g, int y) {
    return g.y + kMenuBar + 2 + y;
}

inline void clickScreen(const Geometry& g, int x, int y) {
    raise(g);
    moveTo(x, y);
    clickHere();
}

// The pixels of a box's button of 80 x 25 whose middle is (x, y), its edges with it.
inline std::string buttonPixels(const Screenshot& shot, int x, int y) {
    std::string pixels;
    for (int dy = -14; dy <= 14; ++dy)
        for (int dx = -36; dx <= 36; ++dx) {
            int c[3];
            shot.colour(x + dx, y + dy, c);
            pixels.append({static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])});
        }
    return pixels;
}

// Presses the mouse button on a button of a box and holds it until the box shows the button
// pressed: the box has then taken everything sent before (a key, say), and what that did shows.
// The caller lets go with xdo("mouseup 1"). False when the button never showed pressed.
inline bool holdBoxButton(const Geometry& box, int x, int y, const std::string& png) {
    raise(box);
    moveTo(x, y);
    // The button drawn, its label dark in its middle.
    std::string up;
    if (!waitForScreen(box, png, [&](const Screenshot& s) {
            up = buttonPixels(s, x, y);
            for (std::size_t i = 0; i < up.size(); ++i)
                if (static_cast<unsigned char>(up[i]) < 80)
                    return true;
            return false;
        })) {
        std::fprintf(stderr, "holdBoxButton: no button drawn at %d,%d\n", x, y);
        return false;
    }
    xdo("mousedown 1");
    pointer().clickX = x;
    pointer().clickY = y;
    const bool pressed =
        waitForScreen(box, png, [&](const Screenshot& s) { return buttonPixels(s, x, y) != up; });
    if (!pressed) {
        xdo("mouseup 1");
        std::fprintf(stderr, "holdBoxButton: the button at %d,%d never showed pressed\n", x, y);
    }
    return pressed;
}

inline bool running(const EditorProcess& editor) {
    return waitpid(editor.pid, nullptr, WNOHANG) == 0;
}

// A fresh level in a folder of its own, opened by a started editor.
class LevelOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null && command -v xwd "
                                                   ">/dev/null && command -v convert >/dev/null") != 0)
            GTEST_SKIP() << "needs an X display, xdotool, xwd and ImageMagick's convert";
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("editor-reach-%%%%%%%%");
        boost::filesystem::create_directories(folder);
        level = (folder / "reach.klf").string();
        png = (folder / "screen.ppm").string();
        editor = std::make_unique<EditorProcess>(level);
        ASSERT_TRUE(settledWindow(kTitle, main, png)) << "the editor did not open a window";
    }
    void TearDown() override {
        // A step that failed may have left a button or key held on the X server, which the next
        // test would find held.
        xdo("mouseup 1 keyup ctrl keyup shift");
        editor.reset();
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    // Ctrl+S with the pointer over the view (the keyboard follows the pointer without a window
    // manager); waits for the file to change.
    std::string save() {
        const std::string before = readLevel(level);
        hoverCell(main, kProbeColumn, kProbeRow);
        xdo("key ctrl+s");
        EXPECT_TRUE(waitFor([&] { return readLevel(level) != before; }))
            << "Ctrl+S wrote nothing in a minute; the file holds:\n"
            << before;
        return readLevel(level);
    }

    static constexpr const char* kTitle = "reach.klf - Ostrelle Level Editor";
    boost::filesystem::path folder;
    std::string level;
    std::string png;
    std::unique_ptr<EditorProcess> editor;
    Geometry main;
};

// Whether the pixel is the light green of a selection marker's frame.
inline bool greenish(const Screenshot& shot, int x, int y) {
    int c[3];
    shot.colour(x, y, c);
    return c[1] > c[0] + 40 && c[1] > c[2] + 40;
}

// A designer's steps on the level: the tools, drags, keys over the view, saves that wait for new
// bytes, and the status bar read as pixels.
class DesignerOnScreenTest : public LevelOnScreenTest {
protected:
    void tool(int x) { clickScreen(main, panelX(main, x), panelY(main, 12)); }
    void selectTool() { tool(8); }
    // Draw, whose cell cursor the steps wait for.
    void drawTool() { tool(64); }
    // A press in one cell, the pointer to another in small steps, and the release, with the keys
    // (xdotool's names) held.
    void drag(int fromColumn, int fromRow, int toColumn, int toRow, const std::string& held = "") {
        hoverCell(main, fromColumn, fromRow);
        const int x = pointer().x, y = pointer().y;
        if (!held.empty())
            xdo("keydown " + held);
        xdo("mousedown 1");
        for (int step = 1; step <= 4; ++step)
            moveTo(x + (cellX(main, toColumn) - cellX(main, fromColumn)) * step / 4,
                   y + (cellY(main, toRow) - cellY(main, fromRow)) * step / 4);
        xdo("mouseup 1");
        if (!held.empty())
            xdo("keyup " + held);
    }
    // Keys with the pointer over the view, where the keyboard goes.
    void keys(const std::string& combination) {
        hoverCell(main, kProbeColumn, kProbeRow);
        xdo("key " + combination);
    }
    // Ctrl+S, waiting for the file to hold other bytes than `was`.
    std::string saveChanged(const std::string& was) {
        hoverCell(main, kProbeColumn, kProbeRow);
        xdo("key ctrl+s");
        EXPECT_TRUE(waitFor([&] { return readLevel(level) != was; }))
            << "Ctrl+S wrote nothing new in a minute; the file holds:\n"
            << was;
        return readLevel(level);
    }

    // The status bar's pixels: the left part (`width` pixels) of the 22-pixel row along the
    // window's bottom.
    std::string statusPixels(const Screenshot& shot, int width = 318) const {
        std::string pixels;
        for (int y = main.y + main.height - 20; y < main.y + main.height - 2; ++y)
            for (int x = main.x + 2; x < main.x + 2 + width; ++x) {
                int c[3];
                shot.colour(x, y, c);
                pixels.append({static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])});
            }
        return pixels;
    }
    // Waits until the status bar differs from `was`; what it shows then.
    std::string statusOtherThan(const std::string& was) {
        std::string now;
        EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& shot) {
            now = statusPixels(shot);
            return now != was;
        })) << "the status bar did not change";
        return now;
    }
    // Waits until the status bar shows `wanted`.
    bool statusShows(const std::string& wanted) {
        return waitForScreen(main, png, [&](const Screenshot& shot) { return statusPixels(shot) == wanted; });
    }
    // What the status bar shows once the pointer went to the next cell and came back: worked out
    // from the mouse, as every editor shows it.
    std::string statusAfterAMouseMove(const std::string& was, int x, int y) {
        moveTo(x + kCell, y);
        const std::string away = statusOtherThan(was);
        moveTo(x, y);
        return statusOtherThan(away);
    }
    std::string statusNow() {
        raise(main);
        return statusPixels(Screenshot(png));
    }
};

}  // namespace onscreen
