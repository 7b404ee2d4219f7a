// The real application under Xvfb: Ogre start-up from the start-up files, the screen loop, input
// through OIS from real X events, the close box, the dialog and the entry's error reports.
#include "AppSandbox.h"

#include "game/app/DisplaySettings.h"
#include "game/app/Entry.h"
#include "game/app/GameApplication.h"
#include "game/screens/GameState.h"
#include "game/app/ResourceLocations.h"
#include "game/app/StartScreen.h"
#include "game/scene/SceneContext.h"

#include <Ogre.h>
#include <OgreConfigDialog.h>
#include <Overlay/OgreFontManager.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "tests/support/OgreTestHarness.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Accepts whatever ogre.cfg restored (the sandbox's prepared file).
struct AcceptDialog : Ogre::ConfigDialog {
    int shown = 0;
    bool display() override {
        ++shown;
        return Ogre::Root::getSingleton().getRenderSystem() != nullptr;
    }
};

struct CancelDialog : Ogre::ConfigDialog {
    int shown = 0;
    bool display() override {
        ++shown;
        return false;
    }
};

bool contains(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

unsigned long windowHandle() {
    unsigned long handle = 0;
    SceneContext::instance()->getRenderWindow()->getCustomAttribute("WINDOW", &handle);
    return handle;
}

// A screen driven by a script run at each of its frames (counted from 1), which logs what reaches it.
class ScriptedState : public GameState {
public:
    using Script = std::function<void(ScriptedState&, int frame)>;
    ScriptedState(std::string name, std::vector<std::string>& log, Script script)
        : name(std::move(name)), log(log), script(std::move(script)) {}
    ~ScriptedState() override { log.push_back(name + " deleted"); }

    void enter(GameState* previous) override {
        changeState = false;
        log.push_back(name + " enter " + (previous ? "after a screen" : "first"));
        delete previous;
    }
    bool frameStarted(Ogre::FrameEvent) override {
        script(*this, ++frames);
        return true;
    }
    bool keyPressed(const OIS::KeyEvent& evt) override {
        log.push_back(name + " key " + std::to_string(evt.key));
        return false;  // the application must still answer true to OIS
    }
    void switchTo(GameState* nextState) {
        next = nextState;
        changeState = true;
    }

    const std::string name;
    std::vector<std::string>& log;
    Script script;
    int frames = 0;
};

class TestApp : public GameApplication {
public:
    std::function<GameState*()> firstState;

protected:
    GameState* createFirstState() override {
        return firstState ? firstState() : GameApplication::createFirstState();
    }
};

// Each test runs the application in a sandbox folder with a prepared ogre.cfg; no box may block.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        setErrorBoxHandler([this](const std::string& text) { reported.push_back(text); });
    }
    void TearDown() override { setErrorBoxHandler(nullptr); }

    // Starts the application with the settings accepted as they were restored, on a screen that
    // quits at the frame given, and gives what it wrote on the standard error. It must end well,
    // having reported no error and drawn every frame.
    std::string startAndQuitAt(TestApp& app, int quitFrame) {
        AcceptDialog dialog;
        app.setConfigDialog(&dialog);
        int frames = 0;
        app.firstState = [&] {
            return new ScriptedState("menu", log, [&](ScriptedState& s, int frame) {
                frames = frame;
                if (frame == quitFrame)
                    s.requestQuit();
            });
        };
        testing::internal::CaptureStderr();
        const int status = runApplication(app);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << said;
        EXPECT_TRUE(reported.empty()) << reported.front();
        reported.clear();
        EXPECT_EQ(frames, quitFrame);
        return said;
    }

    AppSandbox sandbox{"startup"};
    std::vector<std::string> reported;
    std::vector<std::string> log;
};

constexpr int SafetyFrames = 600;  // ends a test that would otherwise run forever

