// The real application while another copy of the game holds the profile's lock for a long time
// (writing a large profile): a finished level's record waits in memory through the score screen's
// button, the menu and Exit, and the last try at the program's end writes it once the lock is free.
#include "game/app/Entry.h"
#include "common/FileLock.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/screens/LevelScoreState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using namespace menudriver;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Another copy of the game: holds the profile's lock from its start until some time after it is
// told to let go.
class OtherCopy {
public:
    explicit OtherCopy(const std::string& profile)
        : holder([this, profile] {
              const FileLock lock(profile);
              held = lock.state() == FileLock::State::Held;
              taken = true;
              while (!letGo)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              std::this_thread::sleep_for(holdAfterLetGo);
          }) {
        while (!taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OtherCopy() {
        letGo = true;
        holder.join();
    }
    bool holds() const { return held; }
    // Keeps the lock a while longer: longer than Exit's own try waits.
    void letGoSoon() { letGo = true; }

private:
    static constexpr std::chrono::milliseconds holdAfterLetGo{3000};
    std::atomic<bool> taken{false}, held{false}, letGo{false};
    std::thread holder;
};

TEST(MenuFlow, ARecordKeptBackByABusyLockIsWrittenWhenTheGameEndsByExit) {
    AppSandbox sandbox("busy_profile_flow");
    const std::string profile = separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    std::ofstream(profile, std::ios::binary) << "other.klf 5 1 1 0\r\n";
    std::ofstream("../UserCreated/walk.klf", std::ios::binary) << walkToPortalLevel();
    std::vector<std::string> reported;
    setErrorBoxHandler([&](const std::string& text) { reported.push_back(text); });

    OtherCopy other(profile);
    ASSERT_TRUE(other.holds());
    ScriptedApp app([] {
        Level* level = Level::instance();
        level->setDifficulty(2);
        level->load("../UserCreated/walk.klf", false);
        return new PlayState();
    });
    auto current = [&] { return app.getCurrentState(); };
    std::string scoreText, onDiskAtScore, onDiskAtMenu, onDiskAtExit;
    app.steps = {
        [&] {
            auto* play = dynamic_cast<PlayState*>(current());
            return play && play->getStepsRun() > 5;
        },
        [&] {
            for (Tile* tile : Level::instance()->getTiles())
                if (tile->isGate())
                    Level::instance()->getPlayer()->getNode()->setPosition(tile->getX(), 0, tile->getZ());
            return true;
        },
        [&] { return dynamic_cast<LevelScoreState*>(current()) != nullptr; },
        [&] {
            scoreText = static_cast<LevelScoreState*>(current())->getResultText();
            onDiskAtScore = readFile(profile);
            pointAt(app, 75, 550);  // Menu
            click(app);
            return true;
        },
        [&] { return dynamic_cast<MainMenuState*>(current()) != nullptr; },
        ScriptedApp::waitFrames(2),
        [&] {
            onDiskAtMenu = readFile(profile);
            pointAt(app, 180, 455);  // Exit
            other.letGoSoon();
            click(app);
            onDiskAtExit = readFile(profile);
            return true;
        },
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    setErrorBoxHandler(nullptr);
    ASSERT_TRUE(reported.empty()) << reported.front();
    ASSERT_EQ(app.stepsDone, app.steps.size()) << "the script stopped at step " << app.stepsDone;
    EXPECT_TRUE(app.getCurrentState()->wantsQuit());

    EXPECT_NE(scoreText.find("New Record!" + std::string(LevelScoreState::BusyProfileText)),
              std::string::npos)
        << scoreText;
    // Through the button, the menu and Exit the lock stayed held: nothing could be written.
    EXPECT_EQ(onDiskAtScore, "other.klf 5 1 1 0\r\n");
    EXPECT_EQ(onDiskAtMenu, "other.klf 5 1 1 0\r\n");
    EXPECT_EQ(onDiskAtExit, "other.klf 5 1 1 0\r\n");
    // The last try waited for the other copy and wrote the record.
    const std::string kept = readFile(profile);
    EXPECT_EQ(kept.find("other.klf 5 1 1 0\r\nwalk.klf "), 0u) << kept;
    EXPECT_NE(kept.find(" 2 2 0\r\n"), std::string::npos) << kept;
    EXPECT_EQ(said.find("are lost"), std::string::npos) << said;
}

}  // namespace
