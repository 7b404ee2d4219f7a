#include "game/camera/ShakeEffectList.h"
#include "game/core/ConfigReader.h"
#include "game/hud/EnergyDisplay.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/AnimationBlender.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/GroundLines.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A field of ground cells (kind 4) over columns 0..cols-1 and rows 0..rows-1, the start save
// point on (0, 0), plus extra lines.
std::string field(int cols, int rows, const std::string& extra = "") {
    std::string s = "0 0 0 0\r\n";
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (c || r)
                s += "0 " + std::to_string(c) + " " + std::to_string(r) + " 4\r\n";
    return s + extra;
}

class PlayerRules : public LevelFixture {
protected:
    void place(float x, float z, float yawDegrees = 0) {
        player->getNode()->setPosition(x, 0, z);
        player->getNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(yawDegrees), Ogre::Vector3::UNIT_Y));
    }
    void press(OIS::KeyCode code) { player->keyPressed(key(code)); }
    void release(OIS::KeyCode code) { player->keyReleased(key(code)); }
    void click(OIS::MouseButtonID button = OIS::MB_Left) { player->mousePressed(mouseMove(0), button); }
    Ogre::Vector3 position() { return player->getNode()->getPosition(); }

    ConfigReader config{"../data/config/playerconfig.txt"};
};

TEST_F(PlayerRules, ConfigurationGivesAJumpSpeedAndARunFastEnoughForDust) {
    load(writeLevel("field", field(3, 3)));
    EXPECT_FLOAT_EQ(player->getJumpSpeed(), config.getFloat("Height_of_jump") /
                                                (config.getFloat("Length_of_jump_in_seconds") * 0.5f));
    EXPECT_GT(player->getSpeedRun(), 60.0f);
    EXPECT_GT(player->getMaxSpeedRun(), player->getSpeedRun());
    EXPECT_EQ(player->getEntity()->getMesh()->getName(), "player.mesh");
    EXPECT_EQ(player->getCurrentSavePoint(), level->getTiles()[0]);
    EXPECT_TRUE(level->getTiles()[0]->isActive());
}

TEST_F(PlayerRules, TheJumpArcIsATriangleAndTheLandingSetsTheHeightToZero) {
    load(writeLevel("field", field(3, 3)));
    const float v = player->getJumpSpeed(), T = config.getFloat("Length_of_jump_in_seconds");
    struct Sample {
        float dt;
        float y;
        bool jumping;
    };
    // Steps of T/8, then one step that holds the apex inside it, then the landing.
    const Sample samples[] = {{T / 8, v * T / 8, true},     {T / 8, v * T / 4, true},
                              {T / 8, v * 3 * T / 8, true}, {T / 8, v * T / 2, true},
                              {T / 4, v * T / 4, true},     {T / 8, v * T / 8, true},
                              {T / 8, 0.0f, true},          {T / 8, 0.0f, false}};
    press(OIS::KC_SPACE);
    EXPECT_TRUE(player->isJumping());
    for (const Sample& s : samples) {
        step(s.dt);
        EXPECT_NEAR(position().y, s.y, 0.02f);
        EXPECT_EQ(player->isJumping(), s.jumping);
    }
    EXPECT_EQ(position().y, 0.0f);
    EXPECT_FALSE(player->isDead());
}

TEST_F(PlayerRules, AStepHoldingTheApexRisesThenFalls) {
    load(writeLevel("field", field(3, 3)));
    const float v = player->getJumpSpeed(), T = config.getFloat("Length_of_jump_in_seconds");
    press(OIS::KC_SPACE);
    step(T * 3 / 8);
    step(T * 3 / 8);  // up for T/8, down for T/4
    EXPECT_NEAR(position().y, v * (T / 2 - T / 4), 0.02f);
    press(OIS::KC_SPACE);  // no second jump in the air
    EXPECT_NEAR(position().y, v * T / 4, 0.02f);
}

