// Driving the real editor on the X display (the tests run under Xvfb) with xdotool, and reading the
// screen back: the editor process, its windows' geometry, pointer and keys, screenshots.
#pragma once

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

namespace onscreen {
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

// Each step waits for the editor to catch up: it renders a frame for every mouse event, slowly on a
// software renderer, while the panels' buttons act at once.
inline void xdo(const std::string& arguments, int waitMs = 400) {
    std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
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
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// The first window whose name is exactly the title, waiting up to a minute for it.
inline bool findWindow(const std::string& title, Geometry& g) {
    for (int i = 0; i < 600; ++i) {
        std::istringstream ids(output("xdotool search --name '^" + title + "$' 2>/dev/null"));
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
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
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
        // The editor keeps its recent levels in the user's configuration folder: the level's
        // folder, which the test owns, stands in for it.
        const std::string config = (boost::filesystem::absolute(level).parent_path() / "config").string();
        pid = fork();
        if (pid == 0) {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            if (!startFolder.empty() && chdir(startFolder.c_str()) != 0)
                _exit(126);
            execl(program.c_str(), program.c_str(), level.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~EditorProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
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

// Three moves into the cell, the last one at its centre: the first move into a window only enters it.
inline void hoverCell(const Geometry& g, int column, int row) {
    raise(g);
    for (int step = 2; step >= 0; --step)
        xdo("mousemove " + std::to_string(cellX(g, column) - 3 * step) + " " +
                std::to_string(cellY(g, row) - 3 * step),
            100);
}

// Takes screenshots until the test holds (up to a minute).
template <class Test>
bool waitForScreen(const Geometry& g, const std::string& png, Test test) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        raise(g);
        const Screenshot shot(png);
        if (shot.valid() && test(shot))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

// The editor handles one input event per pass and renders a frame for each mouse event, which a
// loaded machine makes slow, while its panels' buttons act at once. Before the next step, wait
// until the editor's red cursor shows in an empty probe cell: every earlier event is handled then.
constexpr int kProbeColumn = 8;
constexpr int kProbeRow = 8;

inline bool settle(const Geometry& g, const std::string& png) {
    hoverCell(g, kProbeColumn, kProbeRow);
    int seen[3] = {0, 0, 0};
    const bool red = waitForScreen(g, png, [&](const Screenshot& shot) {
        shot.colour(cellX(g, kProbeColumn) + 10, cellY(g, kProbeRow) + 10, seen);
        return seen[0] > seen[1] + 30;  // the cursor tints red
    });
    if (!red)
        std::fprintf(stderr, "settle: the probe cell stayed %d,%d,%d for a minute\n", seen[0], seen[1],
                     seen[2]);
    return red;
}

// The editor's main window once it stands where it stays: it opens where the system puts it and
// moves at once, so its place is read again until the editor's cursor shows in the probe cell of
// the window as read.
inline bool settledWindow(const std::string& title, Geometry& g, const std::string& png) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        if (!findWindow(title, g))
            return false;
        hoverCell(g, kProbeColumn, kProbeRow);
        const Screenshot shot(png);
        int c[3] = {0, 0, 0};
        if (shot.valid())
            shot.colour(cellX(g, kProbeColumn) + 10, cellY(g, kProbeRow) + 10, c);
        if (shot.valid() && c[0] > c[1] + 30)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::fprintf(stderr, "settledWindow: \"%s\" never showed the cursor in its probe cell\n", title.c_str());
    return false;
}

inline void clickCell(const Geometry& g, int column, int row, const std::string& png) {
    hoverCell(g, column, row);
    xdo("click 1", 100);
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

inline void clickScreen(const Geometry& g, int x, int y, int waitMs = 400) {
    raise(g);
    xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1", waitMs);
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
        editor.reset();
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    // Ctrl+S with the pointer over the view (the keyboard follows the pointer without a window
    // manager); waits for the file to change.
    std::string save() {
        const std::string before = readLevel(level);
        EXPECT_TRUE(settle(main, png));
        xdo("key ctrl+s");
        EXPECT_TRUE(waitFor([&] { return readLevel(level) != before; }))
            << "Ctrl+S wrote nothing in a minute";
        return readLevel(level);
    }

    static constexpr const char* kTitle = "reach.klf - Ostrelle Level Editor";
    boost::filesystem::path folder;
    std::string level;
    std::string png;
    std::unique_ptr<EditorProcess> editor;
    Geometry main;
};

}  // namespace onscreen
