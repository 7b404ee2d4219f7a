// The demon on the game clock: its appearance, watching and chasing, pushes and fireballs, turning,
// falling out of the world and the checkpoint snapshot.

#include "game/camera/ShakeEffectList.h"
#include "game/creatures/Demon.h"
#include "game/level/Level.h"
#include "game/player/AnimationBlender.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"
#include "tests/game_creatures/CreatureFixture.h"

#include <Ogre.h>

namespace {

class DemonTest : public CreatureFixture {
protected:
    // A 9 by 9 field of ground with the demon in its middle (cell (4, 4), facing +x), the player far
    // off on its start point.
    Demon* field() {
        loadBlocks("demonfield", tileRect(0, 0, 8, 8, 4) + creatureLine(4, 4, 4, 3));
        return creature<Demon>();
    }
    // Runs until the demon has dropped in and stands on the ground again, watching. A landing
    // that ends more than 0.1 below the ground is not a stand: the demon hops again from there.
    void dropIn(Demon* demon) {
        advanceClock(demon->getAppearanceDelay() / 1000.0f + 0.01f);
        tick(1.0f / 60);
        ASSERT_EQ(demon->getState(), Demon::Watching);
        auto standing = [demon] {
            const float y = demon->getNode()->getPosition().y;
            return y >= -0.1f && y <= 2.0f && !demon->isHopPending() && demon->getVelocity().y == 0;
        };
        for (int i = 0; i < 1200 && !standing(); ++i)
            tick(1.0f / 60);
        tick(1.0f / 60);
        ASSERT_TRUE(standing());
    }
    // Puts the player within the start distance straight along +x and lets the demon start to chase.
    void startChase(Demon* demon) {
        const Ogre::Vector3 p = demon->getNode()->getPosition();
        putPlayer(p.x + 40, p.z);
        tick(1.0f / 60);
        ASSERT_EQ(demon->getState(), Demon::Chasing);
    }
};

}  // namespace

TEST_F(DemonTest, ItStaysHiddenUntilItsDelayThenDropsInAndWatches) {
    Demon* demon = field();
    EXPECT_FALSE(demon->getEntity()->isVisible());
    EXPECT_GE(demon->getAppearanceDelay(), 1000u);
    EXPECT_LT(demon->getAppearanceDelay(), 6000u);
    advanceClock(demon->getAppearanceDelay() / 1000.0f - 0.1f);
    tick(0.05f);
    EXPECT_EQ(demon->getState(), Demon::Hidden);
    EXPECT_FALSE(demon->getEntity()->isVisible());

    advanceClock(0.11f);
    tick(0.001f);
    EXPECT_EQ(demon->getState(), Demon::Watching);
    EXPECT_FLOAT_EQ(demon->getNode()->getPosition().y, 300.0f);
    EXPECT_TRUE(demon->getEntity()->isVisible());
    EXPECT_TRUE(demon->getFireHairEmitter()->getEnabled());

    // From 300 units up it hops once (nearly straight up) and falls back onto the field.
    tick(1.0f / 60);
    EXPECT_TRUE(demon->isHopPending());
    EXPECT_FLOAT_EQ(demon->getVelocity().y, 100.0f);
    dropIn(demon);
    EXPECT_TRUE(demon->isInWorld());
    // The player far off at (-160, -160), |dx| = |dz|: the demon faces along x, toward -x.
    const Ogre::Vector3 p = demon->getNode()->getPosition();
    putPlayer(p.x - 100, p.z - 100);
    tick(1.0f / 60);
    EXPECT_EQ(demon->getState(), Demon::Watching);
    EXPECT_EQ(demon->getFacing(), 2);
    EXPECT_FLOAT_EQ(demon->getTargetYaw(), -90.0f);
    EXPECT_EQ(demon->getVelocity().x, 0.0f);
}

TEST_F(DemonTest, TurningTowardAPointTakesTheLongerAxisAndXOnATie) {
    Demon* demon = field();
    struct Case {
        float dx, dz;
        int facing;
        float yaw;
    };
    const Case cases[] = {{5, 5, 0, 90},   {3, 5, 1, 0},      {5, -5, 0, 90},   {5, -6, 3, 180},
                          {-5, 5, 2, -90}, {-5, 6, 1, 0},     {-5, -5, 2, -90}, {-5, -6, 3, 180},
                          {0, 0, 0, 90},   {0, -0.1f, 3, 180}};
    const Ogre::Vector3 units[4] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z,
                                    Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z};
    const Ogre::Vector3 at = demon->getNode()->getPosition();
    for (const Case& c : cases) {
        const Ogre::Vector3 u = demon->turnToward(at + Ogre::Vector3(c.dx, 40, c.dz));
        EXPECT_EQ(demon->getFacing(), c.facing) << c.dx << "," << c.dz;
        EXPECT_EQ(demon->getTargetYaw(), c.yaw) << c.dx << "," << c.dz;
        EXPECT_EQ(u, units[c.facing]) << c.dx << "," << c.dz;
    }
}

