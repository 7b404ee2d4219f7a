#include "game/camera/FollowCamera.h"
#include "game/core/GameClock.h"
#include "game/hud/EnergyDisplay.h"
#include "game/hud/MessageDisplay.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/pickups/TutorialSign.h"
#include "game/player/Player.h"
#include "game/scene/SceneContext.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/LevelCard.h"
#include "game/screens/PauseState.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <Overlay/OgreOverlayManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A walk to the exit portal along +z on column 1: start (row 0), ground (rows 1, 2), a gap (row 3),
// ground (row 4), a flip platform turned over (row 5: a hole until a bird flips it), ground with
// the corn (row 6), the gate (row 7). Side cells on columns 0 and 2 dress the path, with two torch
// walls beside the gate.
const char* Course =
    "0 1 0 0\r\n0 1 1 4\r\n0 1 2 4\r\n0 1 4 4\r\n0 1 5 3\r\n0 1 6 4\r\n0 1 7 1\r\n"
    "0 0 0 4\r\n0 2 0 4\r\n0 0 1 4\r\n0 2 1 4\r\n0 0 2 4\r\n0 2 2 4\r\n"
    "0 0 4 4\r\n0 2 4 4\r\n0 0 6 4\r\n0 2 6 4\r\n0 0 7 9\r\n0 2 7 9\r\n"
    "2 15 65 1\r\n";

class PlayScreen : public LevelFixture {
protected:
    void start(const std::string& path) {
        load(path);
        screen = std::make_unique<PlayState>();
        handOverPlayer();
        screen->enter(nullptr);
    }
    void TearDown() override {
        screen.reset();  // deletes the player and with it every overlay
        LevelFixture::TearDown();
    }
    // One rendered frame of dt seconds (the screen's steps move the game clock).
    void frame(float dt) { screen->frameStarted(korvtest::frameEvent(dt)); }
    Player* thePlayer() { return level->getPlayer(); }

    std::unique_ptr<PlayState> screen;
};

// Play runs in steps of 8 ms whatever the frames: a frame runs the whole steps its time (with what
// the frames before it left over) holds, and a stall runs 0.2 s of play and drops the rest.
TEST_F(PlayScreen, FramesRunWholeStepsOfPlayAndAStallAtMostAFifthOfASecond) {
    start(writeLevel("course", Course, 3));
    struct Case {
        float dt;
        int steps;
    };
    const Case cases[] = {{0.004f, 0}, {0.004f, 1}, {0.04f, 5}, {0.017f, 2}, {0.0f, 0},
                          {-0.5f, 0},  {0.007f, 1}, {1.0f, 25}, {0.008f, 1}};
    TimerDisplay* timer = TimerDisplay::instance();
    frame(0.05f);  // the first step does not count on the timer
    EXPECT_EQ(timer->elapsed, 0.0f);
    // Nor do frames before the player's first move; this one is a stall, whose rest is dropped.
    frame(0.3f);
    EXPECT_EQ(timer->elapsed, 0.0f);
    EXPECT_EQ(screen->getStepsRun(), 6 + PlayState::MaxStepsPerFrame);
    screen->keyPressed(key(OIS::KC_W));
    screen->keyReleased(key(OIS::KC_W));
    for (const Case& c : cases) {
        const int before = screen->getStepsRun();
        const float elapsed = timer->elapsed;
        frame(c.dt);
        EXPECT_EQ(screen->getStepsRun() - before, c.steps) << c.dt;
        EXPECT_NEAR(timer->elapsed, elapsed + c.steps * PlayState::Step, 1e-5f) << c.dt;
    }
}

