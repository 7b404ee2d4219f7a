// The menu, pause, options and score screens on real Ogre (no application loop): hit-testing in
// the centred frames, page changes, the level lists on the pages and the profile the score screen
// rewrites.
#include "common/FileLock.h"
#include "common/PlayerFiles.h"
#include "common/RegularFile.h"
#include "common/level/PictureLegend.h"
#include "game/core/profile/MedalTexts.h"
#include "game/gui/GuiSystem.h"
#include "game/hud/LayoutConfig.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/scene/SceneContext.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PauseState.h"
#include "game/screens/PlayState.h"
#include "game/screens/ScreenOverlays.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>
#include <OgreWindowEventUtilities.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <fstream>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool visible(const std::string& element) {
    return Ogre::OverlayManager::getSingleton().getOverlayElement(element)->isVisible();
}

std::string caption(const std::string& element) {
    return Ogre::OverlayManager::getSingleton().getOverlayElement(element)->getCaption();
}

// A caption with the line breaks that fitting it added read as blanks.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The text without its blanks and line breaks: what a caption says however it was wrapped (a
// path breaks after a "/", with no blank there).
std::string withoutBlanks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
               text.end());
    return text;
}

struct FrameBox {
    float left, top, right, bottom;
};

// Where a text area's caption lies in the centred frame of the given size.
FrameBox textInFrame(const std::string& element, int width = 800, int height = 600) {
    auto* area = static_cast<Ogre::TextAreaOverlayElement*>(
        Ogre::OverlayManager::getSingleton().getOverlayElement(element));
    const ScreenOverlays::FrameOrigin frame = ScreenOverlays::centredFrame(width, height);
    const ScreenOverlays::TextBox box = ScreenOverlays::captionBox(area);
    float left = area->getLeft(), top = area->getTop();
    for (Ogre::OverlayElement* parent = area->getParent(); parent; parent = parent->getParent()) {
        left += parent->getLeft();  // children are placed from their container
        top += parent->getTop();
    }
    return {left - frame.left + box.left, top - frame.top + box.top, left - frame.left + box.right,
            top - frame.top + box.bottom};
}

// The page drawn whole, in a window as large as the frame, and read back. Frames advance by a fixed
// step (nothing on a page moves); the window takes its test size back afterwards.
class DrawnPage {
public:
    DrawnPage() { resize(800, 600); }
    ~DrawnPage() { resize(640, 480); }
    DrawnPage(const DrawnPage&) = delete;
    DrawnPage& operator=(const DrawnPage&) = delete;

    void draw() {
        for (int i = 0; i < 2; ++i)
            drawFrame();
        const Ogre::PixelBox box(800, 600, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        korvtest::OgreTestHarness::instance().window()->copyContentsToMemory(box, box);
    }
    // Red, green and blue of a pixel of the frame.
    std::array<int, 3> at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The pixels of a rectangle of the frame, row by row.
    std::vector<std::array<int, 3>> in(const LayoutRect& r) const {
        std::vector<std::array<int, 3>> result;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                result.push_back(at(x, y));
        return result;
    }

private:
    static void drawFrame() {
        korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
        OgreBites::WindowEventUtilities::messagePump();
        ogre.window()->setVisible(true);
        ogre.window()->setActive(true);
        ogre.root()->renderOneFrame(1 / 60.0f);
    }
    static void resize(int width, int height) {
        unsigned long window = 0;
        korvtest::OgreTestHarness::instance().window()->getCustomAttribute("WINDOW", &window);
        resizeWindow(window, width, height);
        Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
        for (int i = 0; i < 100 && viewport->getActualWidth() != width; ++i)
            drawFrame();
        ASSERT_EQ(viewport->getActualHeight(), height);
    }

    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(800 * 600 * 4);
};

std::unique_ptr<LevelScoreState> finish(int difficulty, int minutes, int seconds, bool goldBird);

bool meets(const FrameBox& a, const LayoutRect& r) {
    return a.left < r.right && r.left < a.right && a.top < r.bottom && r.top < a.bottom;
}

bool inside(const FrameBox& a, const LayoutRect& r) {
    return r.left <= a.left && a.right <= r.right && r.top <= a.top && a.bottom <= r.bottom;
}

::testing::AssertionResult fitsIn(const std::string& element, const LayoutRect& r) {
    const FrameBox b = textInFrame(element);
    if (inside(b, r))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << element << " \"" << caption(element) << "\" covers (" << b.left << "," << b.top << ")-("
           << b.right << "," << b.bottom << "), its place is (" << r.left << "," << r.top << ")-(" << r.right
           << "," << r.bottom << ")";
}

// Puts the GUI cursor on a point of a centred frame.
void cursorAt(float frameX, float frameY, int width = 800, int height = 600) {
    const ScreenOverlays::FrameOrigin frame = ScreenOverlays::centredFrame(width, height);
    GuiSystem* gui = GuiSystem::instance();
    gui->injectMouseMove(frame.left + frameX - gui->getMouseX(), frame.top + frameY - gui->getMouseY());
}

const OIS::MouseEvent& anyClick() {
    static OIS::MouseState state;
    static OIS::MouseEvent event(nullptr, state);
    return event;
}

// Real Ogre, working in a run folder of its own whose profile the test writes.
class Screens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        korvtest::OgreTestHarness::instance();
        sandbox = new AppSandbox("menu_screens");
        profilePath = menudriver::separateProfiles(sandbox->binDir());
    }
    static void TearDownTestSuite() {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override { std::remove(profilePath.c_str()); }
    void writeProfile(const std::string& text) {
        std::ofstream(profilePath.c_str(), std::ios::binary) << text;
    }
    static void frame(GameState* state) { state->frameStarted(korvtest::frameEvent(0.02f)); }
    // A new main menu, entered and switched to one of its pages.
    static MainMenuState* menuOnPage(int page) {
        auto* menu = new MainMenuState();
        menu->enter(nullptr);
        menu->switchPage(page);
        frame(menu);
        return menu;
    }

    static AppSandbox* sandbox;
    static std::string profilePath;
    // The player's own folders, in a home inside the run folder, as the program's entry sets them up.
    void usePlayerFolders() const {
        const std::string home = sandbox->binDir() + "/../home";
        PlayerFiles::Folders folders;
        std::string error;
        ASSERT_TRUE(PlayerFiles::locate(
            [&](const char* name) -> const char* {
                return std::string(name) == "HOME" ? home.c_str() : nullptr;
            },
            folders, error))
            << error;
        ASSERT_TRUE(PlayerFiles::create(folders, error)) << error;
        PlayerFiles::use(folders);
    }
};
AppSandbox* Screens::sandbox = nullptr;
std::string Screens::profilePath;