TEST_F(PlayerRules, AJumpPlatformThrowsThePlayerTwiceAsHighForTwiceAsLong) {
    load(writeLevel("launch", field(3, 3, "0 4 0 13\r\n") + "0 3 0 4\r\n"));
    const float v = player->getJumpSpeed(), T = config.getFloat("Length_of_jump_in_seconds");
    place(64, 0);
    step(0.0001f);  // stepping on the platform launches
    EXPECT_TRUE(player->isJumping());
    EXPECT_FALSE(player->isNormalJump());
    for (int i = 0; i < 8; ++i)
        step(T / 8);
    EXPECT_NEAR(position().y, v * T, 0.05f);
    for (int i = 0; i < 7; ++i)
        step(T / 8);
    EXPECT_TRUE(player->isJumping());
    EXPECT_NEAR(position().y, v * T / 8, 0.05f);
    // Land beside the platform (on it, the landing would launch the player again).
    player->getNode()->setPosition(48, position().y, 0);
    step(T / 8);
    step(T / 8);
    EXPECT_FALSE(player->isJumping());
    EXPECT_TRUE(player->isNormalJump());
    EXPECT_EQ(position().y, 0.0f);
}

// R in the air of a platform jump ends that jump whole: the next Space is an ordinary jump, and the
// platform launches the player again.
TEST_F(PlayerRules, RestoringMidAirEndsAPlatformJumpWhole) {
    load(writeLevel("launch", field(3, 3, "0 4 0 13\r\n") + "0 3 0 4\r\n"));
    const float v = player->getJumpSpeed(), T = config.getFloat("Length_of_jump_in_seconds");
    place(64, 0);
    step(0.0001f);
    ASSERT_FALSE(player->isNormalJump());
    step(T / 4);
    press(OIS::KC_R);
    EXPECT_FALSE(player->isJumping());
    EXPECT_TRUE(player->isNormalJump());

    press(OIS::KC_SPACE);
    for (int i = 0; i < 6; ++i)
        step(T / 8);
    EXPECT_NEAR(position().y, v * T / 4, 0.05f);  // on the way down of an ordinary jump
    for (int i = 0; i < 3; ++i)
        step(T / 8);
    EXPECT_FALSE(player->isJumping());

    place(64, 0);
    step(0.0001f);
    EXPECT_TRUE(player->isJumping());
    EXPECT_FALSE(player->isNormalJump());
}

TEST_F(PlayerRules, RunningAcceleratesOnTheGroundUntilTheTopSpeedAndRaisesDust) {
    load(writeLevel("track", field(1, 16)));
    const float accel = config.getFloat("AccelerationRun"), top = player->getMaxSpeedRun();
    press(OIS::KC_W);
    step(0.05f);
    EXPECT_FLOAT_EQ(player->getVelocity().z, player->getSpeedRun() + accel * 0.05f);
    EXPECT_TRUE(player->getRunDustEmitter()->getEnabled());  // the run starts above the dust speed
    // No acceleration in the air.
    press(OIS::KC_SPACE);
    const float inAir = player->getVelocity().z;
    step(0.2f);
    EXPECT_FLOAT_EQ(player->getVelocity().z, inAir);
    run(1.0f);
    // It grows until the first step at or above the top speed and is not cut back.
    run(1.0f);
    EXPECT_GE(player->getVelocity().z, top);
    EXPECT_LT(player->getVelocity().z, top + accel * 0.05f + 1e-3f);
    release(OIS::KC_W);
    step(0.05f);
    EXPECT_EQ(player->getVelocity().z, 0.0f);
    EXPECT_FALSE(player->getRunDustEmitter()->getEnabled());
}

