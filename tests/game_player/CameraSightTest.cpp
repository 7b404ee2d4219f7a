// The follow camera keeps the player in sight: the walls' boxes along a line (LineOfSight), the arm
// that comes in front of a wall or rises over it and eases back (CameraArm), and the camera on a
// real play screen at a one-cell lane's corner.
#include "game/camera/CameraArm.h"
#include "game/camera/FollowCamera.h"
#include "game/camera/LineOfSight.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/screens/PlayState.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Ogre::Vector3;

// A wall post's box on a cell: the whole cell, 15.5 high.
Ogre::AxisAlignedBox wallOn(int column, int row) {
    return Ogre::AxisAlignedBox(16.0f * column - 8, -4, 16.0f * row - 8, 16.0f * column + 8, 15.5f,
                                16.0f * row + 8);
}

TEST(LineOfSight, FindsTheFirstWallOnALine) {
    LineOfSight sight;
    EXPECT_EQ(sight.clearPart(Vector3(0, 4, 0), Vector3(0, 4, 100)), 1.0f) << "no walls";
    sight.addBlocker(wallOn(2, 2));    // x and z 24 to 40
    sight.addBlocker(wallOn(2, 5));    // z 72 to 88
    sight.addBlocker(wallOn(-3, -2));  // x -56 to -40, z -40 to -24
    // A low wall reaching over the edge of its cell into the next column (x 40 to 44).
    sight.addBlocker(Ogre::AxisAlignedBox(24, -4, 104, 44, 5.8f, 120));
    struct Case {
        const char* what;
        Vector3 from, to;
        float clear;
    };
    const Case cases[] = {
        {"level through the first wall", {32, 4, 0}, {32, 4, 64}, 24.0f / 64},
        {"the nearer of two walls, from the far side", {32, 4, 100}, {32, 4, 0}, 12.0f / 100},
        {"beside the walls", {10, 4, 0}, {10, 4, 100}, 1},
        {"over the walls", {32, 16, 0}, {32, 20, 100}, 1},
        {"rising out over the wall's top", {32, 4, 50}, {32, 30, 0}, 10.0f / 50},
        {"rising, clear of the top before the wall", {32, 14, 60}, {32, 40, 10}, 1},
        {"diagonally across cells", {0, 4, 0}, {64, 4, 64}, 24.0f / 64},
        {"through the overhang only", {42, 4, 90}, {42, 4, 130}, 14.0f / 40},
        {"over the low wall", {42, 6, 90}, {42, 6, 130}, 1},
        {"on the other side of 0", {-48, 4, 0}, {-48, 4, -60}, 24.0f / 60},
        {"starting inside a wall", {32, 4, 32}, {32, 20, 0}, 0},
        {"a point", {0, 4, 0}, {0, 4, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sight.clearPart(c.from, c.to), c.clear, 1e-4f) << c.what;
    EXPECT_TRUE(sight.isInside(Vector3(30, 10, 30)));
    EXPECT_FALSE(sight.isInside(Vector3(30, 16, 30)));
    EXPECT_FALSE(sight.isInside(Vector3(41, 10, 30)));
    EXPECT_TRUE(sight.isInside(Vector3(43, 5, 110))) << "the overhang";
    const float nowhere = std::nanf("");
    EXPECT_EQ(sight.clearPart(Vector3(nowhere, 4, 0), Vector3(32, 4, 64)), 1.0f);
    sight.clear();
    EXPECT_EQ(sight.clearPart(Vector3(32, 4, 0), Vector3(32, 4, 64)), 1.0f);
}

// The arm behind a player at the origin facing +z, as the camera's path puts it: 53 behind, 21
// above the body.
class Arm : public ::testing::Test {
protected:
    const Vector3 body{0, 4, 0};
    const Vector3 onPath{0, 25, -53};
    const Vector3 side = Vector3::UNIT_X;
    CameraArm::Settings settings;
    LineOfSight none;

    Vector3 placed(const CameraArm& arm) const { return arm.place(body, onPath, side); }
};

TEST_F(Arm, StaysOnThePathWithNothingInTheWay) {
    CameraArm arm(settings);
    LineOfSight beside;
    beside.addBlocker(wallOn(-1, -2));
    beside.addBlocker(wallOn(1, -2));
    for (int i = 0; i < 10; ++i)
        arm.follow(beside, body, onPath, side, 0.04f);
    EXPECT_EQ(arm.getRaise(), 0);
    EXPECT_EQ(arm.getReach(), 1);
    EXPECT_TRUE(placed(arm).positionEquals(onPath, 1e-4f));
}

TEST_F(Arm, ComesInFrontOfAFarWallAndOverANearOneAtOnce) {
    struct Case {
        const char* what;
        Ogre::AxisAlignedBox wall;
        bool raised;
    };
    // A tower 40 to 56 behind the body, beyond the comfort distance along the arm; a wall post 8 to
    // 24 behind, within it.
    const Case cases[] = {{"far tower", Ogre::AxisAlignedBox(-8, -4, -56, 8, 60, -40), false},
                          {"near wall", wallOn(0, -1), true}};
    for (const Case& c : cases) {
        LineOfSight walls;
        walls.addBlocker(c.wall);
        CameraArm arm(settings);
        arm.follow(walls, body, onPath, side, 0.04f);
        const Vector3 camera = placed(arm);
        EXPECT_TRUE(walls.isClear(body, camera)) << c.what;
        EXPECT_FALSE(walls.isInside(camera)) << c.what;
        EXPECT_EQ(arm.getRaise() > 0, c.raised) << c.what;
        if (c.raised) {
            // Just enough: a little lower, the wall would stand in the way at the comfort distance.
            CameraArm::Settings lower = settings;
            lower.highestRaise = arm.getRaise() * 0.9f;
            CameraArm under(lower);
            under.follow(walls, body, onPath, side, 0.04f);
            EXPECT_LT(under.getReach() * (onPath - body).length(), settings.comfortDistance) << c.what;
        } else {
            EXPECT_LT(arm.getReach(), 1) << c.what;
            EXPECT_GE(arm.getReach() * (onPath - body).length(), settings.comfortDistance) << c.what;
        }
    }
}

TEST_F(Arm, EasesBackAfterTheDelayAlikeInShortAndLongSteps) {
    LineOfSight walls;
    walls.addBlocker(wallOn(0, -1));
    std::vector<std::pair<float, float>> atOneSecond;
    for (float dt : {0.008f, 0.04f, 0.1f}) {
        CameraArm arm(settings);
        arm.follow(walls, body, onPath, side, dt);
        const float raised = arm.getRaise();
        ASSERT_GT(raised, 0.1f);
        // The wall goes: nothing moves until the delay has passed.
        const int steps = static_cast<int>(std::lround(1.0f / dt));
        for (int i = 1; i <= steps; ++i) {
            arm.follow(none, body, onPath, side, dt);
            if (i * dt < settings.returnDelay - 1e-4f) {
                ASSERT_EQ(arm.getRaise(), raised) << dt << " s steps, step " << i;
            }
        }
        EXPECT_LT(arm.getRaise(), raised) << dt;
        atOneSecond.push_back({arm.getRaise(), arm.getReach()});
    }
    // 1 - exp(-rate * 0.6 s) of the way back, in each length of step.
    CameraArm first(settings);
    first.follow(walls, body, onPath, side, 0.1f);
    const float expected = first.getRaise() * std::exp(-settings.returnRate * (1 - settings.returnDelay));
    for (const auto& [raise, reach] : atOneSecond) {
        EXPECT_NEAR(raise, expected, 1e-3f);
        EXPECT_EQ(reach, 1.0f);
    }
}

TEST_F(Arm, AWallThatComesAndGoesDoesNotSwingIt) {
    LineOfSight walls;
    walls.addBlocker(wallOn(0, -1));
    CameraArm arm(settings);
    arm.follow(walls, body, onPath, side, 0.04f);
    const float raised = arm.getRaise();
    // Every other step the wall is on the line (a player turning to and fro at a corner).
    for (int i = 0; i < 50; ++i) {
        arm.follow(i % 2 ? walls : none, body, onPath, side, 0.04f);
        ASSERT_EQ(arm.getRaise(), raised) << "step " << i;
        ASSERT_EQ(arm.getReach(), 1.0f) << "step " << i;
    }
}

// A one-cell lane north from the start (column 3, rows 2 to 8) that turns east at its end (row 8,
// columns 4 to 10), walled with wall posts all round but behind the start.
std::string cornerLane() {
    std::set<std::pair<int, int>> floor;
    for (int row = 2; row <= 8; ++row)
        floor.insert({3, row});
    for (int column = 4; column <= 10; ++column)
        floor.insert({column, 8});
    std::ostringstream blocks;
    for (int column = 2; column <= 11; ++column)
        for (int row = 2; row <= 9; ++row) {
            bool besideFloor = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    besideFloor = besideFloor || floor.count({column + dx, row + dz}) > 0;
            if (floor.count({column, row}))
                blocks << "0 " << column << " " << row << " " << (row == 2 ? 0 : 4) << "\r\n";
            else if (besideFloor)
                blocks << "0 " << column << " " << row << " 17\r\n";
        }
    return blocks.str();
}

class CornerCamera : public LevelFixture {
protected:
    void TearDown() override {
        screen.reset();
        LevelFixture::TearDown();
    }

    std::unique_ptr<PlayState> screen;
};

// Run up the lane, turn into the corner, run on: the player is always in sight, the camera never
// inside a wall, and at the corner it bends once and then only eases back, in frames of any length.
TEST_F(CornerCamera, BendsOnceAtTheCornerAndEasesBack) {
    const std::string path = writeLevel("corner_lane", cornerLane());
    for (float dt : {0.008f, 0.04f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
        screen.reset();
        load(path);
        screen = std::make_unique<PlayState>();
        handOverPlayer();
        screen->enter(nullptr);
        Player* player = level->getPlayer();
        FollowCamera* camera = level->getCamera();
        const CameraArm& arm = camera->getArm();

        // Once the arm has started back, it may not bend again by more than a trace.
        float lastRaise = 0, lowestRaise = 0, lastReach = 1, highestReach = 1;
        bool easingBack = false;
        int frames = 0, bentInLane = 0, bentAgain = 0, hidden = 0, inWall = 0;
        auto frame = [&] {
            advanceClock(dt);
            screen->frameStarted(korvtest::frameEvent(dt));
            ++frames;
            const Vector3 eye = camera->eyePosition();
            hidden += !camera->getLineOfSight().isClear(eye, camera->sightTarget());
            inWall += camera->getLineOfSight().isInside(eye);
            const float raise = arm.getRaise(), reach = arm.getReach();
            easingBack = easingBack || raise < lastRaise || reach > lastReach;
            if (easingBack) {
                lowestRaise = std::min(lowestRaise, raise);
                highestReach = std::max(highestReach, reach);
                bentAgain += raise > lowestRaise + 1e-3f || reach < highestReach - 1e-3f;
            } else {
                lowestRaise = raise;
                highestReach = reach;
            }
            lastRaise = raise;
            lastReach = reach;
        };

        screen->keyPressed(key(OIS::KC_W));
        while (player->getZ() < 126 && frames < 10 / dt) {
            frame();
            bentInLane += arm.getRaise() > 0 || arm.getReach() < 1;
        }
        screen->keyReleased(key(OIS::KC_W));
        for (int i = 0; i < 0.5f / dt; ++i)
            frame();
        EXPECT_EQ(bentInLane, 0) << "walls beside the lane are never in the way";
        // Into the corner by hand, a tenth of the quarter turn a frame. Three tenths in, the hand
        // wavers for a second, 13.5 degrees to and fro every frame: the lane's wall is on the arm's
        // line at one end and below it at the other.
        auto turn = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                screen->mouseMoved(mouseMove(-60));
                frame();
            }
        };
        turn(3);
        for (int i = 0; i < 2 * std::lround(0.5f / dt); ++i) {
            screen->mouseMoved(mouseMove(i % 2 ? -90 : 90));
            frame();
        }
        turn(7);
        Vector3 facing = player->getNode()->getOrientation() * Vector3::UNIT_Z;
        ASSERT_GT(facing.x, 0.99f) << "the turn faces the player east, along the lane's second leg";
        EXPECT_GT(arm.getRaise() + (1 - arm.getReach()), 0) << "the wall behind the corner is in the way";
        screen->keyPressed(key(OIS::KC_W));
        for (int i = 0; i < 1.2f / dt; ++i)
            frame();
        screen->keyReleased(key(OIS::KC_W));
        for (int i = 0; i < 2 / dt; ++i)
            frame();

        EXPECT_GT(player->getX(), 110) << "ran along the second leg";
        EXPECT_EQ(hidden, 0);
        EXPECT_EQ(inWall, 0);
        EXPECT_EQ(bentAgain, 0) << "the camera swung back and forth";
        EXPECT_LT(arm.getRaise(), 0.05f) << "back on its path, the corner left behind";
        EXPECT_GT(arm.getReach(), 0.95f);
    }
}

}  // namespace