TEST_F(Screens, CursorStartsCentredAndStaysInTheViewport) {
    GuiSystem* gui = GuiSystem::instance();
    Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    gui->init();
    gui->init();  // a second start changes nothing
    EXPECT_TRUE(gui->isRunning());
    EXPECT_EQ(gui->getMouseX(), viewport->getActualWidth() / 2);
    gui->injectMouseMove(-10000, 10000);
    EXPECT_EQ(gui->getMouseX(), 0);
    EXPECT_EQ(gui->getMouseY(), viewport->getActualHeight());
    gui->shutdown();
    EXPECT_FALSE(gui->isRunning());
    gui->injectMouseMove(10 + viewport->getActualWidth(), -5);  // still kept while stopped
    EXPECT_EQ(gui->getMouseX(), viewport->getActualWidth());
    gui->init();
    EXPECT_EQ(gui->getMouseY(), viewport->getActualHeight() / 2);
    korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
    gui->shutdown();
}

TEST_F(Screens, MainPageButtonsHitStrictlyInsideAndPageChangesWaitOneFrame) {
    auto* menu = new MainMenuState();
    menu->enter(nullptr);
    struct Click {
        float x, y;
        int page;  // page after the next frame
    };
    const Click clicks[] = {
        {180, 195, MainMenuState::CampaignPage},
        {60, 195, 0},
        {300, 195, 0},
        {180, 170, 0},
        {180, 220, 0},
        {61, 171, MainMenuState::CampaignPage},
        {100, 260, MainMenuState::CustomMapPage},
        {100, 390, MainMenuState::CreditsPage},
        {10, 10, 0},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        menu->mainPageClicked(c.x, c.y);
        if (c.page != 0) {
            EXPECT_EQ(menu->getPage(), MainMenuState::PendingPage);
            menu->mousePressed(anyClick(), OIS::MB_Left);  // ignored while the change waits
        }
        frame(menu);
        EXPECT_EQ(menu->getPage(), c.page);
        menu->switchPage(MainMenuState::MainPage);
        frame(menu);
    }
    menu->updateMenuHover(180, 195);
    EXPECT_TRUE(visible("MenuButton1"));
    menu->updateMenuHover(300, 195);
    EXPECT_FALSE(visible("MenuButton1"));

    menu->mainPageClicked(100, 325);  // options
    ASSERT_TRUE(menu->hasNextState());
    auto* options = dynamic_cast<OptionsState*>(menu->getNextState());
    ASSERT_NE(options, nullptr);
    options->enter(menu);
    menu->enter(options);  // back: the menu keeps its overlays, page and cursor
    EXPECT_FALSE(menu->hasNextState());
    EXPECT_TRUE(visible("MenuBar"));
    menu->mainPageClicked(100, 455);  // exit
    EXPECT_TRUE(menu->wantsQuit());
    delete menu;
    EXPECT_FALSE(GuiSystem::instance()->isRunning());
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement("MenuBar"));
}

TEST_F(Screens, CampaignPageShowsOpenLevelsRecordsAndDifficulty) {
    writeProfile("level1.klf 100 1 0 0\r\n");
    MenuSelection::selectedDifficulty = 1;
    auto* menu = menuOnPage(MainMenuState::CampaignPage);
    ASSERT_EQ(menu->getCampaignMaps().size(), 3u);
    EXPECT_EQ(menu->getCampaignMaps()[1].bestTime, MapInfo::NoBestTime);  // opened by level 1's record
    EXPECT_EQ(menu->getCampaignMaps()[2].bestTime, MapInfo::Locked);
    EXPECT_EQ(MenuSelection::campaignIndex, 0);
    EXPECT_EQ(caption("CampaignMapTitle"), "1. First Steps");
    EXPECT_EQ(caption("CampaignBestTime"), "Best Time: 1 min 40 sec");
    EXPECT_FALSE(visible("CampaignThumbnail1"));
    EXPECT_TRUE(visible("CampaignThumbnail3"));
    // What the level's medals ask for shows without a hover (level 1's medal time is 150 s).
    EXPECT_TRUE(visible("CampaignMedalDescription"));
    EXPECT_EQ(oneLine(caption("CampaignMedalDescription")), oneLine(MedalTexts::meanings(150)));

    const OIS::KeyEvent right(nullptr, OIS::KC_RIGHT, 0);
    menu->keyPressed(right);
    EXPECT_EQ(MenuSelection::campaignIndex, 1);
    EXPECT_EQ(caption("CampaignBestTime"), "No best time yet");
    menu->keyPressed(right);  // onto the locked level and straight back
    EXPECT_EQ(MenuSelection::campaignIndex, 1);
    menu->campaignPageClicked(50, 545);  // previous
    menu->campaignPageClicked(50, 545);
    EXPECT_EQ(MenuSelection::campaignIndex, 0);

    menu->campaignPageClicked(700, 420);  // hard
    EXPECT_EQ(MenuSelection::selectedDifficulty, 3);
    menu->showMedalDescription(615, 420);  // pointer over medium, then away
    EXPECT_TRUE(visible("CampaignMediumMouseover"));
    menu->showMedalDescription(10, 10);
    EXPECT_FALSE(visible("CampaignMediumMouseover"));
    EXPECT_TRUE(visible("CampaignHardMouseover"));
    menu->showMedalDescription(580, 480);  // time medal of level 1 (medal time 150)
    EXPECT_TRUE(visible("CampaignMedalDescription"));
    EXPECT_EQ(
        caption("CampaignMedalDescription"),
        "- Time Medal -\nComplete this level in less than\n2 minutes and 30 seconds to\nearn this medal.");
    menu->showMedalDescription(10, 10);  // off the medals: their meanings again
    EXPECT_TRUE(visible("CampaignMedalDescription"));
    EXPECT_EQ(oneLine(caption("CampaignMedalDescription")), oneLine(MedalTexts::meanings(150)));

    // Return twice before the switch starts one level only.
    const OIS::KeyEvent ret(nullptr, OIS::KC_RETURN, 0);
    menu->keyPressed(ret);
    ASSERT_TRUE(menu->hasNextState());
    GameState* play = menu->getNextState();
    const size_t tiles = Level::instance()->getTiles().size();
    menu->keyPressed(ret);
    EXPECT_EQ(menu->getNextState(), play);
    EXPECT_EQ(Level::instance()->getTiles().size(), tiles);
    EXPECT_EQ(Level::instance()->getDifficulty(), 3);
    EXPECT_TRUE(Level::instance()->campaignLevel);
    play->enter(menu);  // deletes the menu
    delete play;
    Level::instance()->clear();
    MenuSelection::selectedDifficulty = 1;
}