// A push fades by the time it has run, not by the steps: a twentieth each 1/60 s, in one step or two.
TEST_F(PlayerRules, KnockbackFadesByTheTimeWhateverTheStep) {
    load(writeLevel("field", field(5, 5)));
    for (int steps : {1, 2, 4}) {
        const float dt = 1.0f / 60 / steps;
        place(32, 32);
        player->knockback = Ogre::Vector3(10, 0, 0);
        step(dt);
        EXPECT_NEAR(position().x, 32 + 10 * dt, 1e-4f) << steps;
        for (int i = 1; i < steps; ++i)
            step(dt);
        EXPECT_NEAR(player->knockback.x, 9.5f, 1e-4f) << steps;
        for (int i = 0; i < steps; ++i)
            step(dt);
        EXPECT_NEAR(player->knockback.x, 9.025f, 1e-4f) << steps;
    }
}

TEST_F(PlayerRules, FacingFollowsTheYawInQuarters) {
    load(writeLevel("field", field(3, 3)));
    // Each boundary belongs to the quarter that starts there (45 to +x, -45 to +z, 135 to -z).
    const std::pair<float, int> cases[] = {{0, 2},       {44.99f, 2},  {45.01f, 0},   {90, 0},
                                           {134.99f, 0}, {135.01f, 3}, {180, 3},      {-44.99f, 2},
                                           {-45.01f, 1}, {-90, 1},     {-134.99f, 1}, {-135.01f, 3}};
    for (auto [yaw, facing] : cases) {
        place(16, 16, yaw);
        step(0.01f);
        EXPECT_EQ(player->getFacing(), facing) << yaw;
    }
    // The mouse turns the player: to the right is toward +x from +z.
    place(16, 16);
    player->mouseMoved(mouseMove(static_cast<int>(-90 / config.getFloat("Rotatespeed"))));
    step(0.01f);
    EXPECT_EQ(player->getFacing(), 0);
}

TEST_F(PlayerRules, WallsStopThePlayerOnTheAxisItCameFromAndItSlidesAlongThem) {
    // A row of pillars (kind 21) along x = 32 across the field.
    std::string pillars;
    for (int r = 0; r < 5; ++r)
        pillars += "0 2 " + std::to_string(r) + " 21\r\n";
    load(writeLevel("walls", field(2, 5, pillars)));
    const float half = player->getCollisionBoxSize() / 2;
    // Facing +x, running into the wall: stopped with the box against x = 24.
    place(8, 32, 90);
    press(OIS::KC_W);
    run(1.0f);
    EXPECT_NEAR(position().x + half, 24.0f, 0.01f);
    EXPECT_LE(position().x + half, 24.0f);
    const float speed = player->getVelocity().z;
    run(0.5f);
    EXPECT_FLOAT_EQ(player->getVelocity().z, speed);  // no speed builds up against the wall
    release(OIS::KC_W);
    // Diagonally into the wall: x is held against it, z goes on; the slide keeps to the wall
    // whatever the step, short or long.
    for (float dt : {0.1f, 0.04f, 0.008f}) {
        place(8, 16, 45);
        press(OIS::KC_W);
        run(0.5f, dt);
        EXPECT_NEAR(position().x + half, 24.0f, 0.01f) << dt;
        EXPECT_LE(position().x + half, 24.0f) << dt;
        EXPECT_GT(position().z, 30.0f) << dt;
        EXPECT_FALSE(player->isDead()) << dt;
        release(OIS::KC_W);
    }
}

