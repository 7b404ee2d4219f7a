#include "game/app/Entry.h"
#include "game/gui/GuiSystem.h"
#include "game/level/Level.h"
#include "game/screens/MainMenuState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_app/FixedStepApp.h"

#include <Ogre.h>
#include <OgreConfigDialog.h>
#include <gtest/gtest.h>

#include <set>

namespace {

struct AcceptDialog : Ogre::ConfigDialog {
    bool display() override { return Ogre::Root::getSingleton().getRenderSystem() != nullptr; }
};

// The real application with its own first screen; it ends itself after a number of frames.
class CountingApp : public FixedStepApp {
public:
    int frames = 0;
    GameState* first = nullptr;
    // The time each frame took, as the frame events told it.
    std::set<float> frameTimes;

protected:
    GameState* createFirstState() override { return first = GameApplication::createFirstState(); }
    bool frameStarted(const Ogre::FrameEvent& evt) override {
        frameTimes.insert(evt.timeSinceLastFrame);
        if (++frames == 40)
            getCurrentState()->requestQuit();
        return GameApplication::frameStarted(evt);
    }
};

TEST(FirstScreen, ThePlayCommandOpensOnTheMainMenu) {
    AppSandbox sandbox("first_screen");
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });
    CountingApp app;
    AcceptDialog dialog;
    app.setConfigDialog(&dialog);
    EXPECT_EQ(runApplication(app), 0);
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    auto* menu = dynamic_cast<MainMenuState*>(app.first);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(app.getCurrentState(), menu);
    EXPECT_EQ(menu->getPage(), MainMenuState::MainPage);
    EXPECT_TRUE(GuiSystem::instance()->isRunning());
    EXPECT_EQ(Level::instance()->getPlayer(), nullptr);  // no level before one is chosen
    // Drawn in the tests' fixed steps, not in the time each frame really took.
    EXPECT_EQ(app.frameTimes, std::set<float>{app.frameStep});
}

}  // namespace