// The left thumbnail shows the level before the one on the page, also once the page has shown the
// first level, beside which it was hidden: the same picture the middle one showed there. Under the
// description, the legend of the pictures' marks: each swatch shows its own mark.
TEST_F(Screens, TheCampaignPageShowsThePreviousLevelAndThePicturesLegend) {
    writeProfile("level1.klf 100 1 0 0\r\n");
    MenuSelection::campaignIndex = 0;
    DrawnPage drawn;
    auto* menu = menuOnPage(MainMenuState::CampaignPage);
    ASSERT_EQ(MenuSelection::campaignIndex, 0);
    const LayoutConfig& l = *LayoutConfig::instance();
    drawn.draw();
    const std::vector<std::array<int, 3>> firstLevel = drawn.in(l.ThumbnailImage2);
    menu->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RIGHT, 0));
    ASSERT_EQ(MenuSelection::campaignIndex, 1);
    drawn.draw();
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(std::string(KORV_BINARY_DIR) +
                                                                        "/tests/menus-campaign-page.png");
    const std::vector<std::array<int, 3>> left = drawn.in(l.ThumbnailImage1);
    int differing = 0;
    for (size_t i = 0; i < left.size(); ++i)
        for (int c = 0; c < 3; ++c)
            differing += std::abs(left[i][c] - firstLevel[i][c]) > 8;
    EXPECT_LT(differing, static_cast<int>(left.size()) / 50) << "the left thumbnail is level 1's picture";

    // The middle of each swatch, by the order of the legend: two columns down the legend's box.
    const int rows = (PictureLegend::Count + 1) / 2;
    const int pitch = (l.LegendBox.bottom - l.LegendBox.top) / rows;
    const auto swatchMiddle = [&](PictureLegend::Swatch swatch) {
        int i = 0;
        while (PictureLegend::Entries[i].swatch != swatch)
            ++i;
        return drawn.at(l.LegendBox.left + i / rows * ((l.LegendBox.right - l.LegendBox.left) / 2) +
                            PictureLegend::SwatchPixels / 2,
                        l.LegendBox.top + i % rows * pitch + pitch / 2);
    };
    const std::array<int, 3> start = swatchMiddle(PictureLegend::Swatch::Start);
    const std::array<int, 3> bird = swatchMiddle(PictureLegend::Swatch::GoldBird);
    const std::array<int, 3> pit = swatchMiddle(PictureLegend::Swatch::Pit);
    EXPECT_TRUE(start[1] > 150 && start[0] < 120) << "the start's green dot";
    EXPECT_TRUE(bird[0] > 200 && bird[1] > 90 && bird[1] < 190 && bird[2] < 60) << "the golden bird's orange";
    EXPECT_TRUE(pit[0] < 40 && pit[1] < 40 && pit[2] < 40) << "a turned platform's dark hole";
    delete menu;
}

// Every medal text of the campaign page, with the grades that make it longest, and what the medals
// ask for (the pointer off them), against the page's frame, its buttons and the legend; the longest
// one is kept as a picture.
TEST_F(Screens, MedalTextsStayOnThePageAndCoverNoButton) {
    const LayoutConfig& l = *LayoutConfig::instance();
    const LayoutRect page{0, 0, 800, 600};
    const LayoutRect* covered[] = {&l.PrevButton,      &l.NextButton,
                                   &l.PlayButton,      &l.MainMenuButton,
                                   &l.EasyButton,      &l.MediumButton,
                                   &l.HardButton,      &l.Medal1,
                                   &l.Medal2,          &l.Medal3,
                                   &l.ThumbnailImage1, &l.ThumbnailImage2,
                                   &l.ThumbnailImage3, &l.LargePreviewImage,
                                   &l.LegendBox};
    const LayoutRect offTheMedals{5, 5, 15, 15};
    const LayoutRect* medals[4] = {&l.Medal1, &l.Medal2, &l.Medal3, &offTheMedals};
    // Level 1 has a medal time of 150 s: the time texts run to four and five lines.
    for (const char* record : {"level1.klf 100 0 0 0\r\n", "level1.klf 100 1 1 0\r\n",
                               "level1.klf 100 2 2 3\r\n", "level1.klf 100 3 3 3\r\n"}) {
        SCOPED_TRACE(record);
        writeProfile(record);
        auto* menu = menuOnPage(MainMenuState::CampaignPage);
        for (int m = 0; m < 4; ++m) {
            menu->showMedalDescription((medals[m]->left + medals[m]->right) / 2,
                                       (medals[m]->top + medals[m]->bottom) / 2);
            ASSERT_TRUE(visible("CampaignMedalDescription"));
            const FrameBox text = textInFrame("CampaignMedalDescription");
            EXPECT_TRUE(inside(text, page)) << caption("CampaignMedalDescription");
            for (const LayoutRect* r : covered)
                EXPECT_FALSE(meets(text, *r))
                    << caption("CampaignMedalDescription") << " meets (" << r->left << "," << r->top << ")-("
                    << r->right << "," << r->bottom << ")";
            if (m == 1 && std::string(record).find(" 1 1 ") != std::string::npos) {
                korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
                korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
                    std::string(KORV_BINARY_DIR) + "/tests/menus-medal-text.png");
            }
        }
        delete menu;
    }
}

// Long texts wrap or shrink into their places: a best time of minutes, a long custom level name and
// description, and the score screen's labels and its error line.
TEST_F(Screens, PageTextsFitTheirPlaces) {
    const LayoutConfig& l = *LayoutConfig::instance();
    const std::string folder = sandbox->binDir() + "/../UserCreated/";
    std::ofstream(folder + "long.klf", std::ios::binary)
        << "levelName: A Very Long Name For A Custom Level That Goes On And On Across The Page\r\n"
           "medalTime: 90\r\nmusic: \r\nenvironment: Stars\r\n"
           "startingAmmoEasy: 1\r\nstartingAmmoMedium: 1\r\nstartingAmmoHard: 1\r\n"
           "levelDescription: 1\r\nThis single description line is far wider than the "
           "column "
           "it stands in and would run under the preview picture\r\nWW WW WW WW WW WW WW WW WW WW WW WW WW "
           "WW WW\r\n"
           "blocks:\r\n0 0 0 0\r\n";
    writeProfile("long.klf 95 1 0 0\n");
    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    ASSERT_EQ(menu->getCustomMaps().size(), 1u);
    EXPECT_EQ(oneLine(caption("CampaignBestTime")), "Best Time: 1 min 35 sec");
    EXPECT_TRUE(fitsIn("CampaignBestTime", {l.BestTimeText.left, l.BestTimeText.top - 4, l.BestTimeText.right,
                                            l.BestTimeText.top + 34}));  // one line, at most its first height
    EXPECT_TRUE(fitsIn("CampaignMapTitle", l.TitleText));
    EXPECT_TRUE(fitsIn("CampaignMapDescription", l.DescriptionText));
    EXPECT_NE(oneLine(caption("CampaignMapDescription")).find("run under the preview picture"),
              std::string::npos);
    korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(std::string(KORV_BINARY_DIR) +
                                                                        "/tests/menus-long-texts.png");
    delete menu;
    std::remove((folder + "long.klf").c_str());

    // Every label on a button face stays on the face; the result text stays in the frame.
    const std::string stored = "level1.klf 500 1 0 0\r\n";
    writeProfile(stored);
    const std::string blocker = profilePath + ".tmp";
    mkdir(blocker.c_str(), 0755);  // the error line is the longest
    auto score = finish(3, 1, 0, true);
    rmdir(blocker.c_str());
    const auto* bar = static_cast<Ogre::OverlayContainer*>(
        Ogre::OverlayManager::getSingleton().getOverlayElement("LevelScoreBar"));
    int labels = 0;
    for (const auto& child : bar->getChildren()) {
        const auto* face = dynamic_cast<const Ogre::OverlayContainer*>(child.second);
        if (!face)
            continue;
        for (const auto& grandchild : face->getChildren()) {
            SCOPED_TRACE(grandchild.second->getCaption());
            const FrameBox label = textInFrame(grandchild.first);
            const LayoutRect faceRect{int(face->getLeft()), int(face->getTop()),
                                      int(face->getLeft() + face->getWidth()),
                                      int(face->getTop() + face->getHeight())};
            EXPECT_TRUE(inside(label, faceRect));
            ++labels;
        }
    }
    EXPECT_EQ(labels, 2);  // Menu and Continue
    EXPECT_TRUE(fitsIn("TextNameForResult", {0, 0, 800, 400}));
    EXPECT_EQ(oneLine(caption("TextNameForResult")), oneLine(score->getResultText()));
}

