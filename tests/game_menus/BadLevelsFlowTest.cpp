// The real application: levels the game cannot play, picked on the Custom Maps page and played.
// Each says why on its page, which stays; the game runs on and plays a good level after them.
#include "game/app/Entry.h"
#include "game/level/Level.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/PlayState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

using namespace menudriver;

namespace {

std::string caption(const std::string& element) {
    return Ogre::OverlayManager::getSingleton().getOverlayElement(element)->getCaption();
}

TEST(MenuFlow, LevelsThatCannotBePlayedSayWhyOnTheirPageAndTheGameRunsOn) {
    AppSandbox sandbox("bad_levels");
    separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    const std::string folder = "../UserCreated/";
    // Listed in the order the folder gives: each is found by its path.
    std::ofstream(folder + "empty.klf", std::ios::binary) << "";
    std::ofstream(folder + "nul.klf", std::ios::binary) << std::string(4096, '\0');
    // Good when the page is filled, cut off within its header before Play.
    std::ofstream(folder + "spoilt.klf", std::ios::binary) << walkToPortalLevel();
    std::ofstream(folder + "good.klf", std::ios::binary) << walkToPortalLevel();
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    ScriptedApp app(nullptr);  // the game's own first screen
    app.frameLimit = 900;
    MainMenuState* menu = nullptr;
    struct Seen {
        std::string name, page, description, bestTime;
    };
    std::vector<Seen> seen;
    // Steps to the level of the path (Next, or Previous), then presses Play and looks at the page
    // a few frames on.
    auto playLevel = [&](const std::string& name) {
        auto index = std::make_shared<int>(-1);
        auto frames = std::make_shared<int>(0);
        return std::vector<ScriptedApp::Step>{
            [&menu, &app, index, name, folder] {
                const std::vector<MapInfo>& maps = menu->getCustomMaps();
                for (size_t i = 0; i < maps.size() && *index < 0; ++i)
                    if (maps[i].path == folder + name)
                        *index = static_cast<int>(i);
                if (*index < 0 || MenuSelection::customIndex == *index)
                    return true;
                pointAt(app, MenuSelection::customIndex < *index ? 700 : 100, 545);  // Next, Previous
                click(app);
                return false;
            },
            [&app] {
                pointAt(app, 545, 545);  // Play
                click(app);
                return true;
            },
            [&, frames, name] {
                if (++*frames < 5)
                    return false;
                if (seen.empty())
                    app.screenshot("menus-bad-level.png");
                seen.push_back(
                    {name,
                     app.getCurrentState() == menu && menu->getPage() == MainMenuState::CustomMapPage
                         ? "custom page"
                         : "left the page",
                     caption("CampaignMapDescription"), caption("CampaignBestTime")});
                return true;
            },
        };
    };
    app.steps = {
        [&] { return (menu = dynamic_cast<MainMenuState*>(app.getCurrentState())) != nullptr; },
        ScriptedApp::waitFrames(3),
        [&] {
            pointAt(app, 180, 260);  // Custom Maps
            click(app);
            return true;
        },
        [&] { return menu->getPage() == MainMenuState::CustomMapPage; },
        [&] {
            std::ofstream(folder + "spoilt.klf", std::ios::binary) << "levelName: Spoilt\r\nmedalTime: 6";
            return true;
        },
    };
    for (const char* name : {"empty.klf", "nul.klf", "spoilt.klf", "empty.klf"})
        for (ScriptedApp::Step& step : playLevel(name))
            app.steps.push_back(step);
    for (ScriptedApp::Step& step : playLevel("good.klf"))
        app.steps.push_back(step);
    app.steps.pop_back();  // a good level leaves the page
    app.steps.push_back([&] {
        auto* play = dynamic_cast<PlayState*>(app.getCurrentState());
        if (play && play->getLevelCard())
            click(app);  // the level card goes
        return play && play->getStepsRun() > 5;
    });

    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_EQ(Level::instance()->levelPath, folder + "good.klf");
    ASSERT_EQ(seen.size(), 4u);
    const std::string notFound = "\" not found in file \"" + folder;
    const std::string why[] = {"Config data \"startingAmmoEasy" + notFound + "empty.klf\".",
                               "Config data \"startingAmmoEasy" + notFound + "nul.klf\".",
                               "Config data \"startingAmmoEasy" + notFound + "spoilt.klf\".",
                               "Config data \"startingAmmoEasy" + notFound + "empty.klf\"."};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].name);
        EXPECT_EQ(seen[i].page, "custom page");
        std::string description = seen[i].description;
        std::replace(description.begin(), description.end(), '\n', ' ');
        EXPECT_EQ(description, why[i]);
        EXPECT_EQ(seen[i].bestTime, "Cannot be played");
    }
}

}  // namespace