// A level started from a menu shows its card (with its time medal's target), and nothing moves
// until a key or a click takes it away; that key is not a move, and the clock starts at the first
// move (a key or a throw) after it.
TEST_F(PlayScreen, TheLevelCardHoldsTheLevelUntilAKeyOrClickAndTheClockWaitsForAMove) {
    const std::string described = writeLevel("card", Course, 3);
    {
        std::ifstream in(described, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.insert(text.find("blocks:"), "levelDescription: 1\r\nRun to the portal.\r\nMind the hole.\r\n");
        std::ofstream(described, std::ios::binary) << text;
    }
    TimerDisplay* timer = TimerDisplay::instance();
    struct Case {
        const char* name;
        std::function<void(PlayState&)> dismiss;
        std::function<void(PlayState&)> firstMove;
    };
    const Case cases[] = {
        {"key, then W", [](PlayState& s) { s.keyPressed(key(OIS::KC_W)); },
         [](PlayState& s) { s.keyPressed(key(OIS::KC_W)); }},
        {"click, then a throw", [](PlayState& s) { s.mousePressed(mouseMove(0), OIS::MB_Left); },
         [](PlayState& s) { s.mousePressed(mouseMove(0), OIS::MB_Left); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        start(described);
        screen->showLevelCard();
        ASSERT_NE(screen->getLevelCard(), nullptr);
        EXPECT_EQ(screen->getLevelCard()->getTitle(), "card");
        EXPECT_EQ(screen->getLevelCard()->getDescription(), "Run to the portal.\nMind the hole.");
        EXPECT_EQ(screen->getLevelCard()->getTarget(), "Time medal: finish in under 1 minute.");
        const Ogre::Quaternion facing = thePlayer()->getNode()->getOrientation();
        screen->mouseMoved(mouseMove(300));  // no turning under the card
        for (int i = 0; i < 5; ++i)
            frame(0.1f);
        EXPECT_EQ(screen->getStepsRun(), 0);
        EXPECT_EQ(thePlayer()->getNode()->getOrientation(), facing);
        c.dismiss(*screen);
        EXPECT_EQ(screen->getLevelCard(), nullptr);
        EXPECT_EQ(thePlayer()->getVelocity(), Ogre::Vector3::ZERO)
            << "the key that took the card away is no move";
        EXPECT_EQ(thePlayer()->getBirdsThrown(), 0);
        for (int i = 0; i < 5; ++i)
            frame(0.04f);
        EXPECT_EQ(screen->getStepsRun(), 25);
        EXPECT_FALSE(screen->hasPlayerMoved());
        EXPECT_EQ(timer->elapsed, 0.0f) << "looking round is not play time";
        c.firstMove(*screen);
        EXPECT_TRUE(screen->hasPlayerMoved());
        frame(0.04f);
        EXPECT_NEAR(timer->elapsed, 0.04f, 1e-5f);
    }
    // A level with neither a name nor a description has no card.
    screen.reset();
    const std::string bare = writeLevel("bare", Course, 3);
    {
        std::ifstream in(bare, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(0, text.find("\r\n") + 2, "");
        std::ofstream(bare, std::ios::binary) << text;
    }
    start(bare);
    screen->showLevelCard();
    EXPECT_EQ(screen->getLevelCard(), nullptr);
}

// A level start reads the level file once: the play screen takes the sky, the music and the card
// from the header the level kept, so a file gone after the load changes nothing of them.
TEST_F(PlayScreen, TheFileIsReadOnceAtTheLevelsStart) {
    const std::string path = writeLevel("once", Course, 3);
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.insert(text.find("blocks:"), "levelDescription: 0\r\nRead once.\r\n");
        std::ofstream(path, std::ios::binary) << text;
    }
    load(path);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    screen = std::make_unique<PlayState>();
    handOverPlayer();
    screen->enter(nullptr);
    screen->showLevelCard();
    ASSERT_NE(screen->getLevelCard(), nullptr);
    EXPECT_EQ(screen->getLevelCard()->getTitle(), "once");
    EXPECT_EQ(screen->getLevelCard()->getDescription(), "Read once.");
    EXPECT_EQ(level->getHeader().text(LevelKey::Music), "level_meadow.ogg");
}

// Pixels of the message's parchment colour inside a rectangle of what the window shows.
int messageInk(int left, int top, int right, int bottom) {
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    ogre.renderFrames(2, korvtest::FrameStep);
    Ogre::RenderWindow* window = ogre.window();
    const int width = static_cast<int>(window->getWidth()), height = static_cast<int>(window->getHeight());
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    const Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    window->copyContentsToMemory(box, box);
    int ink = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
            const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            ink += p[0] > 225 && p[1] > 205 && p[1] < 250 && p[2] > 150 && p[2] < 225 && p[0] > p[2] + 30;
        }
    return ink;
}

// A sign's text is on the screen while the player is within the sign's reach, under the pause menu,
// and goes with the first step after the player leaves the reach.
TEST_F(PlayScreen, SignTextGoesWithTheReachAndLiesUnderThePauseMenu) {
    start(writeLevel("signed", std::string(Course) + "3 75 25 0 2 10\r\n", 3));
    Pickup* sign = nullptr;
    for (Pickup* p : level->getPickups())
        if (p->isTutorial())
            sign = p;
    ASSERT_NE(sign, nullptr);
    const std::string text = static_cast<TutorialSign*>(sign)->getText();
    thePlayer()->getNode()->setPosition(sign->getX(), 0, sign->getZ());
    frame(0.05f);
    frame(0.05f);
    ASSERT_EQ(MessageDisplay::instance()->getText(), text);
    // The text starts at twice the configured place; it runs across the middle of the window.
    MessageDisplay* message = MessageDisplay::instance();
    const int left = 2 * message->getPositionX(), top = 2 * message->getPositionY();
    const int width = static_cast<int>(korvtest::OgreTestHarness::instance().window()->getWidth());
    const int height = static_cast<int>(korvtest::OgreTestHarness::instance().window()->getHeight());
    EXPECT_GT(messageInk(left, top, width - left, top + 3 * message->getCharacterSize()), 200);
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
        korvtest::OgreTestHarness::scratchDir() + "/sign_text.png");
    const int panelLeft = (width - PauseState::PanelWidth) / 2,
              panelTop = (height - PauseState::PanelHeight) / 2;
    const int underPanel = messageInk(panelLeft, panelTop, panelLeft + PauseState::PanelWidth,
                                      panelTop + PauseState::PanelHeight);
    EXPECT_GT(underPanel, 20) << "the text runs where the pause menu opens";

    screen->keyPressed(key(OIS::KC_ESCAPE));
    ASSERT_NE(dynamic_cast<PauseState*>(screen->getNextState()), nullptr);
    EXPECT_EQ(message->getText(), text);
    EXPECT_EQ(messageInk(panelLeft, panelTop, panelLeft + PauseState::PanelWidth,
                         panelTop + PauseState::PanelHeight),
              0)
        << "the pause menu is free of the message";
    korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
        korvtest::OgreTestHarness::scratchDir() + "/pause_over_message.png");
    screen->enter(screen->getNextState());  // resumed; the pause screen goes

    thePlayer()->getNode()->setPosition(16, 0, 32);  // two cells on, out of reach
    frame(PlayState::Step);
    EXPECT_EQ(message->getText(), "") << "gone as the player left the reach";
    EXPECT_EQ(messageInk(left, top, width - left, top + 3 * message->getCharacterSize()), 0);
}

