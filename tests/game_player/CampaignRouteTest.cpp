// Every campaign level is played from its start save point into the exit portal by a scripted
// route: the real level file through Level::load, the real play screen with its player, tiles,
// creatures and triggers, all on the game clock. The routes are data beside this test
// (tests/game_player/routes/<level>.route), one command a line:
//
//   down W | up W         press or release a key (W, A, S, D, SPACE, R)
//   tap SPACE             press and release at once
//   turn DX               a sideways mouse movement of DX (600 turns the player a quarter left)
//   throw                 a left click: one bird
//   wait SECONDS          let the game run
//
// A route is played on hard, the difficulty with the least energy: it must use every unit of it.
// Its time sets the level's medal: the medal time lies just above the route's time.
// KORV_ROUTE_TRACE=1 prints the player's position, energy and platform sides every frame, which is
// how a route is fitted to its level.
#include "game/hud/EnergyDisplay.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/screens/PlayState.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include "tests/support/CampaignList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace {

const std::string CampaignFolder = "../data/levels/Campaign/";
const float FrameTime = 0.04f;

std::vector<std::string> campaignLevels() {
    return korvtest::campaignListNames(std::string(KORV_SOURCE_DIR) + "/data/levels/Campaign/campaign.maps");
}

OIS::KeyCode keyNamed(const std::string& name) {
    static const std::map<std::string, OIS::KeyCode> keys = {{"W", OIS::KC_W},         {"A", OIS::KC_A},
                                                             {"S", OIS::KC_S},         {"D", OIS::KC_D},
                                                             {"SPACE", OIS::KC_SPACE}, {"R", OIS::KC_R}};
    auto it = keys.find(name);
    if (it == keys.end())
        throw std::runtime_error("unknown key " + name);
    return it->second;
}

class CampaignRoute : public LevelFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void TearDown() override {
        // The score screen the finished level made is the application's to enter; here it is never entered.
        if (screen && screen->hasNextState())
            delete screen->getNextState();
        screen.reset();  // deletes the player and with it every overlay
        LevelFixture::TearDown();
    }

    void start(const std::string& path) {
        level->clear();
        level->setDifficulty(3);
        level->load(path, true);
        screen = std::make_unique<PlayState>();
        screen->enter(nullptr);
        trace = std::getenv("KORV_ROUTE_TRACE") != nullptr;
    }

    void frame() {
        advanceClock(FrameTime);
        screen->frameStarted(korvtest::frameEvent(FrameTime));
        clock += FrameTime;
        Player* player = level->getPlayer();
        if (trace && player && !screen->isEnding())
            std::cout << "t=" << clock << " x=" << player->getX() << " y=" << player->getY()
                      << " z=" << player->getZ() << " energy=" << player->getEnergyDisplay()->getCount()
                      << (player->isDead() ? " dead" : "") << " platforms=" << platformSides() << "\n";
        if (player && player->isDead())
            ++deadFrames;
    }

    // For the trace: 1 for each flip platform that can be stood on, 0 for each that cannot.
    std::string platformSides() {
        std::string sides;
        for (Tile* tile : level->getTiles())
            if (tile->isFlipPlatform() || tile->isLinkedFlipPlatform())
                sides += tile->canStand() ? '1' : '0';
        return sides;
    }

    void wait(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FrameTime)); i < n && !screen->isLevelFinished(); ++i)
            frame();
    }

    // Plays one command line of a route.
    void play(const std::string& line) {
        std::istringstream in(line);
        std::string command, argument;
        in >> command >> argument;
        if (command.empty() || command[0] == '#')
            return;
        if (trace)
            std::cout << "t=" << clock << " " << line << "\n";
        if (command == "down")
            screen->keyPressed(key(keyNamed(argument)));
        else if (command == "up")
            screen->keyReleased(key(keyNamed(argument)));
        else if (command == "tap") {
            screen->keyPressed(key(keyNamed(argument)));
            screen->keyReleased(key(keyNamed(argument)));
        } else if (command == "turn")
            screen->mouseMoved(mouseMove(std::stoi(argument)));
        else if (command == "throw")
            screen->mousePressed(mouseMove(0), OIS::MB_Left);
        else if (command == "wait")
            wait(std::stof(argument));
        else
            throw std::runtime_error("unknown route command: " + line);
    }

    std::unique_ptr<PlayState> screen;
    float clock = 0;
    int deadFrames = 0;
    bool trace = false;
};

TEST_P(CampaignRoute, TheScriptedRouteFinishesTheLevelOnHardWithinItsMedalTime) {
    const std::string name = GetParam();
    const std::string stem = name.substr(0, name.rfind('.'));
    std::ifstream route(std::string(KORV_SOURCE_DIR) + "/tests/game_player/routes/" + stem + ".route");
    ASSERT_TRUE(route) << "no route for " << name;

    start(CampaignFolder + name);
    Player* player = level->getPlayer();
    std::string line;
    while (std::getline(route, line) && !screen->isLevelFinished())
        play(line);
    // The portal flight takes the camera a moment once the player has stepped in.
    wait(5);

    EXPECT_TRUE(screen->isLevelFinished()) << "ended at x=" << player->getX() << " z=" << player->getZ()
                                           << (player->isDead() ? ", dead" : "");
    EXPECT_EQ(deadFrames, 0) << "the route never falls";
    EXPECT_EQ(player->getEnergyDisplay()->getCount(), 0) << "hard leaves no spare bird";
    const float time = TimerDisplay::instance()->elapsed;
    std::cout << name << ": finished in " << time << " s, medal time " << level->getMedalTime() << " s\n";
    EXPECT_LT(time, level->getMedalTime()) << "the route earns the time medal";
    EXPECT_LE(level->getMedalTime(), time * 1.3f + 3) << "the medal is only just within reach";
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignRoute, ::testing::ValuesIn(campaignLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