TEST_F(Startup, PreparedConfigurationStartsTheSceneAndRunsFramesUntilTheScreenQuits) {
    TestApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    ScriptedState* state = nullptr;
    app.firstState = [&] {
        return state = new ScriptedState("menu", log, [](ScriptedState& s, int frame) {
                   if (frame == 5)
                       s.requestQuit();
               });
    };
    EXPECT_EQ(runApplication(app), 0);

    EXPECT_TRUE(reported.empty()) << reported.front();
    EXPECT_EQ(dialog.shown, 1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->frames, 5);  // the quit is seen at the start of the next frame
    EXPECT_EQ(log.front(), "menu enter first");
    EXPECT_FALSE(app.isRunning());

    SceneContext* scene = SceneContext::instance();
    ASSERT_NE(app.getWindow(), nullptr);
    EXPECT_EQ(app.getWindow(), scene->getRenderWindow());
    EXPECT_EQ(app.getWindow()->getName(), "OGRE Render Window");
    EXPECT_EQ(app.getWindow()->getWidth(), 640u);
    EXPECT_EQ(scene->getSceneManager()->getName(), "ExampleSMInstance");
    EXPECT_EQ(scene->getCamera()->getName(), "PlayerCam");
    EXPECT_FLOAT_EQ(scene->getCamera()->getNearClipDistance(), 5.0f);
    EXPECT_EQ(scene->getViewport()->getCamera(), scene->getCamera());
    EXPECT_FLOAT_EQ(scene->getCamera()->getAspectRatio(), 640.0f / 480.0f);
    EXPECT_EQ(Ogre::TextureManager::getSingleton().getDefaultNumMipmaps(), 5u);
    for (const char* name : {"KorvanthFont", "MyFont"}) {
        Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName(name, "General");
        ASSERT_TRUE(font) << name;
        EXPECT_TRUE(font->isLoaded()) << name;
        EXPECT_EQ(font->getType(), Ogre::FT_TRUETYPE);
    }
    // The overlay font has the European letters; the one no text uses keeps a small glyph texture.
    Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
    EXPECT_NO_THROW(fonts.getByName("KorvanthFont", "General")->getGlyphInfo(0x0151));  // o with double acute
    const Ogre::TexturePtr myFontGlyphs =
        Ogre::TextureManager::getSingleton().getByName("MyFontTexture", "General");
    ASSERT_TRUE(myFontGlyphs);
    EXPECT_LE(myFontGlyphs->getWidth() * myFontGlyphs->getHeight(), 512u * 512u);
}

TEST_F(Startup, CancellingTheDialogEndsTheRunWithoutWindowOrScreen) {
    TestApp app;
    CancelDialog dialog;
    app.setConfigDialog(&dialog);
    bool screenMade = false;
    app.firstState = [&] {
        screenMade = true;
        return new StartScreen();
    };
    EXPECT_EQ(runApplication(app), 0);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(app.getWindow(), nullptr);
    EXPECT_FALSE(screenMade);
    EXPECT_TRUE(reported.empty());
}

TEST_F(Startup, EscapeOnTheFirstScreenEndsTheRun) {
    // The real first screen; the key arrives as an X event through OIS.
    struct Probe : StartScreen {
        int frames = 0;
        bool frameStarted(Ogre::FrameEvent) override {
            ++frames;
            if (frames == 3)
                sendKey(windowHandle(), XK_Escape);
            if (frames == SafetyFrames)
                requestQuit();
            return true;
        }
    };
    TestApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    Probe* probe = nullptr;
    app.firstState = [&] { return probe = new Probe(); };
    EXPECT_EQ(runApplication(app), 0);
    ASSERT_NE(probe, nullptr);
    EXPECT_LT(probe->frames, SafetyFrames);
    EXPECT_TRUE(probe->wantsQuit());
}

TEST_F(Startup, TheCloseBoxEndsTheLoopWhateverTheScreenDoes) {
    TestApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    ScriptedState* state = nullptr;
    app.firstState = [&] {
        return state = new ScriptedState("play", log, [](ScriptedState& s, int frame) {
                   if (frame == 3)
                       sendCloseRequest(windowHandle());
                   if (frame == SafetyFrames)
                       s.requestQuit();
               });
    };
    EXPECT_EQ(runApplication(app), 0);
    ASSERT_NE(state, nullptr);
    EXPECT_LT(state->frames, SafetyFrames);
    EXPECT_TRUE(app.getWindow()->isClosed());
    EXPECT_FALSE(state->wantsQuit());
}