TEST_F(Screens, CustomPageListsTheUserFolder) {
    const std::string folder = sandbox->binDir() + "/../UserCreated/";
    std::ofstream(folder + "mine.klf", std::ios::binary) << readFile("../data/levels/Campaign/level2.klf");
    std::ofstream(folder + "notes.txt") << "not a level\n";
    writeProfile("mine.klf 42 2 0 3\n");
    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    ASSERT_EQ(menu->getCustomMaps().size(), 1u);
    EXPECT_EQ(menu->getCustomMaps()[0].path, "../UserCreated/mine.klf");
    EXPECT_EQ(MenuSelection::customIndex, 0);  // the start on the second level is lowered
    EXPECT_EQ(caption("CampaignBestTime"), "Best Time: 42 seconds");
    EXPECT_TRUE(visible("CustomMapBar"));
    menu->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    frame(menu);
    EXPECT_EQ(menu->getPage(), MainMenuState::MainPage);
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().getByName("CustomMapBGOverlay")->isVisible());
    delete menu;
    std::remove((folder + "mine.klf").c_str());
    std::remove((folder + "notes.txt").c_str());
}

// The install's custom levels and the player's own are listed together by name ("Level 2" before
// "level 3" before "Level 10"), numbered in that order; a record is kept under the bare file name
// whichever folder the level lies in.
TEST_F(Screens, CustomPageListsTheInstallsLevelsAndThePlayersOwnByName) {
    ASSERT_NO_FATAL_FAILURE(usePlayerFolders());
    const std::string installFolder = sandbox->binDir() + "/../UserCreated/";
    const auto named = [](const std::string& name) {
        return "levelName: " + name + "\r\nblocks:\r\n0 0 0 0\r\n0 1 0 4\r\n";
    };
    std::ofstream(installFolder + "a10.klf", std::ios::binary) << named("Level 10");
    std::ofstream(installFolder + "b2.klf", std::ios::binary) << named("Level 2");
    std::ofstream(PlayerFiles::playerCustomFolder() + "mine.klf", std::ios::binary) << named("level 3");
    std::ofstream(PlayerFiles::profile(), std::ios::binary) << "mine.klf 42 2 0 3\n";

    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    const std::vector<MapInfo>& maps = menu->getCustomMaps();
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].path, "../UserCreated/b2.klf");
    EXPECT_EQ(maps[1].path, PlayerFiles::playerCustomFolder() + "mine.klf");
    EXPECT_EQ(maps[2].path, "../UserCreated/a10.klf");
    EXPECT_EQ(maps[0].bestTime, MapInfo::NoBestTime);
    EXPECT_EQ(maps[1].bestTime, 42);
    EXPECT_EQ(maps[1].displayName, "2. level 3");
    EXPECT_EQ(Profile::keyForLevelPath(maps[1].path), "mine.klf");
    delete menu;
    PlayerFiles::useWorkingFolder();
    std::remove((installFolder + "a10.klf").c_str());
    std::remove((installFolder + "b2.klf").c_str());
}

// An install that ships no custom level has no folder for them: the page lists the player's own.
TEST_F(Screens, CustomPageWithoutTheInstallsFolderListsThePlayersOwn) {
    ASSERT_NO_FATAL_FAILURE(usePlayerFolders());
    const std::string installFolder = sandbox->binDir() + "/../UserCreated";
    ASSERT_EQ(rmdir(installFolder.c_str()), 0) << installFolder;
    const std::string mine = PlayerFiles::playerCustomFolder() + "alone.klf";
    std::ofstream(mine, std::ios::binary) << readFile("../data/levels/Campaign/level2.klf");

    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    const std::vector<MapInfo>& maps = menu->getCustomMaps();
    EXPECT_EQ(std::count_if(maps.begin(), maps.end(), [&](const MapInfo& map) { return map.path == mine; }),
              1);
    for (const MapInfo& map : maps)
        EXPECT_EQ(map.path.rfind(PlayerFiles::playerCustomFolder(), 0), 0u) << map.path;
    delete menu;
    PlayerFiles::useWorkingFolder();
    std::remove(mine.c_str());
    mkdir(installFolder.c_str(), 0755);
}

// The player's own level folder made useless (a FIFO, a plain file, a folder they may not read):
// the install's levels are listed, and the page says why the player's are not, naming the folder
// and the system's reason, where the medals' texts stand while none is shown.
TEST_F(Screens, APlayersLevelFolderThatCannotBeListedIsSaidOnThePage) {
    ASSERT_NO_FATAL_FAILURE(usePlayerFolders());
    const std::string installFolder = sandbox->binDir() + "/../UserCreated/";
    std::ofstream(installFolder + "theirs.klf", std::ios::binary)
        << readFile("../data/levels/Campaign/level2.klf");
    const std::string mine = PlayerFiles::playerCustomFolder();
    const std::string folder = mine.substr(0, mine.size() - 1);
    struct Case {
        const char* kind;
        std::function<void()> make;
        const char* why;
    };
    std::vector<Case> cases = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(folder.c_str(), 0600), 0); }, "Not a directory"},
        {"file", [&] { std::ofstream(folder) << "no folder"; }, "Not a directory"},
    };
    // Permissions do not bind root.
    if (geteuid() != 0)
        cases.push_back({"unreadable", [&] { ASSERT_EQ(mkdir(folder.c_str(), 0), 0); }, "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::system(("rm -rf '" + folder + "'").c_str());
        c.make();
        auto* menu = menuOnPage(MainMenuState::CustomMapPage);
        ASSERT_EQ(menu->getCustomMaps().size(), 1u);
        EXPECT_EQ(menu->getCustomMaps()[0].path, "../UserCreated/theirs.klf");
        const std::string notice = "Your own levels in \"" + mine + "\" cannot be listed: " + c.why + ".";
        EXPECT_EQ(menu->getCustomNotice(), notice);
        EXPECT_TRUE(visible("CampaignNotice"));
        EXPECT_FALSE(visible("CampaignMedalDescription"));  // which stands in the same place
        EXPECT_EQ(withoutBlanks(caption("CampaignNotice")), withoutBlanks(notice));
        EXPECT_TRUE(fitsIn("CampaignNotice", LayoutConfig::instance()->MedalDescriptionText));
        if (std::string(c.kind) == "FIFO") {
            korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::StillFrame);
            korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
                std::string(KORV_BINARY_DIR) + "/tests/menus-levels-folder-note.png");
        }
        delete menu;
        // The campaign page has nothing to say.
        menu = menuOnPage(MainMenuState::CampaignPage);
        EXPECT_FALSE(visible("CampaignNotice"));
        delete menu;
    }
    std::system(("chmod 700 '" + folder + "' 2>/dev/null; rm -rf '" + folder + "'").c_str());
    mkdir(folder.c_str(), 0700);
    PlayerFiles::useWorkingFolder();
    std::remove((installFolder + "theirs.klf").c_str());
}