// A lane up column 1 from the start (row 0) to row 14, ground beside it, a save point on row 9; a
// golden bird in the lane on the given row, and walls across the lane on the given row (-1: none).
std::string birdLane(int birdRow, int wallRow) {
    std::string blocks = "0 1 0 0\r\n0 1 9 5\r\n";
    for (int row = 0; row <= 14; ++row)
        for (int column = 0; column <= 2; ++column) {
            if (row == wallRow)
                blocks += "0 " + std::to_string(column) + " " + std::to_string(row) + " 17\r\n";
            else if (!(column == 1 && (row == 0 || row == 9)))
                blocks += "0 " + std::to_string(column) + " " + std::to_string(row) + " 4\r\n";
        }
    return blocks + "2 15 " + std::to_string(birdRow * 10 + 5) + " 2\r\n";
}

// The golden bird is explained the first time the camera shows it near: not while a wall stands
// between them, nor from far away; once only.
TEST_F(PlayScreen, TheGoldenBirdIsExplainedWhenTheCameraFirstShowsItNear) {
    MessageDisplay* message = MessageDisplay::instance();
    struct Case {
        const char* name;
        int birdRow;
        int wallRow;
        bool seenFromTheStart;
    };
    const Case cases[] = {{"in the lane ahead", 4, -1, true},
                          {"behind a wall", 4, 2, false},
                          {"at the lane's far end", 14, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        start(writeLevel("bird", birdLane(c.birdRow, c.wallRow), 3));
        frame(0.1f);
        EXPECT_EQ(message->getText(), c.seenFromTheStart ? GoldBird::SeenText : "");
    }
    // Nearer, the bird at the far end comes into view; it is said once, for a while.
    thePlayer()->getNode()->setPosition(16, 0, 9 * 16);
    frame(0.1f);
    EXPECT_EQ(message->getText(), GoldBird::SeenText);
    for (int i = 0; i < 10 * GoldBird::MessageSeconds; ++i)
        frame(0.1f);
    EXPECT_EQ(message->getText(), "") << "gone after a while";
    thePlayer()->getNode()->setPosition(16, 0, 11 * 16);
    frame(0.1f);
    EXPECT_EQ(message->getText(), "") << "said once";
}

// A fall that takes the golden bird back says so; a bird kept by a save point touched after it
// stays, and nothing is said.
TEST_F(PlayScreen, AFallThatTakesTheGoldenBirdBackSaysSo) {
    start(writeLevel("bird", birdLane(4, -1), 3));
    MessageDisplay* message = MessageDisplay::instance();
    const auto takeTheBirdThenFallAt = [&](int row) {
        thePlayer()->getNode()->setPosition(16, 0, 4 * 16);
        frame(0.1f);
        EXPECT_TRUE(level->isGoldBirdFound());
        thePlayer()->getNode()->setPosition(16, 0, row * 16);
        frame(0.1f);
        thePlayer()->getNode()->setPosition(5 * 16, 0, row * 16);  // off the lane: a fall
        frame(0.1f);
        EXPECT_TRUE(thePlayer()->isDead());
        for (int i = 0; i < 35 && thePlayer()->isDead(); ++i)
            frame(0.1f);
        EXPECT_FALSE(thePlayer()->isDead()) << "back at the save point";
    };
    takeTheBirdThenFallAt(6);
    EXPECT_EQ(message->getText(), GoldBird::FlewBackText);
    EXPECT_FALSE(level->isGoldBirdFound());

    message->showFor("", 0);
    takeTheBirdThenFallAt(9);  // over the save point first
    EXPECT_NE(message->getText(), GoldBird::FlewBackText);
    EXPECT_TRUE(level->isGoldBirdFound());
}

// The play screen deletes the player, and the player its energy display: the level points at
// neither afterwards, so a trigger or creature that asks it for the player finds none.
TEST_F(PlayScreen, TheLevelForgetsThePlayerTheScreenDeletes) {
    start(writeLevel("course", Course, 3));
    ASSERT_NE(level->getPlayer(), nullptr);
    ASSERT_NE(level->getEnergyDisplay(), nullptr);
    screen.reset();
    EXPECT_EQ(level->getPlayer(), nullptr);
    EXPECT_EQ(level->getEnergyDisplay(), nullptr);
}

TEST_F(PlayScreen, TheScreenSetsUpTheSceneAroundThePlayer) {
    start(writeLevel("course", Course, 3));
    FollowCamera* camera = level->getCamera();
    EXPECT_EQ(camera->getCameraNode()->getParentSceneNode(), thePlayer()->getNode());
    EXPECT_TRUE(thePlayer()->getEntity()->getCastShadows());
    // The warm-up bird is gone from the scene.
    for (auto& entry : SceneContext::instance()->getSceneManager()->getMovableObjects("Entity"))
        EXPECT_NE(entry.first.rfind("weapon#", 0), 0u) << entry.first;
    frame(0.04f);
    EXPECT_NE(Ogre::OverlayManager::getSingleton().getByName("OverlayForTimer"), nullptr);
    EXPECT_NE(Ogre::OverlayManager::getSingleton().getByName("MessageOverlay"), nullptr);
    // Messages live only for the step in which their owner shows them.
    MessageDisplay::instance()->setText("old");
    frame(0.04f);
    EXPECT_EQ(MessageDisplay::instance()->getText(), "");
}

// Every material's default sampler: anisotropic 8x, or trilinear without anisotropy where the
// renderer's settings ask for it (an anisotropy left above 1 would keep the driver sampling along
// the stretch).
TEST_F(PlayScreen, TheScreenFiltersTexturesAsTheRenderSettingsSay) {
    SceneSpeedUps& speedUps = SceneContext::instance()->getSpeedUps();
    const RenderSettings running = speedUps.getSettings();
    const std::string path = writeLevel("course", Course, 3);
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (bool trilinear : {true, false, running.trilinearFiltering}) {
        RenderSettings settings = running;
        settings.trilinearFiltering = trilinear;
        speedUps.configure(settings);
        screen.reset();
        start(path);
        EXPECT_EQ(materials.getDefaultAnisotropy(), trilinear ? 1u : 8u) << trilinear;
        EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIN),
                  trilinear ? Ogre::FO_LINEAR : Ogre::FO_ANISOTROPIC)
            << trilinear;
        EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIP), Ogre::FO_LINEAR) << trilinear;
        frame(0.04f);
    }
}

