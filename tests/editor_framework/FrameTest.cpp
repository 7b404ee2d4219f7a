// The frame renderer's rules without a display, the snap grid, the frame driver's time step and
// pacing, and screenshots.
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/ErrorReports.h"
#include "editor/framework/CEntity.h"
#include "editor/framework/CFont.h"
#include "editor/framework/CParticle.h"
#include "editor/framework/CSprite.h"
#include "editor/framework/CText.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/TarvelGame.h"
#include "tests/game_menus/AsPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FrameTest : public FrameworkTest {};

struct Probe : CEntity {
    Probe(std::vector<std::string>& log, std::string id, bool translucent) : log(log), id(std::move(id)) {
        transparent = translucent;
    }
    void draw() override { log.push_back("draw " + id); }
    void update() override {
        log.push_back("update " + id);
        for (CEntity* e : removeOnUpdate)
            world->entities.remove(e);
        removeOnUpdate.clear();
    }
    std::vector<std::string>& log;
    std::string id;
    std::vector<CEntity*> removeOnUpdate;
};

struct CountingSpark : CParticle {
    explicit CountingSpark(int& updates) : updates(updates) {}
    void update() override { ++updates; }
    int& updates;
};

struct Renderer : COpenGL {
    void frame() override { render(); }
};

// The scratch folder as the current directory while it lives.
struct InFolder {
    explicit InFolder(const std::string& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

}  // namespace

TEST_F(FrameTest, EntityPassesOrderAndSkipDeadOnes) {
    std::vector<std::string> log;
    Renderer r;
    CWorld* w = CWorld::instance();
    for (int i = 0; i < 8; ++i)
        w->entities.add(new Probe(log, std::to_string(i), i == 3 || i == 7));
    w->entities.at(5)->alive = false;
    r.render();
    const std::vector<std::string> expected = {"draw 6",   "update 6", "draw 4",   "update 4", "draw 2",
                                               "update 2", "draw 1",   "update 1", "draw 0",   "update 0",
                                               "draw 3",   "update 3", "draw 7",   "update 7"};
    EXPECT_EQ(log, expected);
}

// Translucent entities write no depth, so the farthest goes first: a selection marker (depth 40)
// made before a translucent block (depth 392) still lies over it.
TEST_F(FrameTest, TranslucentEntitiesDrawFarthestFirst) {
    std::vector<std::string> log;
    Renderer r;
    CWorld* w = CWorld::instance();
    const std::pair<const char*, float> entities[] = {
        {"marker", 40}, {"trigger", 392}, {"cursor", 20}, {"tile", 400}};
    for (const auto& [id, depth] : entities) {
        auto* probe = new Probe(log, id, std::string(id) != "tile");
        probe->setPosition(0, 0, depth);
        w->entities.add(probe);
    }
    r.render();
    EXPECT_EQ(log,
              (std::vector<std::string>{"draw tile", "update tile", "draw trigger", "update trigger",
                                        "draw marker", "update marker", "draw cursor", "update cursor"}));
}

TEST_F(FrameTest, TranslucentEntityRemovedDuringTheFirstPassIsNotDrawn) {
    std::vector<std::string> log;
    Renderer r;
    CWorld* w = CWorld::instance();
    auto* opaque = new Probe(log, "editor", false);
    w->entities.add(opaque);
    auto* marker = new Probe(log, "marker", true);
    w->entities.add(marker);
    opaque->removeOnUpdate = {marker};
    r.render();
    EXPECT_EQ(log, (std::vector<std::string>{"draw editor", "update editor"}));
}

TEST_F(FrameTest, ParticlesAreUpdatedMovedAndRemovedWhenDead) {
    int updates = 0;
    Renderer r;
    CWorld* w = CWorld::instance();
    CEngineState::instance()->timeStep = 1.0f;
    auto* lasting = new CountingSpark(updates);
    auto* dying = new CountingSpark(updates);
    dying->life = 0.5f;
    w->particles.add(lasting);
    w->particles.add(dying);
    r.render();
    EXPECT_EQ(updates, 2);
    ASSERT_EQ(w->particles.size(), 1u);
    EXPECT_EQ(w->particles.at(0), lasting);
    EXPECT_EQ(r.particleCount(), 1);
}

TEST_F(FrameTest, ResizeRecordsTheViewSize) {
    Renderer r;
    r.resize(640, 480);
    CVariableTable& vars = CEngineState::instance()->variables;
    EXPECT_EQ(vars.get("sizeX")->value, 640);
    EXPECT_EQ(vars.get("sizeY")->value, 480);
}

TEST_F(FrameTest, SnapGridLinesFallOnWorldMultiples) {
    auto columns = [](const std::vector<GridLine>& lines) {
        std::vector<float> out;
        for (const GridLine& l : lines)
            if (l.x0 == l.x1)
                out.push_back(l.x0);
        return out;
    };
    struct Case {
        float cameraX;
        int snapX, sizeX;
        std::vector<float> expected;
    } cases[] = {
        {130, 50, 400, {-30, 20, 70, 120, 170, 220, 270, 320, 370, 420}},
        {0, 10, 400, {}},  // a cell of 10 pixels is too small for lines
        {0, 19, 60, {0, 19, 38, 57, 76}},
        {0, 20, 40, {0, 20, 40}},
        {75.9f, 50, 100, {-25, 25, 75, 125}},
    };
    for (const Case& c : cases) {
        const auto lines = snapGridLines(c.cameraX, 0, c.snapX, 50, c.sizeX, 100);
        EXPECT_EQ(columns(lines), c.expected) << c.cameraX << " " << c.snapX;
        for (const GridLine& l : lines) {
            if (l.x0 == l.x1) {
                EXPECT_EQ(l.y1, 150.0f);  // down to the view's height plus one cell
            }
        }
    }
    // Rows work the same way across the full width.
    std::vector<float> rows;
    for (const GridLine& l : snapGridLines(0, 60, 50, 50, 100, 100))
        if (l.y0 == l.y1) {
            rows.push_back(l.y0);
            EXPECT_EQ(l.x1, 150.0f);
        }
    EXPECT_EQ(rows, (std::vector<float>{-10, 40, 90, 140}));

    // At half size the lines come half as far apart from the camera's whole pixel; at a quarter
    // a cell of 50 would be 12.5 pixels, too small for lines.
    EXPECT_EQ(columns(snapGridLines(131, 0, 50, 50, 50, 100, 0.5f)), (std::vector<float>{-15, 10, 35, 60}));
    EXPECT_TRUE(snapGridLines(0, 0, 50, 50, 400, 400, 0.25f).empty());
}

// The editing entity is the level view's to add (the editor's windows test it).
TEST_F(FrameTest, StartUpLoadsTheFont) {
    TarvelGame game;
    game.init();
    CWorld* w = CWorld::instance();
    ASSERT_EQ(w->fonts.size(), 1u);
    EXPECT_EQ(w->fonts.at(0)->glyphs.size(), 94u);
    EXPECT_EQ(CEngineState::instance()->findEntity("selection"), nullptr);
    EXPECT_TRUE(messages().empty());
}

TEST_F(FrameTest, TimeStepSmoothing) {
    struct Case {
        float previous;
        std::uint32_t elapsed;
        float expected;
    } cases[] = {
        {0.25f, 16, 0.25f + (0.256f - 0.25f) * 0.2f},
        {0.256f, 16, 0.256f},
        {0.25f, 2000, 1.0f},  // 0.25 + (32 - 0.25) * 0.2 = 6.6, capped
        {0.5f, 0, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(smoothTimeStep(c.previous, c.elapsed), c.expected, 1e-5f) << c.elapsed;

    float step = 0.25f;
    for (int i = 0; i < 200; ++i)
        step = smoothTimeStep(step, 16);
    EXPECT_NEAR(step, 0.256f, 1e-5f);
}

TEST_F(FrameTest, FrameDriverMeasuresPacesAndSurvivesTheClockWrap) {
    win32::useManualClock(0xFFFFFFF0u);
    TarvelGame game;
    win32::advanceClock(0x20);  // wraps past 0: 32 ms elapsed
    game.frame();
    EXPECT_NEAR(CEngineState::instance()->timeStep, 0.25f + (0.512f - 0.25f) * 0.2f, 1e-5f);
    EXPECT_EQ(game.lastTime, 0x10u);
    // At least 4 ms after the time-step update, then one more sleep.
    EXPECT_EQ(timeGetTime(), 0x10u + 5);
}

TEST_F(FrameTest, F6WaitsForReleaseThenWritesTheScreenshot) {
    InFolder here(dir);
    win32::useManualClock(0);
    TarvelGame game;
    int polls = 0;
    win32::setKeyDown(VK_F6, true);
    win32::setKeyPollHook([&](int vk) {
        if (vk == VK_F6 && ++polls == 5)
            win32::setKeyDown(VK_F6, false);
    });
    game.frame();
    EXPECT_GE(polls, 5);
    EXPECT_TRUE(std::filesystem::exists(shot("shot0.tga")));
    game.frame();
    EXPECT_FALSE(std::filesystem::exists(shot("shot1.tga")));
}

TEST_F(FrameTest, ScreenshotFileBytes) {
    InFolder here(dir);
    TarvelGame game;
    game.saveScreenshot();
    std::ifstream in(shot("shot0.tga"), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 1440018u);
    const std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 18);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x03, 0x58, 0x02,
                                                 0x18, 0x00}));
}