// A level name typed with accents is drawn letter for letter: the accented title holds more ink
// than the same title without accents (a missing letter would leave a gap with none), and takes
// the same room. A name written in Latin-1 shows its letters too.
TEST_F(Screens, AnAccentedLevelNameIsDrawnLetterForLetter) {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    Ogre::Viewport* viewport = SceneContext::instance()->getViewport();
    unsigned long window = 0;
    ogre.window()->getCustomAttribute("WINDOW", &window);
    // The whole page in view.
    resizeWindow(window, 800, 600);
    for (int i = 0; i < 100 && viewport->getActualWidth() != 800; ++i)
        ogre.renderFrames(1, korvtest::FrameStep);
    ASSERT_EQ(viewport->getActualHeight(), 600);

    const std::string folder = sandbox->binDir() + "/../UserCreated/";
    std::ofstream(folder + "accent.klf", std::ios::binary)
        << "levelName: For\xC3\xAAt d'\xC3\xA9t\xC3\xA9 \xC3\xA0 No\xC3\xABl\r\nmedalTime: "
           "60\r\nblocks:\r\n0 0 0 4\r\n";
    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    EXPECT_EQ(caption("CampaignMapTitle"), "1. For\xC3\xAAt d'\xC3\xA9t\xC3\xA9 \xC3\xA0 No\xC3\xABl");
    const LayoutRect& place = LayoutConfig::instance()->TitleText;
    auto* title = static_cast<Ogre::TextAreaOverlayElement*>(
        Ogre::OverlayManager::getSingleton().getOverlayElement("CampaignMapTitle"));
    // Dark pixels of the title's place, and the rightmost column that has one.
    auto ink = [&](int& right) {
        ogre.renderFrames(2, korvtest::FrameStep);
        std::vector<std::uint8_t> pixels(800 * 600 * 4);
        const Ogre::PixelBox box(800, 600, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        ogre.window()->copyContentsToMemory(box, box);
        int dark = 0;
        right = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
                if (p[0] + p[1] + p[2] < 150) {
                    ++dark;
                    right = std::max(right, x);
                }
            }
        return dark;
    };
    int accentedRight = 0, plainRight = 0;
    const int accented = ink(accentedRight);
    ogre.window()->writeContentsToFile(std::string(KORV_BINARY_DIR) + "/tests/menus-accented-title.png");
    ScreenOverlays::fitCaption(title, "1. Foret d'ete a Noel", place.right - place.left,
                               place.bottom - place.top, title->getCharHeight());
    const int plain = ink(plainRight);
    EXPECT_GT(accented, plain + plain / 50)
        << accented << " dark pixels with accents, " << plain << " without";
    EXPECT_NEAR(accentedRight, plainRight, 8);
    delete menu;
    std::remove((folder + "accent.klf").c_str());

    std::ofstream(folder + "latin1.klf", std::ios::binary) << "levelName: F\xEAte\r\nblocks:\r\n0 0 0 4\r\n";
    menu = menuOnPage(MainMenuState::CustomMapPage);
    EXPECT_EQ(caption("CampaignMapTitle"), "1. F\xC3\xAAte");
    delete menu;
    std::remove((folder + "latin1.klf").c_str());

    resizeWindow(window, 640, 480);
    for (int i = 0; i < 100 && viewport->getActualWidth() != 640; ++i)
        ogre.renderFrames(1, korvtest::FrameStep);
}

// A custom level's picture is read from beside it; a missing, broken or outside picture leaves the
// empty one. Campaign levels show the pictures drawn for them at build time.
TEST_F(Screens, EveryLevelShowsItsOwnPictureOrTheEmptyOne) {
    const std::string folder = sandbox->binDir() + "/../UserCreated/";
    struct Custom {
        const char* file;
        const char* image;
        std::string picture;  // content of the picture file beside the level; empty: none
        bool own;
    };
    const std::string png = readFile("../data/levels/Campaign/level2.png");
    ASSERT_FALSE(png.empty()) << "the build draws the campaign's pictures";
    const Custom customs[] = {
        {"a.klf", "a.png", png, true},
        {"b.klf", "missing.png", "", false},
        {"c.klf", "broken.png", "not a picture at all", false},
        {"d.klf", "../data/levels/Campaign/level2.png", "", false},  // only beside the level
    };
    for (const Custom& c : customs) {
        std::ofstream(folder + c.file, std::ios::binary)
            << "levelName: " << c.file << "\r\nimage: " << c.image << "\r\nblocks:\r\n0 0 0 4\r\n";
        if (!c.picture.empty())
            std::ofstream(folder + c.image, std::ios::binary) << c.picture;
    }
    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    ASSERT_EQ(menu->getCustomMaps().size(), 4u);
    // A picture is made when its level is first shown: every level is shown once, first to last.
    for (int i = 0; i < 7; ++i)
        menu->keyPressed(OIS::KeyEvent(nullptr, i < 4 ? OIS::KC_LEFT : OIS::KC_RIGHT, 0));
    for (const MapInfo& map : menu->getCustomMaps()) {
        SCOPED_TRACE(map.path);
        const bool own = map.path == "../UserCreated/a.klf";
        // Custom pictures are named by the level and its place in the folder's listing.
        EXPECT_EQ(map.material.rfind(own ? "UserCreated/a.klf" : "EmptyMaterial", 0), 0u) << map.material;
        if (own) {
            ASSERT_TRUE(materials.resourceExists(map.material));
            const Ogre::TexturePtr texture = materials.getByName(map.material)
                                                 ->getTechnique(0)
                                                 ->getPass(0)
                                                 ->getTextureUnitState(0)
                                                 ->_getTexturePtr();
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->getWidth(), 330u);
        }
    }
    menu->switchPage(MainMenuState::MainPage);
    frame(menu);
    menu->switchPage(MainMenuState::CampaignPage);
    frame(menu);
    const std::vector<MapInfo>& campaign = menu->getCampaignMaps();
    for (size_t i = 0; i < campaign.size(); ++i) {
        if (campaign[i].bestTime != MapInfo::Locked) {
            EXPECT_EQ(campaign[i].material, Profile::keyForLevelPath(campaign[i].path) + std::to_string(i));
        }
    }
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getOverlayElement("CampaignMapImage")->getMaterialName(),
              "level1.klf0");
    delete menu;
    for (const Custom& c : customs) {
        std::remove((folder + c.file).c_str());
        if (!c.picture.empty())
            std::remove((folder + c.image).c_str());
    }
}

