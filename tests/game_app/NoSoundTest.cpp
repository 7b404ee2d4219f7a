// A machine without a sound device (here OpenAL is asked for a driver that does not exist): the game
// plays silently, says so once, still finds a missing sound file, and its options page shows music
// and sound as off.
#include "game/gui/GuiSystem.h"
#include "common/FileError.h"
#include "game/level/Level.h"
#include "game/screens/OptionsState.h"
#include "game/screens/ScreenOverlays.h"
#include "game/sound/SoundManager.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(NoSoundDevice, TheGamePlaysSilentlyAndSaysSoOnce) {
    // Standard error is captured around two calls to instance(), so the single expected line also
    // shows that the second call printed nothing.
    testing::internal::CaptureStderr();
    SoundManager* sound = SoundManager::instance();
    // A second request for the manager must find the one already made and not try the device or
    // repeat the message.
    SoundManager::instance();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound->hasDevice());
    EXPECT_EQ(said,
              "No sound device could be opened (There was an error opening the ALC device): the game "
              "plays without sound.\n");

    // Loading still runs without a device, so the name table holds the game's sounds and lookups
    // such as findEntry keep working.
    sound->loadSound("menu/xylophone/fxm_1.wav", false);
    sound->loadSound("music/DomesOfDusk.ogg", true);
    EXPECT_NE(sound->findEntry("menu/xylophone/fxm_1.wav"), nullptr);
    // A missing file must still throw FileError on a silent machine, so a broken install is not
    // hidden by the lack of sound.
    try {
        sound->loadSound("menu/no-such-sound.wav", false);
        ADD_FAILURE() << "a missing sound file went unnoticed";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("menu/no-such-sound.wav could not be opened."),
                  std::string::npos)
            << error.what();
    }
    // Listener calls must return normally with no device to pass them to.
    sound->setListenerPosition(1, 2, 3);
    sound->setListenerOrientation(0, 0, -1);
    // With no device every play call gives an entry whose source is -1, the value the manager also
    // uses for a sound not played.
    EXPECT_EQ(sound->playSound("menu/xylophone/fxm_1.wav", 1.0f).source, -1);
    EXPECT_EQ(sound->playSoundAt("menu/xylophone/fxm_1.wav", 1.0f, 5, 0, 5).source, -1);
    const SoundEntry music = sound->playMusic("music/DomesOfDusk.ogg", 1.0f);
    EXPECT_EQ(music.source, -1);
    // Without a device no length is reported for the music, so 0.0 is expected.
    EXPECT_EQ(sound->getSoundLength(music), 0.0f);
    // Neither pool keeps anything, so no later call has a source to stop or delete.
    EXPECT_TRUE(sound->getSources().empty());
    EXPECT_TRUE(sound->getMusicSources().empty());
    sound->stopMusic();
}

TEST(NoSoundDevice, TheOptionsPageShowsMusicAndSoundOffAndKeepsThePlayersChoice) {
    korvtest::OgreTestHarness::instance();
    GuiSystem* gui = GuiSystem::instance();
    gui->init();
    Level* level = Level::instance();
    // The level still has music and sound on, yet the page below must show them off: its boxes do
    // not simply copy these flags.
    ASSERT_TRUE(level->getMusic());
    ASSERT_TRUE(level->getSound());
    // Kept to compare with box 0 and to put back at the end, since Level is shared with other
    // tests.
    const bool shadows = level->getShadows();
    auto* options = new OptionsState();
    options->enter(reinterpret_cast<GameState*>(0x1));
    EXPECT_EQ(options->isBoxOn(0), shadows);
    EXPECT_FALSE(options->isBoxOn(1));
    EXPECT_FALSE(options->isBoxOn(2));
    // Clicks on the music and sound boxes change nothing; shadows still switch.
    const ScreenOverlays::FrameOrigin frame = ScreenOverlays::centredFrame(800, 600);
    for (float y : {230.0f, 290.0f, 170.0f}) {
        // The move is given as an offset from where the pointer is now, so it lands on x 495 and
        // the row's y in the centred frame.
        gui->injectMouseMove(frame.left + 495 - gui->getMouseX(), frame.top + y - gui->getMouseY());
        OIS::MouseState state;
        // The event carries only a default state; the click's position is the one the pointer was
        // moved to through the GUI.
        options->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    }
    EXPECT_FALSE(options->isBoxOn(1));
    EXPECT_FALSE(options->isBoxOn(2));
    EXPECT_TRUE(level->getMusic());
    EXPECT_TRUE(level->getSound());
    EXPECT_EQ(level->getShadows(), !shadows);
    EXPECT_EQ(options->isBoxOn(0), !shadows);
    delete options;
    // The click switched shadows in the shared Level, so the old value is put back for the tests
    // that follow.
    level->setShadows(shadows);
    // Pairs with init() above.
    gui->shutdown();
}

}  // namespace