TEST_F(FrameTest, ScreenshotNumbering) {
    struct Case {
        std::vector<int> present;
        std::string expected;
    } cases[] = {
        {{}, "shot0.tga"},
        {{0, 1}, "shot2.tga"},
        {{1}, "shot0.tga"},
        {{0, 1, 2, 12}, "shot3.tga"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (int n : c.present)
            writeText("shot" + std::to_string(n) + ".tga", "x");
        EXPECT_EQ(nextScreenshotName(dir), dir + "/" + c.expected);
    }
    for (int n = 0; n < 999; ++n)
        writeText("shot" + std::to_string(n) + ".tga", "x");
    EXPECT_EQ(nextScreenshotName(dir), dir + "/shot999.tga");
}

// Whatever lies at a name takes it, found without opening it (a FIFO would wait), and a shot is
// written whole: nothing is written through a link.
TEST_F(FrameTest, AnythingAtAShotsNameTakesItAndNoShotIsWrittenThroughALink) {
    InFolder here(dir);
    const std::string folder = shot("");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo(shot("shot0.tga").c_str(), 0600), 0);
    std::filesystem::create_symlink("nowhere/shot.tga", shot("shot1.tga"));
    std::filesystem::create_directory(shot("shot2.tga"));
    alarm(20);  // ends the test process if anything waits on the FIFO
    EXPECT_EQ(nextScreenshotName(folder.substr(0, folder.size() - 1)), shot("shot3.tga"));
    alarm(0);
    for (int n = 3; n < 999; ++n)
        std::ofstream(shot("shot" + std::to_string(n) + ".tga")) << "x";
    writeText("other.txt", "another file");
    std::filesystem::create_symlink(scratch("other.txt"), shot("shot999.tga"));
    TarvelGame game;
    game.saveScreenshot();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(shot("shot999.tga"))));
    EXPECT_EQ(std::filesystem::file_size(shot("shot999.tga")), 1440018u);
    EXPECT_EQ(std::filesystem::file_size(scratch("other.txt")), 12u);
}