// Under a Turkish locale, whose lower case of 'I' is no ASCII letter, a picture named in capitals
// ("PIC.GIF") is still decoded by its kind.
TEST_F(Screens, ACapitalPictureNameShowsUnderATurkishLocale) {
    const std::string folder = sandbox->binDir() + "/../UserCreated/";
    // The smallest GIF: one pixel.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    std::ofstream(folder + "PIC.GIF", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    std::ofstream(folder + "TURKISH.klf", std::ios::binary)
        << "levelName: turkish\r\nimage: PIC.GIF\r\nblocks:\r\n0 0 0 4\r\n";
    const std::string before = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr) << "the Turkish locale is installed (locales-all)";
    auto* menu = menuOnPage(MainMenuState::CustomMapPage);
    setlocale(LC_ALL, before.c_str());
    ASSERT_EQ(menu->getCustomMaps().size(), 1u);
    EXPECT_EQ(menu->getCustomMaps()[0].material.rfind("UserCreated/TURKISH.klf", 0), 0u)
        << menu->getCustomMaps()[0].material;
    delete menu;
    std::remove((folder + "PIC.GIF").c_str());
    std::remove((folder + "TURKISH.klf").c_str());
}

TEST_F(Screens, PauseButtonsHitStrictlyInsideTheirRows) {
    struct Point {
        float mx, my;
        PauseState::Button button;
    };
    const Point points[] = {
        {34, 76, PauseState::Resume},    {33, 88, PauseState::None},  {150, 88, PauseState::None},
        {149, 99, PauseState::Resume},   {90, 100, PauseState::None}, {90, 101, PauseState::None},
        {90, 102, PauseState::Restart},  {90, 125, PauseState::None}, {90, 126, PauseState::None},
        {90, 127, PauseState::Options},  {90, 150, PauseState::None}, {90, 151, PauseState::None},
        {90, 152, PauseState::MainMenu}, {90, 175, PauseState::None},
    };
    for (const Point& p : points)
        EXPECT_EQ(PauseState::buttonAt(p.mx, p.my), p.button) << p.mx << "," << p.my;

    // A click outside every button freezes the highlight until the screen is entered again.
    auto* pause = new PauseState();
    GameState* play = reinterpret_cast<GameState*>(0x1);  // only compared, never used
    pause->enter(play);
    cursorAt(90, 88, PauseState::PanelWidth, PauseState::PanelHeight);
    pause->mouseMoved(OIS::MouseEvent(nullptr, OIS::MouseState()));
    EXPECT_TRUE(pause->isHighlightShown());
    cursorAt(5, 5, PauseState::PanelWidth, PauseState::PanelHeight);
    pause->mousePressed(anyClick(), OIS::MB_Left);
    pause->mouseMoved(OIS::MouseEvent(nullptr, OIS::MouseState()));
    EXPECT_TRUE(pause->isHighlightShown());
    EXPECT_FALSE(pause->hasNextState());
    pause->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    EXPECT_EQ(pause->getNextState(), play);
    delete pause;
    EXPECT_FALSE(GuiSystem::instance()->isRunning());
}

TEST_F(Screens, RestartReadsTheSameLevelAgainIntoAFreshPlayScreen) {
    Level* level = Level::instance();
    level->clear();
    level->setDifficulty(2);
    level->load("../data/levels/Campaign/level2.klf", false);  // as a custom level would be
    auto* play = new PlayState();
    play->frameStarted(korvtest::frameEvent(0.05f));
    ASSERT_GT(play->getStepsRun(), 0);
    TimerDisplay::instance()->elapsed = 12;
    auto* pause = new PauseState();
    pause->enter(play);
    cursorAt(90, 113, PauseState::PanelWidth, PauseState::PanelHeight);
    pause->mousePressed(anyClick(), OIS::MB_Left);
    ASSERT_TRUE(pause->hasNextState());
    auto* fresh = dynamic_cast<PlayState*>(pause->getNextState());
    ASSERT_NE(fresh, nullptr);
    // A new screen (the old one is deleted, and its memory may hold the new one): nothing run yet.
    EXPECT_EQ(fresh->getStepsRun(), 0);
    EXPECT_EQ(fresh->getLevelCard(), nullptr) << "a restart goes straight on";
    EXPECT_EQ(level->levelPath, "../data/levels/Campaign/level2.klf");
    EXPECT_FALSE(level->campaignLevel);  // a restart keeps what the level was
    EXPECT_EQ(TimerDisplay::instance()->elapsed, 0);
    EXPECT_FALSE(level->getTiles().empty());
    fresh->enter(pause);  // deletes the pause screen, which must not touch the old play screen
    EXPECT_FALSE(GuiSystem::instance()->isRunning());
    EXPECT_TRUE(fresh->isPlaying());
    delete fresh;
    level->clear();
}

TEST_F(Screens, OptionsBoxesSwitchAtOnceAndBackReturns) {
    GuiSystem::instance()->init();
    Level* level = Level::instance();
    const bool shadows = level->getShadows();
    const bool sound = level->getSound();
    auto* options = new OptionsState();
    GameState* menu = reinterpret_cast<GameState*>(0x1);
    options->enter(menu);
    EXPECT_EQ(options->isBoxOn(0), shadows);
    cursorAt(495, 170);  // shadows box
    options->mousePressed(anyClick(), OIS::MB_Left);
    EXPECT_EQ(level->getShadows(), !shadows);
    EXPECT_EQ(options->isBoxOn(0), !shadows);
    cursorAt(495, 300);  // sound row
    options->mousePressed(anyClick(), OIS::MB_Left);
    EXPECT_EQ(level->getSound(), !sound);
    cursorAt(530, 300);  // right edge of the column: nothing
    options->mousePressed(anyClick(), OIS::MB_Left);
    EXPECT_EQ(level->getSound(), !sound);
    EXPECT_FALSE(options->hasNextState());
    cursorAt(300, 450);  // back
    options->mouseMoved(OIS::MouseEvent(nullptr, OIS::MouseState()));
    EXPECT_TRUE(Ogre::OverlayManager::getSingleton().getByName("OptionsGoBackMouseOverOverlay")->isVisible());
    options->mousePressed(anyClick(), OIS::MB_Left);
    EXPECT_EQ(options->getNextState(), menu);
    delete options;
    level->setShadows(shadows);
    level->setSound(sound);
    GuiSystem::instance()->shutdown();
}

