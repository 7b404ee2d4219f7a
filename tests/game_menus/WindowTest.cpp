// The real application in a window that changes size: the camera keeps the picture's proportions,
// the screens' frames stay centred, the menu cursor's bounds follow the window, and the HUD's
// longest message (the shut portal's hint) fits the window from 800 x 600 up.
#include "game/app/Entry.h"
#include "game/gui/GuiSystem.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/scene/SceneContext.h"
#include "game/screens/PauseState.h"
#include "game/screens/PlayState.h"
#include "game/screens/ScreenOverlays.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace menudriver;

namespace {

Ogre::Viewport* viewport() {
    return SceneContext::instance()->getViewport();
}

// Where the pause panel's top-left corner is.
std::pair<float, float> pausePanel() {
    Ogre::OverlayElement* panel = Ogre::OverlayManager::getSingleton().getOverlayElement("Pause");
    return {panel->getLeft(), panel->getTop()};
}

// Whether the HUD message lies in the window with the margin it keeps on its left.
::testing::AssertionResult messageFits() {
    MessageDisplay* message = MessageDisplay::instance();
    Ogre::TextAreaOverlayElement* area = message->getTextArea();
    const ScreenOverlays::TextBox box = ScreenOverlays::captionBox(area);
    const float left = 2.0f * message->getPositionX();
    const float top = 2.0f * message->getPositionY();
    if (area->getCaption().empty())
        return ::testing::AssertionFailure() << "no message shown";
    if (left + box.right <= viewport()->getActualWidth() - left &&
        top + box.bottom <= viewport()->getActualHeight())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << area->getCaption() << "\" reaches (" << left + box.right << ", " << top + box.bottom
           << ") in " << viewport()->getActualWidth() << " x " << viewport()->getActualHeight();
}

TEST(Window, AResizedWindowKeepsTheProportionsAndTheScreensAndMessagesFitIt) {
    AppSandbox sandbox("window");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    // A portal two cells ahead of the start, shut while a corn lies aside.
    const std::string level = sandbox.binDir() + "/hint.klf";
    std::ofstream(level, std::ios::binary)
        << "levelName: Hint\r\nmedalTime: 60\r\nmusic: level_meadow.ogg\r\nenvironment: EarthDay\r\nrain: "
           "0\r\n"
           "startingAmmoEasy: 3\r\nstartingAmmoMedium: 3\r\nstartingAmmoHard: 1\r\nblocks:\r\n"
           "0 0 0 0\r\n0 0 1 4\r\n0 0 2 1\r\n0 2 0 4\r\n2 25 5 1\r\n";
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app([&] {
        Level::instance()->setDifficulty(1);
        Level::instance()->load(level, false);
        return new PlayState();
    });
    auto current = [&] { return app.getCurrentState(); };
    PlayState* play = nullptr;
    // The window is resized from outside, as a window manager does.
    auto resizeTo = [&](unsigned int width, unsigned int height) {
        return [&app, width, height] {
            unsigned long id = 0;
            app.getWindow()->getCustomAttribute("WINDOW", &id);
            resizeWindow(id, width, height);
            return true;
        };
    };
    auto sizeIs = [](int width, int height) {
        return [width, height] {
            return viewport()->getActualWidth() == width && viewport()->getActualHeight() == height;
        };
    };
    auto aspect = [] { return SceneContext::instance()->getCamera()->getAspectRatio(); };
    std::pair<float, float> pauseAt1024, pauseAt800;
    float cursorX = 0, cursorY = 0;

    app.steps = {
        [&] { return (play = dynamic_cast<PlayState*>(current())) != nullptr && play->getStepsRun() > 5; },
        // The player walks up to the shut portal, which says why it is shut.
        [&] {
            Level::instance()->getPlayer()->getNode()->setPosition(0, 0, 26);
            return true;
        },
        [&] { return !MessageDisplay::instance()->getText().empty(); },
        ScriptedApp::waitFrames(2),
        [&] {
            EXPECT_FLOAT_EQ(aspect(), 800.0f / 600.0f);
            EXPECT_TRUE(messageFits());
            app.screenshot("window-portal-hint-800.png");
            return true;
        },
        resizeTo(1024, 768),
        sizeIs(1024, 768),
        ScriptedApp::waitFrames(3),
        [&] {
            EXPECT_FLOAT_EQ(aspect(), 1024.0f / 768.0f);
            EXPECT_TRUE(messageFits());
            app.screenshot("window-play-1024.png");
            press(app, OIS::KC_ESCAPE);
            return true;
        },
        [&] { return dynamic_cast<PauseState*>(current()) != nullptr; },
        [&] {
            pauseAt1024 = pausePanel();
            return true;
        },
        resizeTo(800, 600),
        sizeIs(800, 600),
        ScriptedApp::waitFrames(3),
        [&] {
            pauseAt800 = pausePanel();
            EXPECT_FLOAT_EQ(aspect(), 800.0f / 600.0f);
            // The cursor is held in the smaller window.
            GuiSystem::instance()->injectMouseMove(5000, 5000);
            cursorX = GuiSystem::instance()->getMouseX();
            cursorY = GuiSystem::instance()->getMouseY();
            app.screenshot("window-pause-800.png");
            // And the buttons answer where they are now drawn: Resume.
            pointAt(app, 90, 88, PauseState::PanelWidth, PauseState::PanelHeight);
            click(app);
            return true;
        },
        [&] { return current() == play && play->isPlaying(); },
    };
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(pauseAt1024, std::make_pair((1024.0f - 186) / 2, (768.0f - 210) / 2));
    EXPECT_EQ(pauseAt800, std::make_pair((800.0f - 186) / 2, (600.0f - 210) / 2));
    EXPECT_EQ(cursorX, 800.0f);
    EXPECT_EQ(cursorY, 600.0f);
}

}  // namespace