TEST_F(DemonTest, ItChasesWhenThePlayerComesNearAndGivesUpFarAway) {
    Demon* demon = field();
    dropIn(demon);
    const Ogre::Vector3 p = demon->getNode()->getPosition();
    // Start distance on easy: 4 * 15 = 60 units.
    putPlayer(p.x + 60, p.z);
    tick(1.0f / 60);
    EXPECT_EQ(demon->getState(), Demon::Watching);
    // Just inside, and off the demon's lane so that it does not shoot.
    putPlayer(p.x + 59, p.z + 9);
    tick(1.0f / 60);
    EXPECT_EQ(demon->getState(), Demon::Chasing);
    // The first re-aim after the search time sends it toward the player at its speed (30 on easy).
    advanceClock(0.85f);
    tick(1.0f / 60);
    EXPECT_FLOAT_EQ(demon->getVelocity().x, 30.0f);
    EXPECT_EQ(demon->getVelocity().z, 0.0f);
    tickFor(0.5f);
    EXPECT_GT(demon->getNode()->getPosition().x, p.x + 10);
    EXPECT_TRUE(demon->getEntity()->getAnimationState("run")->getEnabled());
    // Beyond the stop distance (7 * 15 = 105 units) it goes back to watching and stands.
    putPlayer(demon->getNode()->getPosition().x + 106, demon->getNode()->getPosition().z);
    tick(1.0f / 60);
    tick(1.0f / 60);
    EXPECT_EQ(demon->getState(), Demon::Watching);
    EXPECT_EQ(demon->getVelocity().x, 0.0f);
}

TEST_F(DemonTest, ItPushesThePlayerAndShootsOnlyAlongItsLane) {
    Demon* demon = field();
    dropIn(demon);
    startChase(demon);
    Ogre::Vector3 p = demon->getNode()->getPosition();

    // A push within 10 units: knockback of 250 away from the demon, three camera shakes, then no
    // new push for 400 ms.
    putPlayer(p.x + 6, p.z);
    const std::size_t shakes = ShakeEffectList::instance()->size();
    player->knockback = Ogre::Vector3::ZERO;
    tick(0.001f);
    EXPECT_TRUE(demon->isPushing());
    EXPECT_NEAR(player->knockback.x, 250.0f, 0.01f);
    EXPECT_NEAR(player->knockback.z, 0.0f, 0.01f);
    EXPECT_EQ(ShakeEffectList::instance()->size(), shakes + 3);
    advanceClock(0.35f);
    tick(0.001f);
    EXPECT_NEAR(player->knockback.x, 250.0f, 0.01f);
    advanceClock(0.1f);
    tick(0.001f);
    EXPECT_FALSE(demon->isPushing());
    tick(0.001f);
    EXPECT_NEAR(player->knockback.x, 500.0f, 0.01f);

    // Fire checks: after a push the next shot waits a whole reload time (3 s on easy). A player
    // within 75 units ahead and less than 8 units off the lane is shot at; any check restarts the wait.
    struct Case {
        float ahead, side;
        bool fires;
    };
    const Case cases[] = {
        {40, 7.9f, true}, {40, 8.0f, false}, {40, -7.9f, true}, {74, 0, true}, {76, 0, false}};
    // Fireballs are named one by one: a new last name is a new shot.
    auto lastShot = [demon] {
        return demon->getFireballs().empty() ? std::string() : demon->getFireballs().back()->getName();
    };
    for (const Case& c : cases) {
        p = demon->getNode()->getPosition();
        putPlayer(p.x + c.ahead, p.z + c.side);
        tick(0.001f);
        const std::string before = lastShot();
        advanceClock(2.9f);
        tick(0.001f);
        EXPECT_EQ(lastShot(), before) << "before the reload time " << c.ahead << "," << c.side;
        advanceClock(0.2f);
        tick(0.001f);
        EXPECT_EQ(!lastShot().empty() && lastShot() != before, c.fires) << c.ahead << "," << c.side;
        if (c.fires) {
            EXPECT_TRUE(demon->isShooting());
            const Projectile* fireball = demon->getFireballs().back();
            EXPECT_EQ(fireball->getDirection(), 0);
            EXPECT_GT(fireball->getVelocity().x, 0.0f);
        }
    }
}