// The clouds' and the particle sprites' textures read from their nearest mipmap level on the
// software profile. On the hardware profile the clouds keep the default sampler, which blends two
// levels, and every unit its own sampler: the sprites' own (their clamped edges give them one) read
// a single level on either profile.
TEST_F(PlayScreen, EffectsReadTheirNearestMipmapOnTheSoftwareProfileOnly) {
    SceneSpeedUps& speedUps = SceneContext::instance()->getSpeedUps();
    const RenderSettings running = speedUps.getSettings();
    const std::string path = writeLevel("course", Course, 3);
    auto& materials = Ogre::MaterialManager::getSingleton();
    const auto sampler = [&materials](const std::string& name) {
        return materials.getByName(name)->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getSampler();
    };
    const std::vector<std::string> clouds = {"moln1", "moln5"};
    const std::vector<std::string> sprites = {"Particles/Smoke", "Particles/Flare", "Particles/Spark",
                                              "Particles/Droplet"};
    std::map<std::string, Ogre::SamplerPtr> own;
    const Ogre::SamplerPtr stone = sampler("Tiles/Stone");
    for (RendererProfile profile :
         {RendererProfile::Hardware, RendererProfile::Software, RendererProfile::Hardware}) {
        SCOPED_TRACE(nameOf(profile));
        speedUps.configure(RenderSettings::forProfile(profile));
        screen.reset();
        start(path);
        const bool software = profile == RendererProfile::Software;
        for (const std::string& name : clouds)
            EXPECT_EQ(sampler(name)->getFiltering(Ogre::FT_MIP), software ? Ogre::FO_POINT : Ogre::FO_LINEAR)
                << name;
        for (const std::string& name : sprites) {
            EXPECT_EQ(sampler(name)->getFiltering(Ogre::FT_MIP), Ogre::FO_POINT) << name;
            if (!own.count(name))
                own[name] = sampler(name);
            EXPECT_EQ(sampler(name) == own[name], !software) << name << ": its own sampler";
            EXPECT_EQ(sampler(name)->getAddressingMode().u, own[name]->getAddressingMode().u) << name;
        }
        EXPECT_EQ(sampler("Tiles/Stone"), stone) << "a tile's texture is left alone";
        frame(0.04f);
    }
    screen.reset();
    speedUps.configure(running);
}