TEST_F(Startup, ASwitchComesFirstThenOnlyTheNewScreenQuitsAndGetsTheInput) {
    TestApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    bool answer = false;
    ScriptedState* second = nullptr;
    app.firstState = [&] {
        return new ScriptedState("first", log, [&](ScriptedState& s, int frame) {
            if (frame != 2)
                return;
            second = new ScriptedState("second", log, [&](ScriptedState& t, int f) {
                if (f == 1)  // a screen's refusal does not reach OIS
                    answer = app.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_A, 0));
                if (contains(log, "second key " + std::to_string(OIS::KC_SPACE)) || f == SafetyFrames)
                    t.requestQuit();
            });
            s.switchTo(second);
            s.requestQuit();  // consulted no more: the switch happens first
            sendKey(windowHandle(), XK_space);
        });
    };
    EXPECT_EQ(runApplication(app), 0);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(second->frames, SafetyFrames);
    EXPECT_TRUE(answer);
    // The space sent in the switching frame reaches only the new screen, after its entry.
    const std::vector<std::string> start = {"first enter first", "second enter after a screen",
                                            "first deleted"};
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), start);
    EXPECT_TRUE(contains(log, "second key " + std::to_string(OIS::KC_SPACE)));
    EXPECT_TRUE(contains(log, "second key " + std::to_string(OIS::KC_A)));
    EXPECT_FALSE(contains(log, "first key " + std::to_string(OIS::KC_SPACE)));
}

// Whatever escapes the run reaches the box, and the entry ends with 1 so a launcher sees the failure.
TEST_F(Startup, EveryKindOfFailureIsReported) {
    struct Case {
        std::function<void()> raise;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[] { throw std::string("Config data \"x\" not found in file \"y\"."); },
         "Config data \"x\" not found in file \"y\"."},
        {[] { throw "plain text"; }, "plain text"},
        {[] { throw std::runtime_error("standard failure"); }, "standard failure"},
        {[] { throw 42; }, "Unknown error."},
        {[] { OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no such mesh", "test"); }, "no such mesh"},
    };
    for (const Case& c : cases) {
        reported.clear();
        TestApp app;
        AcceptDialog dialog;
        app.setConfigDialog(&dialog);
        app.firstState = [&]() -> GameState* {
            c.raise();
            return nullptr;
        };
        EXPECT_EQ(runApplication(app), 1);
        ASSERT_EQ(reported.size(), 1u) << c.expected;
        EXPECT_NE(reported.front().find(c.expected), std::string::npos) << reported.front();
    }
}

TEST_F(Startup, WithoutADisplayOneLineSaysSoAndTheRunFailsBeforeOgreStarts) {
    const std::string display = getenv("DISPLAY");
    unsetenv("DISPLAY");
    TestApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    testing::internal::CaptureStderr();
    const int status = runApplication(app);
    const std::string said = testing::internal::GetCapturedStderr();
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, std::string(NoDisplayMessage) + "\n");
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(app.getRoot(), nullptr);
    EXPECT_TRUE(reported.empty());
}

TEST_F(Startup, AMissingResourceListIsReportedBeforeAnyWindow) {
    sandbox.removeFile("resources.cfg");
    TestApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    EXPECT_EQ(runApplication(app), 1);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(app.getWindow(), nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported.front().find("resources.cfg"), std::string::npos) << reported.front();
}