// F6 where no shot can be written says so, naming the file or folder and the system's reason: the
// player's level folder a FIFO or a file, a folder the player may not write (run by a player
// without privileges, for whom permissions hold), a disk that takes only a few bytes more (a file
// size limit stands in for it). Nothing is written anywhere else.
TEST_F(FrameTest, AScreenshotThatCannotBeSavedIsSaid) {
    const std::string folder = shot("");
    const std::string userCreated = folder.substr(0, folder.size() - 1);
    std::filesystem::create_directories(scratch("XDG_DATA_HOME/korvanth"));
    // The working folder, which any player may write: no shot goes there either.
    std::filesystem::create_directories(scratch("work"));
    chmod(scratch("work").c_str(), 0777);
    const struct {
        const char* name;
        std::function<void()> make;
        std::string report;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    } cases[] = {
        {"FIFO", [&] { mkfifo(userCreated.c_str(), 0600); },
         "The screenshot was not saved: cannot make the folder \"" + userCreated +
             "\": a FIFO is in its place."},
        {"file", [&] { writeText("XDG_DATA_HOME/korvanth/UserCreated", "a file"); },
         "The screenshot was not saved: cannot make the folder \"" + userCreated +
             "\": a file is in its place."},
        {"read-only folder",
         [&] {
             std::filesystem::create_directories(userCreated);
             chmod(userCreated.c_str(), 0555);
         },
         "The screenshot was not saved: \"" + userCreated +
             "/shot0.tga\" cannot be written (Permission denied)."},
        {"full disk",
         [&] {
             std::filesystem::create_directories(userCreated);
             chmod(userCreated.c_str(), 0777);
         },
         "The screenshot was not saved: \"" + userCreated +
             "/shot0.tga\" cannot be written (File too large).",
         4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(userCreated);
        c.make();
        const std::string reported = asPlayer([&] {
            const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            setrlimit(RLIMIT_FSIZE, &limit);
            InFolder elsewhere(scratch("work"));
            TarvelGame game;
            game.saveScreenshot();
            std::string all;
            for (const std::string& report : ErrorReports::take())
                all += report;
            return all;
        });
        EXPECT_EQ(reported, c.report);
        EXPECT_TRUE(std::filesystem::is_empty(scratch("work")));
        EXPECT_FALSE(std::filesystem::exists(shot("shot0.tga")));
    }
    chmod(userCreated.c_str(), 0755);
}

namespace {

struct LoggedSprite : CSprite {
    LoggedSprite(std::vector<std::string>& log, std::string id, float x, float y)
        : CSprite(CWorld::instance()->getTexture(dataPath("images/aset.png"))), log(log), id(std::move(id)) {
        setPosition(x, y, 400);
    }
    void draw() override { log.push_back("draw " + id); }
    void update() override { log.push_back("update " + id); }
    std::vector<std::string>& log;
    std::string id;
};

struct LoggedText : CText {
    LoggedText(std::vector<std::string>& log, std::string id, int x, int y, const std::string& line)
        : CText(CWorld::instance()->fonts.at(0), 0), log(log), id(std::move(id)) {
        setPosition(x, y);
        addLine(line);
    }
    void draw() override { log.push_back("draw " + id); }
    std::vector<std::string>& log;
    std::string id;
};

}  // namespace

TEST_F(FrameTest, OnlyWhatMeetsTheViewIsDrawnButEveryEntityIsUpdated) {
    TarvelGame game;
    game.init();  // the editor's font
    CWorld* w = CWorld::instance();
    CEngineState* s = CEngineState::instance();
    std::vector<std::string> log;
    // The sprite is as wide and high as its square image, around its position.
    const int side = w->getTexture(dataPath("images/aset.png"))->getWidth();
    ASSERT_GT(side, 0);
    const float half = static_cast<float>(side) / 2.0f;
    w->entities.add(new LoggedSprite(log, "inside", 300, 200));
    w->entities.add(new LoggedSprite(log, "edge", 800 + half - 1, 200));  // its left rim reaches in
    w->entities.add(new LoggedSprite(log, "right", 800 + half + 1, 200));
    w->entities.add(new LoggedSprite(log, "above", 300, -half - 1));
    auto* turned = new LoggedSprite(log, "turned", 800 + half + 1, 200);
    turned->setRotation(45, 0, 0);  // a corner swings into the view
    w->entities.add(turned);
    w->texts.add(new LoggedText(log, "label", 100, 100, "7"));
    w->texts.add(new LoggedText(log, "far label", 1500, 100, "7"));
    w->texts.add(new LoggedText(log, "empty label", 100, 100, ""));

    game.resize(800, 600);
    auto drawn = [&] {
        std::vector<std::string> shown;
        for (const std::string& line : log)
            if (line.rfind("draw ", 0) == 0)
                shown.push_back(line.substr(5));
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    game.render();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"edge", "inside", "label", "turned"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "update right"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update above"), 1);

    // Panned right by 1000 the far label comes in; at 25% the view shows four times as much.
    log.clear();
    s->camera.x = 1000;
    game.render();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"far label"}));
    log.clear();
    s->camera.x = 0;
    s->variables.get("zoom")->value = 25;
    game.render();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"edge", "far label", "inside", "label", "right", "turned"}));

    // Before the view has a size nothing is left out but the empty label.
    log.clear();
    s->variables.get("zoom")->value = 100;
    game.resize(0, 0);
    game.render();
    EXPECT_EQ(drawn().size(), 7u);
}