TEST_F(PlayScreen, EscapeEndsPlayAndStillReachesThePlayer) {
    start(writeLevel("course", Course, 3));
    screen->keyPressed(key(OIS::KC_W));
    screen->keyPressed(key(OIS::KC_ESCAPE));
    EXPECT_FALSE(screen->isPlaying());
    // The pause screen takes over; it is thrown away here unentered.
    ASSERT_TRUE(screen->hasNextState());
    EXPECT_NE(dynamic_cast<PauseState*>(screen->getNextState()), nullptr);
    delete screen->getNextState();
    const Ogre::Vector3 before = thePlayer()->getNode()->getPosition();
    frame(0.1f);
    EXPECT_EQ(thePlayer()->getNode()->getPosition(), before);
    EXPECT_EQ(screen->getStepsRun(), 0);
}

// The pointer is the player's only while the level runs; another window taking the focus pauses the
// level as Escape does, once, and the clock stops with it.
TEST_F(PlayScreen, LosingTheFocusPausesAndLetsThePointerGo) {
    start(writeLevel("course", Course, 3));
    EXPECT_TRUE(screen->capturesPointer());
    frame(0.05f);
    screen->windowUnfocused();
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_FALSE(screen->capturesPointer());
    EXPECT_TRUE(GameClock::isPaused());
    ASSERT_TRUE(screen->hasNextState());
    GameState* pause = screen->getNextState();
    EXPECT_NE(dynamic_cast<PauseState*>(pause), nullptr);
    EXPECT_FALSE(pause->capturesPointer());
    screen->windowUnfocused();  // still away: nothing more happens
    EXPECT_EQ(screen->getNextState(), pause);
    const int steps = screen->getStepsRun();
    frame(0.1f);
    EXPECT_EQ(screen->getStepsRun(), steps);
    screen->enter(pause);  // resumed
    EXPECT_TRUE(screen->capturesPointer());
    EXPECT_FALSE(GameClock::isPaused());
}