// The plug-in list, gone or emptied, and a renderer profile that names none: each is told in the box
// before any dialog, and the run ends with 1.
TEST_F(Startup, StartFilesThatCannotWorkAreReportedBeforeTheDialog) {
    struct Case {
        std::function<void(const AppSandbox&)> spoil;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[](const AppSandbox& s) { s.removeFile("plugins.cfg"); }, "\"plugins.cfg\" is missing"},
        {[](const AppSandbox& s) { std::ofstream(s.binDir() + "/plugins.cfg", std::ios::trunc); },
         "\"plugins.cfg\" is empty"},
        {[](const AppSandbox& s) {
             std::ofstream(s.binDir() + "/plugins.cfg") << "PluginFolder=/nowhere\nPlugin=RenderSystem_GL\n";
         },
         "\"plugins.cfg\" names a plug-in that could not be loaded: InternalErrorException: Could not load "
         "dynamic library /nowhere/RenderSystem_GL"},
        {[](const AppSandbox& s) {
             // The list as shipped, less its render system.
             std::ifstream in(s.binDir() + "/plugins.cfg");
             std::string kept, line;
             while (std::getline(in, line))
                 if (line.find("RenderSystem") == std::string::npos)
                     kept += line + "\n";
             std::ofstream(s.binDir() + "/plugins.cfg") << kept;
         },
         "\"plugins.cfg\" names no render system that could be loaded"},
        {[](const AppSandbox&) { setenv("KORVANTH_RENDERER_PROFILE", "fastest", 1); },
         "KORVANTH_RENDERER_PROFILE must be \"auto\", \"software\" or \"hardware\", not \"fastest\""},
    };
    for (const Case& c : cases) {
        AppSandbox own("startup_files");
        c.spoil(own);
        reported.clear();
        TestApp app;
        AcceptDialog dialog;
        app.setConfigDialog(&dialog);
        EXPECT_EQ(runApplication(app), 1) << c.expected;
        unsetenv("KORVANTH_RENDERER_PROFILE");
        EXPECT_EQ(dialog.shown, 0) << c.expected;
        EXPECT_EQ(app.getWindow(), nullptr);
        ASSERT_EQ(reported.size(), 1u) << c.expected;
        EXPECT_NE(reported.front().find(c.expected), std::string::npos) << reported.front();
    }
}

