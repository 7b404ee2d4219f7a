/*
 * Runs the real application through one scripted session: the main menu, options, credits, the
 * campaign page, a campaign level, pause, resume, options from the pause panel, and back to the
 * main menu. Each step is a lambda that either acts through the MenuDriver input helpers or
 * returns whether the expected screen or page is current. The flags the steps fill are checked
 * only after runApplication returns. Screenshots are taken on each screen after a few frames'
 * wait.
 */
#include "game/app/Entry.h"
#include "game/gui/GuiSystem.h"
#include "game/level/Level.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PauseState.h"
#include "game/screens/PlayState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <gtest/gtest.h>

using namespace menudriver;

namespace {

TEST(MenuFlow, MenuOptionsCreditsCampaignPagePlayPauseResumeOptionsAndBackToTheMenu) {
    AppSandbox sandbox("menu_flow");
    separateProfiles(sandbox.binDir());
    // A window that holds the whole 800 x 600 menu frame, for the pictures.
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 1024, 768);
    std::vector<std::string> reported;
    // Errors the game shows through its error box are gathered here instead, and the first one is
    // printed if any arrive.
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app(nullptr);  // the game's own first screen
    MainMenuState* menu = nullptr;
    PlayState* play = nullptr;
    bool cardShown = false;
    PauseState* pause = nullptr;
    size_t campaignLevels = 0;
    bool resumedSamePlay = false;
    // It starts at the opposite of what is expected, as cardShown and resumedSamePlay do, so a
    // step that never runs fails its check.
    bool cursorDuringPlay = true;
    auto current = [&] { return app.getCurrentState(); };

    app.steps = {
        [&] { return (menu = dynamic_cast<MainMenuState*>(current())) != nullptr; },
        ScriptedApp::waitFrames(5),
        [&] {
            app.screenshot("menus-main.png");
            EXPECT_TRUE(GuiSystem::instance()->isRunning());
            // Points are given in the 800 x 600 menu frame, which is centred in the 1024 x 768
            // window.
            pointAt(app, 180, 325);  // options
            click(app);
            return true;
        },
        [&] { return dynamic_cast<OptionsState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            app.screenshot("menus-options.png");
            press(app, OIS::KC_ESCAPE);
            return true;
        },
        [&] { return current() == menu; },
        [&] {
            pointAt(app, 180, 390);  // credits
            click(app);
            return true;
        },
        [&] { return menu->getPage() == MainMenuState::CreditsPage; },
        ScriptedApp::waitFrames(3),
        [&] {
            app.screenshot("menus-credits.png");
            click(app);  // any click leaves the credits
            return true;
        },
        [&] { return menu->getPage() == MainMenuState::MainPage; },
        [&] {
            pointAt(app, 180, 195);  // inside the campaign button
            click(app);
            return true;
        },
        [&] { return menu->getPage() == MainMenuState::CampaignPage; },
        ScriptedApp::waitFrames(5),
        [&] {
            app.screenshot("menus-campaign.png");
            // Read while the campaign page is open; the fixture campaign gives 3.
            campaignLevels = menu->getCampaignMaps().size();
            pointAt(app, 545, 545);  // Play
            click(app);
            return true;
        },
        [&] { return (play = dynamic_cast<PlayState*>(current())) != nullptr; },
        [&] {
            // Recorded before the click that dismisses the card.
            cardShown = play->getLevelCard() != nullptr;
            click(app);  // the level card goes
            return true;
        },
        [&] { return play->getStepsRun() > 5; },
        [&] {
            // Read only once the play state has run more than five steps; the GUI is expected to
            // be off during play.
            cursorDuringPlay = GuiSystem::instance()->isRunning();
            press(app, OIS::KC_ESCAPE);
            return true;
        },
        [&] { return dynamic_cast<PauseState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(5),
        [&] {
            // This only moves the cursor, with no click, before the picture is taken. The pause
            // panel's rows lie 25 apart: Resume 88, Restart 113, Options 138, Main menu 163.
            pointAt(app, 90, 113, PauseState::PanelWidth, PauseState::PanelHeight);  // over Restart
            return true;
        },
        ScriptedApp::waitFrames(3),
        [&] {
            app.screenshot("menus-pause.png");
            pointAt(app, 90, 88, PauseState::PanelWidth, PauseState::PanelHeight);  // Resume
            click(app);
            return true;
        },
        [&] { return dynamic_cast<PlayState*>(current()) != nullptr; },
        [&] {
            // The same PlayState object must still be current and playing, so resuming did not
            // start the level anew.
            resumedSamePlay = current() == play && play->isPlaying();
            press(app, OIS::KC_ESCAPE);
            return true;
        },
        [&] { return dynamic_cast<PauseState*>(current()) != nullptr; },
        [&] {
            // Kept to check that leaving the options returns to this very pause screen; the step
            // before has already checked its type.
            pause = static_cast<PauseState*>(current());
            pointAt(app, 90, 138, PauseState::PanelWidth, PauseState::PanelHeight);  // Options
            click(app);
            return true;
        },
        [&] { return dynamic_cast<OptionsState*>(current()) != nullptr; },
        [&] {
            press(app, OIS::KC_ESCAPE);
            return true;
        },
        [&] { return current() == pause; },
        [&] {
            pointAt(app, 90, 163, PauseState::PanelWidth, PauseState::PanelHeight);  // Main menu
            click(app);
            return true;
        },
        [&] { return dynamic_cast<MainMenuState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(3),
    };
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    // front() is read only when the assertion fails, so an empty list is never indexed.
    ASSERT_TRUE(reported.empty()) << reported.front();
    // A script that stalled leaves stepsDone short of the step count.
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(campaignLevels, 3u);
    EXPECT_TRUE(cardShown);
    EXPECT_FALSE(cursorDuringPlay);
    EXPECT_TRUE(resumedSamePlay);
    // The Campaign link made by separateProfiles leads to the fixture's level1; its path is still
    // set after the level is unloaded for the menu.
    EXPECT_EQ(Level::instance()->levelPath, "../data/levels/Campaign/level1.klf");
    EXPECT_TRUE(Level::instance()->getTiles().empty());  // the level was unloaded for the menu
    EXPECT_TRUE(GuiSystem::instance()->isRunning());
}

}  // namespace