// A player's choices are written at once to the player's options file and read back at the next start.
TEST_F(Screens, TheOptionsAreKeptForThePlayer) {
    ASSERT_NO_FATAL_FAILURE(usePlayerFolders());
    std::remove(PlayerFiles::options().c_str());
    GuiSystem::instance()->init();
    Level* level = Level::instance();
    level->setShadows(true);
    level->setMusic(true);
    auto* options = new OptionsState();
    options->enter(reinterpret_cast<GameState*>(0x1));
    cursorAt(495, 170);  // shadows box
    options->mousePressed(anyClick(), OIS::MB_Left);
    EXPECT_EQ(readFile(PlayerFiles::options()), "shadows: off\nmusic: on\nsound: on\n");
    cursorAt(495, 230);  // music box
    options->mousePressed(anyClick(), OIS::MB_Left);
    EXPECT_EQ(readFile(PlayerFiles::options()), "shadows: off\nmusic: off\nsound: on\n");
    delete options;
    GuiSystem::instance()->shutdown();

    // The next start: the level holds the defaults until the kept options are restored.
    level->setShadows(true);
    level->setMusic(true);
    level->restoreOptions();
    EXPECT_FALSE(level->getShadows());
    EXPECT_FALSE(level->getMusic());
    EXPECT_TRUE(level->getSound());
    EXPECT_EQ(SceneContext::instance()->getSceneManager()->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);

    PlayerFiles::useWorkingFolder();
    level->setShadows(true);
    level->setMusic(true);
}

// Finishes level 1 (medal time 150) the way the play screen hands it over and returns the score
// screen, entered.
std::unique_ptr<LevelScoreState> finish(int difficulty, int minutes, int seconds, bool goldBird) {
    Level* level = Level::instance();
    level->clear();
    level->setDifficulty(static_cast<std::uint16_t>(difficulty));
    level->load("../data/levels/Campaign/level1.klf", true);
    auto* play = new PlayState();
    level->setGoldBirdFound(goldBird);
    TimerDisplay* timer = TimerDisplay::instance();
    timer->hours = 0;
    timer->minutes = minutes;
    timer->seconds = seconds;
    std::unique_ptr<LevelScoreState> score(new LevelScoreState());
    score->enter(play);
    return score;
}

TEST_F(Screens, ScoreScreenRewritesTheProfileOnlyWhenTheResultImproves) {
    writeProfile("other.klf 5 1 1 0\r\n");
    struct Finish {
        int difficulty, minutes, seconds;
        bool goldBird;
        const char* text;
        const char* medals[3];
        const char* line;
    };
    const Finish finishes[] = {
        {2,
         1,
         20,
         false,
         "0 hours, 1 minute and 20 seconds.\nNew Record!",
         {"CampaignStarMedal2", "CampaignTimeMedal2", ""},
         "level1.klf 80 2 2 0"},
        {3,
         3,
         5,
         false,
         "0 hours, 3 minutes and 5 seconds.",
         {"CampaignStarMedal3", "", ""},
         "level1.klf 80 3 2 0"},
        {3,
         3,
         5,
         true,
         "0 hours, 3 minutes and 5 seconds.",
         {"", "", "CampaignBirdMedal3"},
         "level1.klf 80 3 2 3"},
        {1, 1, 20, false, "0 hours, 1 minute and 20 seconds.", {"", "", ""}, "level1.klf 80 3 2 3"},
    };
    for (const Finish& f : finishes) {
        SCOPED_TRACE(f.line);
        auto score = finish(f.difficulty, f.minutes, f.seconds, f.goldBird);
        EXPECT_EQ(score->getResultText(), f.text);
        EXPECT_EQ(caption("TextNameForResult"), f.text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(score->getMedalMaterial(i), f.medals[i]);
        EXPECT_EQ(readFile(profilePath), std::string("other.klf 5 1 1 0\r\n") + f.line + "\r\n");
        EXPECT_TRUE(Level::instance()->getTiles().empty());  // unloaded on entry
        EXPECT_TRUE(GuiSystem::instance()->isRunning());
        if (&f == finishes) {
            // Each medal's place is labelled under it, within its own 150 pixels across (the medals'
            // middles are 150 apart), so clear of the others and of the buttons: the first finish
            // earned silver on medium in 1 minute and 20 seconds, under level 1's 150 s.
            const char* labels[3] = {"Difficulty\nMedium: silver",
                                     "Time\nunder 2 minutes and 30 seconds\nsilver",
                                     "Golden bird\nnot found"};
            for (int i = 0; i < 3; ++i) {
                const std::string label = "LevelScoreMedal" + std::to_string(i + 1) + "Label";
                EXPECT_EQ(score->getMedalLabel(i), labels[i]);
                EXPECT_EQ(oneLine(caption(label)), oneLine(labels[i]));
                const FrameBox box = textInFrame(label);
                EXPECT_TRUE(box.top >= 483 && box.bottom <= 600) << label << " under the medals";
                EXPECT_TRUE(box.left >= 175 + 150 * i && box.right <= 325 + 150 * i) << label;
            }
            korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
            korvtest::OgreTestHarness::instance().window()->writeContentsToFile(std::string(KORV_BINARY_DIR) +
                                                                                "/tests/menus-score.png");
        }
    }

    // Return goes on to the next campaign level; Escape to a new main menu.
    auto score = finish(1, 2, 0, false);
    score->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 0));
    ASSERT_TRUE(score->hasNextState());
    auto* next = dynamic_cast<PlayState*>(score->getNextState());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Level::instance()->levelPath, "../data/levels/Campaign/level2.klf");
    EXPECT_NE(next->getLevelCard(), nullptr);
    next->enter(score.release());
    delete next;
    Level::instance()->clear();
}

// A level finished within its first second holds the best time there is: a finish in 25 s is no
// new record and keeps the 0 s, and the page shows it as a time.
TEST_F(Screens, AZeroSecondRecordIsKeptAgainstASlowerFinish) {
    writeProfile("level1.klf 0 1 0 0\r\n");
    auto score = finish(2, 0, 25, false);
    EXPECT_EQ(score->getResultText(), "0 hours, 0 minutes and 25 seconds.");
    EXPECT_EQ(score->getMedalMaterial(0), "CampaignStarMedal2");
    EXPECT_EQ(readFile(profilePath), "level1.klf 0 2 2 0\r\n");
    score.reset();
    auto* menu = menuOnPage(MainMenuState::CampaignPage);
    ASSERT_FALSE(menu->getCampaignMaps().empty());
    EXPECT_EQ(menu->getCampaignMaps()[0].bestTime, 0);
    for (int i = 0; i < 3; ++i)
        menu->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_LEFT, 0));
    EXPECT_EQ(caption("CampaignBestTime"), "Best Time: 0 seconds");
    delete menu;
}