// Whatever the saved display settings hold, the window opens and the first screen runs: each value
// that cannot be used gets a line naming the file and the value, and the file saved on Accept holds
// usable values only.
TEST_F(Startup, UnusableSavedDisplaySettingsAreReplacedBeforeTheWindowIsMade) {
    const std::string good =
        "Render System=OpenGL Rendering Subsystem\n[OpenGL Rendering Subsystem]\nFull Screen=No\n"
        "VSync=No\nVideo Mode=640 x 480\n";
    struct Case {
        std::string saved;
        std::string said;
    };
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::vector<Case> cases = {
        {with("640 x 480", "1280 x"), "\"Video Mode=1280 x\" cannot be used; taking \"Video Mode="},
        {with("640 x 480", "banana"), "\"Video Mode=banana\" cannot be used"},
        {with("640 x 480", ""), "\"Video Mode=\" cannot be used"},
        {with("640 x 480", "0 x 480"), "\"Video Mode=0 x 480\" cannot be used"},
        {with("Full Screen=No", "Full Screen=maybe"),
         "\"Full Screen=maybe\" cannot be used; taking \"Full Screen=No\""},
        {with("VSync=No", "Colour Depth=32"), "\"Colour Depth=32\" cannot be used; it is left out"},
        {with("VSync=No", "FSAA=64"), "\"FSAA=64\" cannot be used"},
        {with("OpenGL Rendering Subsystem\n", "Banana Renderer\n"),
         "\"Render System=Banana Renderer\" cannot be used; taking \"Render System=OpenGL Rendering "
         "Subsystem\""},
        {"Render System=OpenGL Rend", "\"Render System=OpenGL Rend\" cannot be used"},  // cut short
        {"", "ogre.cfg is empty; taking the default settings."},
        {std::string("\0\x01\xff[\n=\n", 7), "\"Render System=\" cannot be used"},
    };
    for (const Case& c : cases) {
        unlink((sandbox.binDir() + "/ogre.cfg").c_str());
        std::ofstream(sandbox.binDir() + "/ogre.cfg", std::ios::trunc) << c.saved;
        unlink((sandbox.binDir() + "/ogre.cfg.previous").c_str());
        SCOPED_TRACE(c.said);
        TestApp app;
        const std::string said = startAndQuitAt(app, 3);
        EXPECT_NE(said.find("korvanth: ogre.cfg"), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.said << "\n" << said;
        ASSERT_NE(app.getWindow(), nullptr);
        EXPECT_GT(app.getWindow()->getWidth(), 0u);
        // Started again from what was saved, nothing is left to replace.
        Ogre::Root* root = app.getRoot();
        std::ostringstream again;
        DisplaySettings::restore(*root, "ogre.cfg", again);
        EXPECT_EQ(again.str(), "") << c.said;
    }
}

// What a hostile or unlucky folder may hold at ogre.cfg: the game starts with the default settings,
// one line naming the file and why, and no byte is written through a link. A link or a FIFO is
// replaced by the settings file; a folder stays, and the settings are used but not kept.
TEST_F(Startup, SettingsThatAreNoFileOfTheGamesNeitherStopTheStartNorAreWrittenThrough) {
    const std::string file = sandbox.binDir() + "/ogre.cfg";
    const std::string other = sandbox.binDir() + "/other.txt";
    const std::string otherText = "another program's file\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string said;
        bool replaced;  // by a regular file holding the settings
    };
    const std::vector<Case> cases = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "korvanth: ogre.cfg is no regular file (a FIFO, a socket or a device); taking the default settings.",
         true},
        {"dangling link", [&] { ASSERT_EQ(symlink("nowhere/ogre.cfg", file.c_str()), 0); },
         "korvanth: ogre.cfg is a symbolic link; taking the default settings.", true},
        {"link to another file", [&] { ASSERT_EQ(symlink("other.txt", file.c_str()), 0); },
         "korvanth: ogre.cfg is a symbolic link; taking the default settings.", true},
        {"link to a file that may not be written",
         [&] {
             ASSERT_EQ(chmod(other.c_str(), 0444), 0);
             ASSERT_EQ(symlink(other.c_str(), file.c_str()), 0);
         },
         "korvanth: ogre.cfg is a symbolic link; taking the default settings.", true},
        {"folder", [&] { ASSERT_EQ(mkdir(file.c_str(), 0700), 0); },
         "korvanth: ogre.cfg is a folder; taking the default settings, which are not kept.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + file + "' '" + file + ".previous' '" + other + "'").c_str());
        std::ofstream(other) << otherText;
        struct stat before;
        ASSERT_EQ(stat(other.c_str(), &before), 0);
        c.make();
        TestApp app;
        const std::string said = startAndQuitAt(app, 3);
        EXPECT_EQ(said, c.said + "\n");  // the one line
        struct stat info;
        if (c.replaced) {
            ASSERT_EQ(lstat(file.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            std::ifstream in(file);
            std::string first;
            std::getline(in, first);
            EXPECT_EQ(first, "Render System=OpenGL Rendering Subsystem");
        }
        // The other file is as it was, byte for byte and time for time; nothing was made where
        // the dangling link pointed.
        std::ifstream in(other);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  otherText);
        ASSERT_EQ(stat(other.c_str(), &info), 0);
        EXPECT_EQ(info.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(info.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_NE(access((sandbox.binDir() + "/nowhere").c_str(), F_OK), 0);
    }
    std::system(("rm -rf '" + file + "' '" + other + "'").c_str());
    korvtest::writePreparedOgreConfig(file);
}

// Ogre writes ogre.cfg in place when the dialog is accepted; a kill then leaves it empty, and the
// next start takes the copy put aside before.
TEST_F(Startup, AnEmptiedDisplaySettingsFileIsRestoredFromTheCopyKeptAside) {
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    for (int run = 0; run < 2; ++run) {
        TestApp app;
        const std::string said = startAndQuitAt(app, 1);
        ASSERT_NE(app.getWindow(), nullptr);
        EXPECT_EQ(app.getWindow()->getWidth(), 800u) << "run " << run << "\n" << said;
        if (run == 1) {
            EXPECT_NE(
                said.find("korvanth: ogre.cfg is empty; taking the settings kept in ogre.cfg.previous."),
                std::string::npos)
                << said;
        }
        // What a kill while Ogre writes the file leaves.
        std::ofstream(sandbox.binDir() + "/ogre.cfg", std::ios::trunc);
    }
}

// The resource list names its folders relative to itself, so it can move with them.
TEST(ResourceList, RelativeFoldersLieBesideTheListAndAbsoluteOnesStay) {
    EXPECT_EQ(resourceArchivePath("resources.cfg", "../data/fonts"), "../data/fonts");
    EXPECT_EQ(resourceArchivePath("/usr/share/korvanth/resources.cfg", "data/fonts"),
              "/usr/share/korvanth/data/fonts");
    EXPECT_EQ(resourceArchivePath("/usr/share/korvanth/resources.cfg", "/usr/share/OGRE/Media/ShadowVolume"),
              "/usr/share/OGRE/Media/ShadowVolume");
    EXPECT_EQ(resourceArchivePath("../bin/resources.cfg", "../data/meshes"), "../bin/../data/meshes");
}

}  // namespace