// A run (or a jump) that meets a one-cell doorway's corner by up to a third of the player's width
// slides off the corner into the doorway; one that meets more of the wall stops against it, and so
// do one at the wall's end where a gap lies beside it and one that steers away from the doorway.
// The same in steps of any length.
TEST_F(PlayerRules, ARunOffCentreIntoADoorwaySlidesOffItsCornerThroughIt) {
    // A wall across the field at row 3 (z 40 to 56) with a doorway at column 2 (x 24 to 40), and a
    // gap at its end, column 5.
    std::string level = field(6, 3) + korvtest::groundLines(0, 4, 4, 6) + korvtest::groundLines(2, 2, 3, 3);
    for (int c : {0, 1, 3, 4})
        level += "0 " + std::to_string(c) + " 3 17\r\n";
    load(writeLevel("doorway", level));
    const float half = player->getCollisionBoxSize() / 2, slack = player->getCollisionBoxSize() / 3;
    struct Case {
        const char* what;
        float x;
        bool jump;
        bool through;
    };
    const Case cases[] = {
        {"down the middle", 32, false, true},
        {"onto the right-hand corner, within a third", 40 - half + 0.9f * slack, false, true},
        {"onto the left-hand corner, within a third", 24 + half - 0.9f * slack, false, true},
        {"in the air onto the right-hand corner", 40 - half + 0.9f * slack, true, true},
        {"onto the right-hand corner, past a third", 40 - half + 1.2f * slack, false, false},
        {"onto the left-hand corner, past a third", 24 + half - 1.2f * slack, false, false},
        {"onto the wall's end, within a third, a gap beside it", 72 + half - 0.9f * slack, false, false},
    };
    for (float dt : {0.1f, 0.04f, 0.008f})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", steps of " << dt << " s");
            place(c.x, 8);
            press(OIS::KC_W);
            if (c.jump)
                press(OIS::KC_SPACE);
            run(1.0f, dt);
            release(OIS::KC_W);
            release(OIS::KC_SPACE);
            ASSERT_FALSE(player->isDead());
            if (c.through) {
                EXPECT_GT(position().z - half, 56) << "through the doorway";
                EXPECT_GE(position().x - half, 24);
                EXPECT_LE(position().x + half, 40);
            } else {
                EXPECT_NEAR(position().z + half, 40, 0.01f) << "against the wall";
                EXPECT_FLOAT_EQ(position().x, c.x);
            }
            run(0.9f, dt);  // the landing, and the run's end
        }
    // Steering away from the doorway (D, towards -x), the run meets the corner and stays against the
    // wall, sliding along it the way it steers.
    for (float dt : {0.1f, 0.04f, 0.008f}) {
        const float x = 24 + half - 0.9f * slack;
        place(x, 8);
        press(OIS::KC_W);
        press(OIS::KC_D);
        run(0.6f, dt);
        release(OIS::KC_W);
        release(OIS::KC_D);
        EXPECT_NEAR(position().z + half, 40, 0.01f) << dt;
        EXPECT_LT(position().x, x) << dt;
    }
}