TEST_F(DemonTest, AtAWallAheadItTurnsToABetterSideOrStopsFacingThePlayer) {
    // Ground row 4 with a wall on (5, 4) right ahead of the demon; (4, 5) is ground to its side.
    loadBlocks("demonwall", tileRect(0, 0, 8, 3, 4) + tileRect(0, 5, 8, 8, 4) + tileRect(0, 4, 4, 4, 4) +
                                tileLine(5, 4, 9) + tileRect(6, 4, 8, 4, 4) + creatureLine(4, 4, 4, 3));
    Demon* demon = creature<Demon>();
    dropIn(demon);
    // Bring it back onto its cell centre facing +x, chasing a player ahead and a little to +z.
    demon->getNode()->setPosition(64, 0, 64);
    putPlayer(64 + 40, 64 + 12);
    tick(0.001f);
    ASSERT_EQ(demon->getState(), Demon::Chasing);
    demon->turnToward(Ogre::Vector3(200, 0, 64));
    tick(0.001f);
    EXPECT_EQ(demon->getFacing(), 1) << "the side cell toward the player is better than the wall";
    EXPECT_FLOAT_EQ(demon->getVelocity().z, 30.0f);
}

TEST_F(DemonTest, FallingOutOfTheWorldCountsItOnceAndARestoreBringsItBack) {
    // The demon stands on no tile: it falls at once and is never seen.
    loadBlocks("demongap", tileRect(0, 0, 2, 0, 4) + creatureLine(5, 5, 4, 3));
    Demon* demon = creature<Demon>();
    ASSERT_EQ(player->getDemonsLeft(), 1);
    for (int i = 0; i < 400 && demon->isInWorld(); ++i) {
        tick(1.0f / 60);
        step(0.0f);
    }
    EXPECT_FALSE(demon->isInWorld());
    EXPECT_LT(demon->getNode()->getPosition().y, -1000.0f);
    EXPECT_FALSE(demon->getEntity()->isVisible());
    EXPECT_EQ(demon->getState(), Demon::Hidden);
    step(0.0f);
    EXPECT_EQ(player->getDemonsLeft(), 0);
    EXPECT_TRUE(demon->isCounted());
    EXPECT_TRUE(demon->isAliveOrCounted());
    EXPECT_EQ(player->getMessage(), "1/1 demons killed");
    step(0.0f);
    EXPECT_EQ(player->getDemonsLeft(), 0);

    // The level's first snapshot was taken in the world: the restore puts it back, uncounted.
    player->restoreSavedState();
    EXPECT_TRUE(demon->isInWorld());
    EXPECT_FALSE(demon->isCounted());
    EXPECT_EQ(player->getDemonsLeft(), 1);
    EXPECT_EQ(demon->getNode()->getPosition(), Ogre::Vector3(80, 0, 80));
    EXPECT_EQ(demon->getAppliedVelocity(), Ogre::Vector3::ZERO);
}

TEST_F(DemonTest, ARestoreRemovesEveryFireballInFlight) {
    Demon* demon = field();
    dropIn(demon);
    player->saveState();
    startChase(demon);
    const Ogre::Vector3 p = demon->getNode()->getPosition();
    putPlayer(p.x + 50, p.z);
    advanceClock(3.1f);
    tick(0.001f);
    ASSERT_EQ(demon->getFireballs().size(), 1u);
    const std::string name = demon->getFireballs().front()->getName();
    tickFor(0.2f);
    player->restoreSavedState();
    EXPECT_TRUE(demon->getFireballs().empty());
    EXPECT_FALSE(SceneContext::instance()->getSceneManager()->hasSceneNode(name));
    EXPECT_EQ(demon->getState(), Demon::Watching);
}

TEST_F(DemonTest, WhenItsGroundTurnsAwayItHopsTowardASideCellFirst) {
    struct Case {
        const char* name;
        std::string sides;  // ground around the demon's flip platform on (4, 4); it faces +x
        float vx, vz;       // the hop's horizontal velocity
    };
    // Side cell C is (4, 3) (-z), side cell B is (4, 5) (+z); without either the hop goes to the
    // nearest tile that can be stood on.
    const Case cases[] = {{"both", tileLine(4, 3, 4) + tileLine(4, 5, 4), 0, -16},
                          {"onlyB", tileLine(4, 5, 4), 0, 16},
                          {"nearest", tileLine(6, 4, 4) + tileLine(0, 0, 4), 16, 0}};
    for (const Case& c : cases) {
        loadBlocks(std::string("demonhop_") + c.name, tileLine(4, 4, 2) + c.sides + creatureLine(4, 4, 4, 3));
        Demon* demon = creature<Demon>();
        tickFor(0.1f);
        ASSERT_EQ(demon->getState(), Demon::Hidden) << c.name;
        ASSERT_FALSE(demon->isHopPending()) << c.name;
        ASSERT_TRUE(tileOn(4, 4)->trigger(0)) << c.name;
        for (int i = 0; i < 60 && !demon->isHopPending(); ++i)
            tick(1.0f / 60);
        ASSERT_TRUE(demon->isHopPending()) << c.name;
        EXPECT_TRUE(demon->isJumping()) << c.name;
        EXPECT_FLOAT_EQ(demon->getVelocity().y, 100.0f) << c.name;
        EXPECT_NEAR(demon->getVelocity().x, c.vx, 1e-4f) << c.name;
        EXPECT_NEAR(demon->getVelocity().z, c.vz, 1e-4f) << c.name;
    }
}
