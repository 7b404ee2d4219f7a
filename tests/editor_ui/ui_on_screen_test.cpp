// The editor as a designer meets it: the real program on the X display (the test runs under
// Xvfb), driven with xdotool. Blocks are clicked into the view, the brush is changed, a header
// item is set in Level Properties, Ctrl+S saves into a new file, and after a restart with that
// file the same blocks are on the screen.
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
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = boost::filesystem;

std::string output(const std::string& command)
{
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
void xdo(const std::string& arguments, int waitMs = 400)
{
    std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
}

struct Geometry {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

// Other tests' windows may open on the same display at any time: keep ours on top (there is no
// window manager, so raising is immediate).
void raise(const Geometry& g)
{
    std::system(("xdotool windowraise " + g.id + " >/dev/null 2>&1").c_str());
}

// The first window whose name is exactly the title, waiting up to ten seconds for it.
bool findWindow(const std::string& title, Geometry& g)
{
    for (int i = 0; i < 100; ++i) {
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
                if (key == "X") g.x = value;
                if (key == "Y") g.y = value;
                if (key == "WIDTH") g.width = value;
                if (key == "HEIGHT") g.height = value;
            }
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool findWindowNow(const std::string& title)
{
    return !output("xdotool search --name '^" + title + "$' 2>/dev/null").empty();
}

class EditorProcess {
public:
    // Started in startFolder when one is given, as a user starts it from a shell there.
    explicit EditorProcess(const std::string& level, const std::string& startFolder = "")
    {
        const std::string program = std::string(KORV_BINARY_DIR) + "/bin/editor";
        pid = fork();
        if (pid == 0) {
            if (!startFolder.empty() && chdir(startFolder.c_str()) != 0)
                _exit(126);
            execl(program.c_str(), program.c_str(), level.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~EditorProcess()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
};

// A capture of the whole screen, as a binary PPM (P6) written by ImageMagick from xwd's dump.
struct Screenshot {
    explicit Screenshot(const std::string& file)
    {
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
    void colour(int x, int y, int out[3]) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(pixels.data()) + (std::size_t(y) * width + x) * 3;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }
    // The mean difference from the reference colour over a 30 x 30 square around (x, y).
    int difference(int x, int y, const int reference[3]) const
    {
        long total = 0;
        for (int dy = -15; dy < 15; ++dy) {
            for (int dx = -15; dx < 15; ++dx) {
                int c[3];
                colour(x + dx, y + dy, c);
                total += std::abs(c[0] - reference[0]) + std::abs(c[1] - reference[1]) + std::abs(c[2] - reference[2]);
            }
        }
        return static_cast<int>(total / 900);
    }

    std::string pixels;
    int width = 0;
    int height = 0;
};

std::string readLevel(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr int kMenuBar = 22;  // the view starts below the menu bar
constexpr int kCell = 50;     // the first block type's cell

// Screen point at the centre of a view cell.
int cellX(const Geometry& g, int column) { return g.x + 2 + kCell * column + kCell / 2; }
int cellY(const Geometry& g, int row) { return g.y + kMenuBar + 2 + kCell * row + kCell / 2; }

// Three moves into the cell: the first move into a window only enters it, and the editor draws its
// cursor where the mouse was one event earlier.
void hoverCell(const Geometry& g, int column, int row)
{
    raise(g);
    for (int step = 2; step >= 0; --step)
        xdo("mousemove " + std::to_string(cellX(g, column) - 3 * step) + " " +
                std::to_string(cellY(g, row) - 3 * step),
            100);
}

// Takes screenshots until the test holds (up to 20 s).
template <class Test>
bool waitForScreen(const Geometry& g, const std::string& png, Test test)
{
    for (int i = 0; i < 80; ++i) {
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

bool settle(const Geometry& g, const std::string& png)
{
    hoverCell(g, kProbeColumn, kProbeRow);
    return waitForScreen(g, png, [&](const Screenshot& shot) {
        int c[3];
        shot.colour(cellX(g, kProbeColumn) + 10, cellY(g, kProbeRow) + 10, c);
        return c[0] > c[1] + 30;  // the cursor tints red
    });
}

void clickCell(const Geometry& g, int column, int row, const std::string& png)
{
    hoverCell(g, column, row);
    xdo("click 1", 100);
    ASSERT_TRUE(settle(g, png)) << "the editor did not catch up";
}

TEST(EditorOnScreen, BlocksPlacedAndSavedWithCtrlSAreThereAfterARestart)
{
    if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null && command -v xwd >/dev/null && command -v convert >/dev/null") != 0)
        GTEST_SKIP() << "needs an X display, xdotool, xwd and ImageMagick's convert";
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("editor-screen-%%%%%%%%");
    fs::create_directories(folder);
    const std::string level = (folder / "meadow.klf").string();
    const std::string title = "meadow.klf - Ostrelle Level Editor";

    {
        EditorProcess editor(level);
        Geometry main;
        ASSERT_TRUE(findWindow(title, main)) << "the editor did not open a window";
        // The window opens where the system puts it and moves at once: ask again once it settled.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(findWindow(title, main));

        const std::string png = (folder / "screen.ppm").string();
        ASSERT_TRUE(settle(main, png));
        clickCell(main, 1, 1, png);
        clickCell(main, 3, 1, png);
        // Another brush: the "Ground" button of the tiles' picture buttons.
        raise(main);
        xdo("mousemove " + std::to_string(main.x + 672) + " " + std::to_string(main.y + 336) + " click 1");
        clickCell(main, 2, 3, png);

        // Level Properties from the Edit menu; the first box is the level's name.
        raise(main);
        xdo("mousemove " + std::to_string(main.x + 56) + " " + std::to_string(main.y + 8) + " click 1");
        xdo("mousemove " + std::to_string(main.x + 91) + " " + std::to_string(main.y + 47) + " click 1");
        Geometry props;
        ASSERT_TRUE(findWindow("Level Properties", props));
        raise(props);
        xdo("mousemove " + std::to_string(props.x + 200) + " " + std::to_string(props.y + 30) + " click 1");
        xdo("key End");
        for (int i = 0; i < 24; ++i)
            xdo("key BackSpace", 30);
        xdo("type --delay 40 'Meadow Run'");
        // OK sits in the bottom row, 12 pixels above the client area's lower edge.
        xdo("mousemove " + std::to_string(props.x + 25) + " " + std::to_string(props.y + props.height - 12) +
            " click 1");

        for (int i = 0; i < 80 && findWindowNow("Level Properties"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Ctrl+S with the pointer over the view (the keyboard follows the pointer without a
        // window manager).
        ASSERT_TRUE(settle(main, png));
        xdo("key ctrl+s");
        for (int i = 0; i < 50 && !fs::exists(level); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(fs::exists(level));
    std::ifstream in(level);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("levelName: Meadow Run"), std::string::npos) << text;
    EXPECT_NE(text.find("0 1 1 0"), std::string::npos) << text;
    EXPECT_NE(text.find("0 3 1 0"), std::string::npos) << text;
    EXPECT_NE(text.find("0 2 3 4"), std::string::npos) << text;

    {
        EditorProcess editor(level);
        Geometry main;
        ASSERT_TRUE(findWindow(title, main));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(findWindow(title, main));
        // The cursor waits in the probe cell, out of the way of the blocks.
        const std::string png = (folder / "reopened.ppm").string();
        ASSERT_TRUE(settle(main, png));
        const Screenshot shot(png);
        ASSERT_TRUE(shot.valid());
        int empty[3];
        shot.colour(cellX(main, 5) + 10, cellY(main, 5) + 10, empty);
        for (const auto& cell : {std::make_pair(1, 1), std::make_pair(3, 1), std::make_pair(2, 3)})
            EXPECT_GT(shot.difference(cellX(main, cell.first), cellY(main, cell.second), empty), 20)
                << "no block drawn in cell " << cell.first << "," << cell.second;
        EXPECT_LT(shot.difference(cellX(main, 4), cellY(main, 2), empty), 8) << "a block where none was placed";
    }
    boost::system::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Started from a folder of levels with a level named relative to it: the editor finds its data
// beside its executable (no error box), opens that level, and Ctrl+S saves it where it is.
TEST(EditorOnScreen, StartedElsewhereWithARelativeNameOpensAndSavesInPlace)
{
    if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null && command -v xwd >/dev/null && command -v convert >/dev/null") != 0)
        GTEST_SKIP() << "needs an X display, xdotool, xwd and ImageMagick's convert";
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("editor-elsewhere-%%%%%%%%");
    fs::create_directories(folder / "levels");
    const fs::path level = folder / "levels" / "hand.klf";
    // LF line ends: a save rewrites the file with CR LF, which shows where it went.
    std::ofstream(level.string(), std::ios::binary) << "levelName: Hand made\n\nblocks:\n0 1 1 4 \n0 3 2 0 \n";
    const fs::path misplaced = fs::path(KORV_BINARY_DIR) / "bin" / "hand.klf";
    {
        EditorProcess editor("hand.klf", (folder / "levels").string());
        Geometry main;
        ASSERT_TRUE(findWindow("hand.klf - Ostrelle Level Editor", main)) << "the editor did not open the level";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(findWindow("hand.klf - Ostrelle Level Editor", main));
        EXPECT_FALSE(findWindowNow("Blarg")) << "an error box opened";
        const std::string png = (folder / "screen.ppm").string();
        ASSERT_TRUE(settle(main, png));
        xdo("key ctrl+s");
        for (int i = 0; i < 50 && readLevel(level).find('\r') == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string text = readLevel(level);
    EXPECT_NE(text.find("levelName: Hand made\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("blocks:\r\n0 1 1 4 \r\n0 3 2 0 \r\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(misplaced));
    boost::system::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