// Another copy of the game writing the profile for longer than the score screen waits: the screen
// says the profile is busy, shows what was earned, and the screen's button writes the record.
TEST_F(Screens, ABusyProfileIsSaidToBeBusyAndTheRecordIsWrittenByTheScreensButton) {
    const std::string stored = "level1.klf 500 1 0 0\r\n";
    writeProfile(stored);
    std::unique_ptr<LevelScoreState> score;
    {
        const FileLock otherCopy(profilePath);
        ASSERT_EQ(otherCopy.state(), FileLock::State::Held);
        score = finish(3, 1, 0, true);
    }
    EXPECT_EQ(score->getResultText(), std::string("0 hours, 1 minute and 0 seconds.\nNew Record!") +
                                          LevelScoreState::BusyProfileText);
    const char* shown[3] = {"CampaignStarMedal3", "CampaignTimeMedal3", "CampaignBirdMedal3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(score->getMedalMaterial(i), shown[i]);
        EXPECT_TRUE(visible(i == 0
                                ? "LevelScoreMedal1Image"
                                : "LevelScoreMedal" + std::to_string(i + 1) + "Image/LevelScoreMedal1Image"));
    }
    EXPECT_EQ(readFile(profilePath), stored);
    EXPECT_TRUE(Profile().hasUnwritten());
    score->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    EXPECT_NE(dynamic_cast<MainMenuState*>(score->getNextState()), nullptr);
    delete score->getNextState();  // never entered: it owns nothing yet
    EXPECT_EQ(readFile(profilePath), "level1.klf 60 3 3 3\r\n");
    EXPECT_FALSE(Profile().hasUnwritten());
}

// The folder's immutable flag: no new file can be made in it, by root either, while the files in
// it stay writable. Taken off again when the object goes.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::string& folder) : fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        int flags = 0;
        if (geteuid() != 0)
            set = chmod(folder.c_str(), 0555) == 0;
        else if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        path = folder;
    }
    ~ImmutableFolder() {
        int flags = 0;
        if (geteuid() != 0)
            chmod(path.c_str(), 0700);
        else if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            close(fd);
    }
    bool isSet() const { return set; }

private:
    int fd;
    bool set = false;
    std::string path;
};

// The profiles folder refuses new files, the profile itself is writable: the game plays, keeps the
// record in the profile where it stands and has nothing to say on the menu.
TEST_F(Screens, AReadOnlyProfilesFolderPlaysAndKeepsTheRecord) {
    ASSERT_NO_FATAL_FAILURE(usePlayerFolders());
    const std::string profile = PlayerFiles::profile();
    std::ofstream(profile, std::ios::binary) << "level1.klf 500 1 0 0\r\nlevel2.klf 9 1 0 0\r\n";
    {
        const ImmutableFolder readOnly(profile.substr(0, profile.rfind('/')));
        if (!readOnly.isSet())
            GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        MenuSelection::keepingNoticeGiven = false;
        delete menuOnPage(MainMenuState::MainPage);
        auto score = finish(3, 1, 0, true);
        EXPECT_EQ(score->getResultText(), "0 hours, 1 minute and 0 seconds.\nNew Record!");
        EXPECT_EQ(readFile(profile), "level1.klf 60 3 3 3\r\nlevel2.klf 9 1 0 0\r\n");
    }
    EXPECT_TRUE(MenuSelection::keepingNoticeGiven);
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement(MainMenuState::KeepingNoticeName));
    std::remove(profile.c_str());
    PlayerFiles::useWorkingFolder();
}

// The game never writes a profile it would not read back: with a profile just under the size it
// reads, a finished level's record is kept in memory, shown on the pages and said on the score
// screen, and nothing is written. A profile over that size keeps no page shut: the levels are
// listed without records, and the page says why.
TEST_F(Screens, AProfileAtTheSizeTheGameReadsIsNeverWrittenPastItAndThePagesOpen) {
    // Records of other levels, and a last line that fills the file up to 10 bytes under the size.
    std::string filler;
    for (int i = 0; filler.size() < (1u << 20); ++i)
        filler += "filler" + std::to_string(i) + ".klf 60 1 0 0\r\n";
    const size_t size = RegularFile::MaxBytes - 10;
    {
        std::ofstream out(profilePath.c_str(), std::ios::binary);
        size_t written = 0;
        for (; written + 2 * filler.size() <= size; written += filler.size())
            out << filler;
        out << std::string(size - written - 2, 'x') << "\r\n";
    }
    struct stat info {};
    ASSERT_EQ(stat(profilePath.c_str(), &info), 0);
    ASSERT_EQ(static_cast<size_t>(info.st_size), size);

    auto score = finish(3, 1, 5, false);
    EXPECT_EQ(score->getResultText(), "0 hours, 1 minute and 5 seconds.\nNew Record!" +
                                          std::string(LevelScoreState::FullProfileText));
    score.reset();
    ASSERT_EQ(stat(profilePath.c_str(), &info), 0);
    EXPECT_EQ(static_cast<size_t>(info.st_size), size);
    EXPECT_TRUE(Profile().hasUnwritten());
    for (int page : {MainMenuState::CampaignPage, MainMenuState::CustomMapPage}) {
        auto* menu = menuOnPage(page);
        EXPECT_EQ(menu->getPage(), page);
        if (page == MainMenuState::CampaignPage)
            EXPECT_EQ(menu->getCampaignMaps()[0].bestTime, 65);  // the record kept in memory
        EXPECT_FALSE(visible("CampaignNotice"));
        delete menu;
    }

    // One byte over the size.
    ASSERT_EQ(truncate(profilePath.c_str(), static_cast<off_t>(RegularFile::MaxBytes) + 1), 0);
    for (int page : {MainMenuState::CampaignPage, MainMenuState::CustomMapPage}) {
        auto* menu = menuOnPage(page);
        EXPECT_EQ(menu->getPage(), page);
        EXPECT_TRUE(visible("CampaignNotice"));
        EXPECT_EQ(oneLine(caption("CampaignNotice")), RegularFile::tooLargeMessage(Profile().getPath()) +
                                                          " The levels are listed without your records.");
        delete menu;
    }
    // The record kept in memory is written once the profile is small again.
    writeProfile("");
    std::string error;
    EXPECT_TRUE(Profile().writeUnwritten(error)) << error;
    EXPECT_EQ(readFile(profilePath), "level1.klf 65 3 3 0\r\n");
}

// A folder where the profile should be: the first menu says that the records cannot be kept, once,
// and the game plays on.
TEST_F(Screens, AFolderAsProfileIsSaidOnceOnTheMenuAndTheGamePlays) {
    ASSERT_NO_FATAL_FAILURE(usePlayerFolders());
    const std::string profile = PlayerFiles::profile();
    ASSERT_EQ(mkdir(profile.c_str(), 0700), 0);
    MenuSelection::keepingNoticeGiven = false;
    auto* menu = menuOnPage(MainMenuState::MainPage);
    EXPECT_TRUE(visible(MainMenuState::KeepingNoticeName));
    EXPECT_EQ(
        withoutBlanks(caption(MainMenuState::KeepingNoticeName)),
        withoutBlanks("Your records cannot be kept: the profile \"" + profile + "\" - it is a folder."));
    delete menu;
    menu = menuOnPage(MainMenuState::CustomMapPage);
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement(MainMenuState::KeepingNoticeName));
    delete menu;
    auto score = finish(2, 1, 0, false);
    EXPECT_NE(score->getResultText().find("New Record!\nError:"), std::string::npos)
        << score->getResultText();
    score.reset();
    rmdir(profile.c_str());
    PlayerFiles::useWorkingFolder();
}

}  // namespace