// A pause stops the game clock: a jump paused for 5 s goes on where it stopped on resume.
TEST_F(PlayScreen, APauseOfFiveSecondsChangesNoTimedRule) {
    start(writeLevel("course", Course, 3));
    frame(0.05f);
    screen->keyPressed(key(OIS::KC_SPACE));
    frame(0.1f);
    ASSERT_TRUE(thePlayer()->isJumping());
    const float height = thePlayer()->getNode()->getPosition().y;
    screen->keyPressed(key(OIS::KC_ESCAPE));
    ASSERT_TRUE(screen->hasNextState());
    advanceClock(5.0f);
    screen->enter(screen->getNextState());  // Resume: the pause screen goes
    EXPECT_TRUE(screen->isPlaying());
    const int before = screen->getStepsRun();
    frame(0.02f);
    const float played = (screen->getStepsRun() - before) * PlayState::Step;
    EXPECT_GT(played, 0.0f);
    EXPECT_TRUE(thePlayer()->isJumping());
    EXPECT_NEAR(thePlayer()->getNode()->getPosition().y, height + thePlayer()->getJumpSpeed() * played,
                0.05f);
}

// The step that reaches the portal starts the flight; the rest of a long frame does not run, so the
// flight (and its sound) starts once.
TEST_F(PlayScreen, ALongFrameStartsThePortalFlightOnce) {
    start(writeLevel("portal", "0 0 0 0\r\n0 0 1 4\r\n0 0 2 1\r\n", 3));
    thePlayer()->getNode()->setPosition(0, 0, 32);  // in the open gate
    frame(0.5f);
    EXPECT_TRUE(screen->isEnding());
    EXPECT_EQ(screen->getStepsRun(), 1);
}

TEST_F(PlayScreen, ANewPlayScreenOnAReloadedLevelFindsNoNamesTaken) {
    const std::string path = writeLevel("course", Course, 3);
    for (int round = 0; round < 2; ++round) {
        screen.reset();
        start(path);
        frame(0.05f);
        EXPECT_EQ(thePlayer()->getEnergyDisplay()->getCount(), 3);
    }
}

// The whole course as a player would play it: wait for the reload, throw a bird that flips the
// platform over the hole, run, jump the gap, take the corn and enter the open portal.
TEST_F(PlayScreen, APlayerRunsJumpsThrowsCollectsAndReachesThePortal) {
    start(writeLevel("course", Course, 3));
    const float dt = 0.04f;
    Tile* platform = level->getTiles()[4];
    ASSERT_TRUE(platform->isFlipPlatform());
    ASSERT_FALSE(platform->canStand());

    for (int i = 0; i < 20; ++i)  // 0.8 s: the reload time passes
        frame(dt);
    screen->mousePressed(mouseMove(0), OIS::MB_Left);
    ASSERT_EQ(thePlayer()->getThrownBirds().size(), 1u);
    EXPECT_EQ(thePlayer()->getEnergyDisplay()->getCount(), 2);
    for (int i = 0; i < 50 && !platform->canStand(); ++i)
        frame(dt);
    ASSERT_TRUE(platform->canStand()) << "the bird flipped the platform";

    screen->keyPressed(key(OIS::KC_W));
    bool jumped = false, shot = false;
    int frames = 0;
    for (; frames < 400 && !screen->isLevelFinished(); ++frames) {
        const Ogre::Vector3 p = thePlayer()->getNode()->getPosition();
        if (!jumped && p.z > 28) {
            screen->keyPressed(key(OIS::KC_SPACE));
            jumped = true;
        }
        frame(dt);
        ASSERT_FALSE(thePlayer()->isDead()) << "fell at z = " << p.z;
        if (!shot && thePlayer()->getKeyItemsLeft() == 0) {
            // The corn has just been taken: the HUD shows the count and the message.
            EXPECT_EQ(MessageDisplay::instance()->getText(), "1/1 corn picked up");
            korvtest::OgreTestHarness::instance().renderFrames(2, korvtest::FrameStep);
            korvtest::OgreTestHarness::instance().window()->writeContentsToFile(
                korvtest::OgreTestHarness::scratchDir() + "/play_screen.png");
            shot = true;
        }
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(level->getPickups()[0]->isCollected());
    EXPECT_TRUE(thePlayer()->isPortalOpened());
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_TRUE(screen->isEnding());
    EXPECT_TRUE(screen->isLevelFinished());
    // The score screen takes over; it is thrown away here unentered.
    ASSERT_TRUE(screen->hasNextState());
    EXPECT_NE(dynamic_cast<LevelScoreState*>(screen->getNextState()), nullptr);
    delete screen->getNextState();
    EXPECT_GT(TimerDisplay::instance()->elapsed, 2.0f);
    // The portal flash stands on the gate.
    bool flash = false;
    for (auto& entry : SceneContext::instance()->getSceneManager()->getMovableObjects("ParticleSystem"))
        flash = flash || entry.first.rfind("portalParticles2#", 0) == 0;
    EXPECT_TRUE(flash);
}

}  // namespace