// A jump that lands short of the ground beyond a gap, or off its corner, by up to a third of the
// player's width is put onto it; one that misses by more falls.
TEST_F(PlayerRules, AJumpThatJustMissesALedgeOrItsCornerLandsOnIt) {
    // Where a running jump from the start lands, on flat ground.
    load(writeLevel("flat", field(5, 9)));
    const auto landing = [this](float x, float z) {
        place(x, z);
        press(OIS::KC_W);
        press(OIS::KC_SPACE);
        release(OIS::KC_SPACE);
        Ogre::Vector3 before = position();
        while (player->isJumping()) {
            before = position();
            step(0.008f);
        }
        release(OIS::KC_W);
        return before;
    };
    const float length = landing(32, 0).z;
    ASSERT_GT(length, 32) << "a jump clears two cells";

    // Ground to z = 40 (rows 0 to 2), a gap of three rows, and beyond it ground from z = 88 on
    // columns 0 to 2 only (x to 40).
    load(writeLevel("ledge", field(5, 3) + korvtest::groundLines(0, 2, 6, 8)));
    const float half = player->getCollisionBoxSize() / 2, slack = player->getCollisionBoxSize() / 3;
    struct Case {
        const char* what;
        float shortOf;   // how far the box's front lands short of z = 88
        float besideBy;  // how far its left side lands beyond x = 40
        bool lands;
    };
    const Case cases[] = {
        {"short of the ledge, within a third", 0.9f * slack, -10, true},
        {"off its corner on both sides, within a third", 0.9f * slack, 0.9f * slack, true},
        {"beside its end, within a third", -2, 0.9f * slack, true},
        {"short of the ledge, past a third", 1.2f * slack, -10, false},
        {"beside its end, past a third", -2, 1.2f * slack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(OIS::KC_R);
        const Ogre::Vector3 at = landing(40 + half + c.besideBy, 88 - c.shortOf - half - length);
        ASSERT_NEAR(at.z + half, 88 - c.shortOf, 0.01f);
        step(0.008f);
        EXPECT_EQ(!player->isDead(), c.lands);
        if (c.lands) {
            EXPECT_GT(position().z + half, 88);
            EXPECT_LT(position().x - half, 40);
        }
    }
}

TEST_F(PlayerRules, WalkingOffAnEdgeKillsAndTheFallEndsInARespawn) {
    load(writeLevel("edge", field(2, 2)));
    ASSERT_NE(player->getEnergyDisplay(), nullptr);
    place(8, 8, 90);
    press(OIS::KC_W);
    const float half = player->getCollisionBoxSize() / 2;
    while (!player->isDead()) {
        // Alive exactly while some part of the box is over the ground (which ends at x = 24).
        EXPECT_LT(position().x - half, 24.0f);
        step(0.01f);
    }
    EXPECT_GE(position().x - half, 24.0f);
    run(1.0f);
    EXPECT_LT(position().y, -20.0f);
    click();  // over 500 ms after death: respawn
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(position(), Ogre::Vector3(0, 0, 0));
}

TEST_F(PlayerRules, RespawnTimesAfterDeath) {
    struct Case {
        float waited;  // seconds after death
        bool click;
        bool alive;
    };
    const Case cases[] = {
        {0.4f, true, false}, {0.6f, true, true}, {2.9f, false, false}, {3.05f, false, true}};
    load(writeLevel("edge", field(2, 2)));
    for (const Case& c : cases) {
        player->keyPressed(key(OIS::KC_R));
        place(8, 8, 90);
        press(OIS::KC_W);
        while (!player->isDead())
            step(0.01f);
        if (c.click) {
            advanceClock(c.waited);
            click();
        } else {
            run(c.waited, 0.05f);
        }
        EXPECT_EQ(!player->isDead(), c.alive) << c.waited;
        release(OIS::KC_W);
    }
    // R respawns at once, dead or alive.
    place(8, 8, 90);
    press(OIS::KC_W);
    while (!player->isDead())
        step(0.01f);
    player->keyPressed(key(OIS::KC_R));
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(position(), Ogre::Vector3(0, 0, 0));
}

TEST_F(PlayerRules, ThrowingWaitsForTheReloadAndCostsEnergy) {
    load(writeLevel("field", field(3, 3), 2));
    const float reload = player->getReloadTime();
    click();  // the reload timer started with the player
    EXPECT_EQ(player->getBirdsThrown(), 0);
    advanceClock(reload + 0.01f);
    click(OIS::MB_Right);
    EXPECT_EQ(player->getBirdsThrown(), 0);
    click();
    EXPECT_EQ(player->getBirdsThrown(), 1);
    EXPECT_EQ(player->getEnergyDisplay()->getCount(), 1);
    EXPECT_EQ(player->getThrownBirds().size(), 1u);
    EXPECT_NE(player->getBlender()->getOneShot(), nullptr);
    advanceClock(reload);  // exactly the reload time: still too early
    click();
    EXPECT_EQ(player->getBirdsThrown(), 1);
    advanceClock(0.01f);
    click();
    EXPECT_EQ(player->getBirdsThrown(), 2);
    EXPECT_TRUE(player->getEnergyDisplay()->isEmpty());
    advanceClock(reload + 0.01f);
    click();  // no energy left
    EXPECT_EQ(player->getBirdsThrown(), 2);
    // Birds leave the list once their burst has played out.
    run(6.0f, 0.1f);
    EXPECT_TRUE(player->getThrownBirds().empty());
}

// However near a lane's edge the player stands, the bird flies down the middle of the lane under
// the player's centre and turns over the platform at its end, not one in the next lane.
TEST_F(PlayerRules, TheBirdFliesDownTheMiddleOfTheLaneThePlayerStandsMostlyIn) {
    // Turned-over platforms (kind 3) at the far end of columns 2 and 3.
    load(writeLevel("lanes", field(6, 6, "0 2 6 3\r\n0 3 6 3\r\n"), 9));
    Tile* ends[2] = {nullptr, nullptr};
    for (Tile* tile : level->getTiles())
        if (tile->isFlipPlatform())
            ends[tile->getX() > 40 ? 1 : 0] = tile;
    ASSERT_TRUE(ends[0] && ends[1]);
    struct Case {
        float x;
        int lane;  // 0: column 2 (x = 32), 1: column 3 (x = 48)
    };
    const Case cases[] = {{32, 0}, {39.9f, 0}, {25, 0}, {40.1f, 1}, {45, 1}};
    for (const Case& c : cases) {
        for (Tile* end : ends)
            end->restoreState();  // both turned over again
        place(c.x, 16);
        step(0.01f);
        advanceClock(player->getReloadTime() + 0.01f);
        click();
        ASSERT_EQ(player->getThrownBirds().size(), 1u) << c.x;
        EXPECT_FLOAT_EQ(player->getThrownBirds()[0]->getNode()->getPosition().x, c.lane ? 48 : 32) << c.x;
        for (int i = 0; i < 50; ++i) {  // the play screen turns the tiles; here the test does
            step(0.05f);
            for (Tile* end : ends)
                end->update(korvtest::frameEvent(0.05f));
        }
        EXPECT_EQ(ends[c.lane]->getState(), 0) << c.x << ": the platform in the lane is turned up";
        EXPECT_EQ(ends[1 - c.lane]->getState(), 1) << c.x << ": the one beside it is left";
        run(6.0f, 0.1f);  // the bird's burst plays out
    }
}

TEST_F(PlayerRules, CornIsCollectedWithinReachOnTheGroundButNotInTheAir) {
    // Corn at x = 40 on row 0 (cell 2 and 3 edge region), energy at x = 72.
    load(writeLevel("corn", field(6, 1, "2 30 5 1\r\n2 50 5 0\r\n"), 1));
    Pickup* corn = level->getPickups()[0];
    Pickup* energy = level->getPickups()[1];
    place(32.1f, 0);  // 7.9 units away: in reach
    step(0.01f);
    EXPECT_TRUE(corn->isCollected());
    EXPECT_FALSE(corn->getEntity()->isVisible());
    EXPECT_EQ(player->getKeyItemsLeft(), 0);
    EXPECT_EQ(MessageDisplay::instance()->getText(), "1/1 corn picked up");
    // Jumping over energy does not take it; standing 8 units away does not either.
    place(64, 0);
    step(0.01f);
    EXPECT_FALSE(energy->isCollected());
    place(72, 0);
    press(OIS::KC_SPACE);
    step(0.1f);
    EXPECT_FALSE(energy->isCollected());
    run(1.0f);
    EXPECT_TRUE(energy->isCollected());
    EXPECT_EQ(player->getEnergyDisplay()->getCount(), 2);
}

TEST_F(PlayerRules, APortalWithCornLeftExplainsItselfAndOpensOnceItIsTaken) {
    load(writeLevel("portal", field(3, 1, "0 3 0 1\r\n2 15 5 1\r\n"), 1));
    place(44, 0, 90);
    step(0.01f);
    EXPECT_EQ(MessageDisplay::instance()->getText(),
              "You have to pick up all keyitems before this portal will open. \nYou have 1 keyitems left.");
    EXPECT_FALSE(player->consumePortalReached());
    EXPECT_FALSE(player->isPortalOpened());
    place(16, 0, 90);
    step(0.01f);
    EXPECT_EQ(player->getKeyItemsLeft(), 0);
    step(0.01f);
    EXPECT_TRUE(player->isPortalOpened());
    place(44, 0, 90);
    step(0.01f);
    EXPECT_TRUE(player->consumePortalReached());
    EXPECT_FALSE(player->consumePortalReached());  // consumed once
}

TEST_F(PlayerRules, ADeathRestoresTheLastSave) {
    // Start (0, 0), a save point (kind 5) on (2, 0), corn on (3, 0), ground to (4, 0).
    load(writeLevel("save", "0 0 0 0\r\n0 1 0 4\r\n0 2 0 5\r\n0 3 0 4\r\n0 4 0 4\r\n2 35 5 1\r\n2 45 5 1\r\n",
                    3));
    Tile* savePoint = level->getTiles()[2];
    Pickup* firstCorn = level->getPickups()[0];
    place(32, 0, 90);
    step(0.01f);  // the save point switches on and takes the save
    EXPECT_TRUE(savePoint->isActive());
    EXPECT_FALSE(level->getTiles()[0]->isActive());
    EXPECT_EQ(player->getCurrentSavePoint(), savePoint);
    // Spend energy, take a corn, then fall off the end.
    advanceClock(1.0f);
    click();
    EXPECT_EQ(player->getEnergyDisplay()->getCount(), 2);
    place(48, 0, 90);
    step(0.01f);
    EXPECT_TRUE(firstCorn->isCollected());
    EXPECT_EQ(player->getKeyItemsLeft(), 1);
    place(90, 0, 90);
    step(0.01f);
    ASSERT_TRUE(player->isDead());
    player->keyPressed(key(OIS::KC_R));
    EXPECT_EQ(position(), Ogre::Vector3(32, 0, 0));
    EXPECT_EQ(player->getKeyItemsLeft(), 2);
    EXPECT_FALSE(firstCorn->isCollected());
    EXPECT_TRUE(firstCorn->getEntity()->isVisible());
    EXPECT_EQ(player->getEnergyDisplay()->getCount(), 3);
    EXPECT_TRUE(player->getThrownBirds().empty());  // thrown after the save: gone
    // The active save point does nothing when stepped on again.
    step(0.01f);
    EXPECT_TRUE(savePoint->isActive());
}

TEST_F(PlayerRules, ClearingTheLevelEndsTheSavePointShakeBeforeTheCameraGoes) {
    load(writeLevel("shake", "0 0 0 0\r\n0 1 0 5\r\n"));
    place(16, 0);
    step(0.01f);
    ASSERT_TRUE(level->getTiles()[1]->isActive());
    EXPECT_EQ(ShakeEffectList::instance()->size(), 3u);  // one per float of the held position
    ShakeEffectList::instance()->update(0.05f);
    level->clear();
    EXPECT_EQ(ShakeEffectList::instance()->size(), 0u);
    ShakeEffectList::instance()->update(0.05f);  // nothing left to write into the deleted camera
}

TEST_F(PlayerRules, LettingGoOfAKeyHandsTheMoveToTheOppositeKeyStillHeld) {
    load(writeLevel("field", field(9, 9)));
    // Facing +z, D moves toward -x and S toward -z.
    struct Roll {
        OIS::KeyCode first, second;
        Ogre::Vector3 way;
    };
    const Roll rolls[] = {{OIS::KC_A, OIS::KC_D, Ogre::Vector3::NEGATIVE_UNIT_X},
                          {OIS::KC_D, OIS::KC_A, Ogre::Vector3::UNIT_X},
                          {OIS::KC_W, OIS::KC_S, Ogre::Vector3::NEGATIVE_UNIT_Z},
                          {OIS::KC_S, OIS::KC_W, Ogre::Vector3::UNIT_Z}};
    for (const Roll& roll : rolls) {
        place(64, 64);
        press(roll.first);
        run(0.2f);
        press(roll.second);
        step(0.05f);
        release(roll.first);
        // Every step after the release goes the second key's way; none stands still.
        for (int i = 0; i < 6; ++i) {
            const Ogre::Vector3 before = position();
            step(0.05f);
            EXPECT_GT((position() - before).dotProduct(roll.way), 1.0f) << roll.second << " step " << i;
        }
        release(roll.second);
        step(0.05f);
        EXPECT_EQ(player->getVelocity(), Ogre::Vector3::ZERO) << roll.second;
    }
}

// A jump keeps the speed it left the ground with: a run or strafe key let go in the air carries the
// player as far as one held, and stops it where it lands.
TEST_F(PlayerRules, AKeyLetGoInTheAirActsOnLanding) {
    load(writeLevel("field", field(12, 12)));
    const float T = config.getFloat("Length_of_jump_in_seconds");
    // Facing +z, W moves toward +z and A toward +x.
    struct Move {
        OIS::KeyCode key;
        Ogre::Vector3 way;
    };
    for (const Move& move :
         {Move{OIS::KC_W, Ogre::Vector3::UNIT_Z}, Move{OIS::KC_A, Ogre::Vector3::UNIT_X}}) {
        float covered[2] = {0, 0};
        for (bool letGo : {false, true}) {
            place(32, 32);
            press(move.key);
            run(0.2f);
            press(OIS::KC_SPACE);
            const Ogre::Vector3 takeOff = position(), speed = player->getVelocity();
            run(0.3f);
            if (letGo)
                release(move.key);
            // The feet touch at the last position of the jump; the step that lands moves on from there.
            Ogre::Vector3 landing = position();
            while (player->isJumping()) {
                landing = position();
                step(0.05f);
                if (player->isJumping())
                    EXPECT_EQ(player->getVelocity(), speed) << move.key << (letGo ? " let go" : " held");
            }
            ASSERT_FALSE(player->isDead()) << move.key;
            covered[letGo] = (landing - takeOff).dotProduct(move.way);
            EXPECT_NEAR(covered[letGo], speed.length() * T, 0.01f)
                << move.key << " the whole jump at its speed";
            step(0.05f);
            if (letGo) {
                EXPECT_EQ(player->getVelocity(), Ogre::Vector3::ZERO) << move.key;
                const Ogre::Vector3 moved = position() - landing;
                EXPECT_EQ(Ogre::Vector2(moved.x, moved.z), Ogre::Vector2::ZERO)
                    << move.key << " stops where it lands";
            } else {
                EXPECT_GT((position() - landing).dotProduct(move.way), 1.0f) << move.key << " runs on";
                release(move.key);
            }
        }
        EXPECT_FLOAT_EQ(covered[1], covered[0]) << move.key;
    }
}

TEST_F(PlayerRules, KeysChooseTheAnimationsAndSpeeds) {
    load(writeLevel("field", field(5, 5)));
    Ogre::Entity* body = player->getEntity();
    auto target = [&] {
        Ogre::AnimationState* s = player->getBlender()->getTarget();
        return s ? s->getAnimationName() : player->getBlender()->getSource()->getAnimationName();
    };
    press(OIS::KC_W);
    EXPECT_EQ(target(), "run_f");
    press(OIS::KC_D);
    EXPECT_EQ(target(), "run_f");  // strafing while running keeps the run
    EXPECT_FLOAT_EQ(player->getVelocity().x, -config.getFloat("speedStrafe"));
    press(OIS::KC_S);
    EXPECT_FLOAT_EQ(player->getVelocity().z, -config.getFloat("speedWalk"));
    EXPECT_EQ(target(), "run_f");
    release(OIS::KC_S);
    release(OIS::KC_W);
    EXPECT_EQ(target(), "strafe_r");
    release(OIS::KC_D);
    EXPECT_EQ(target(), "idle");
    EXPECT_EQ(player->getVelocity(), Ogre::Vector3::ZERO);
    (void)body;
}

}  // namespace
