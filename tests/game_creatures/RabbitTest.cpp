// The rabbit on the game clock: waking up, the hop toward the player, platforms it sets off, losing
// its ground, and the checkpoint snapshot.

#include "game/creatures/Rabbit.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/tiles/Tile.h"
#include "tests/game_creatures/CreatureFixture.h"

#include <Ogre.h>

#include <cmath>
#include <set>

namespace {

class RabbitTest : public CreatureFixture {
protected:
    // Flip platforms (first side up) on cells (0, 0) to (8, 8), the rabbit in the middle at (64, 64).
    Rabbit* onPlatforms() {
        loadBlocks("rabbitfield", tileRect(0, 0, 8, 8, 2) + creatureLine(4, 4, 2, 3));
        return creature<Rabbit>();
    }
};

}  // namespace

TEST_F(RabbitTest, ThePlayerWakesItOnlyStrictlyInsideItsSquare) {
    Rabbit* rabbit = onPlatforms();
    const float range = rabbit->getRange();  // 40 on easy
    ASSERT_FLOAT_EQ(range, 40.0f);
    struct Case {
        float dx, dz;
        bool alerted;
    };
    const Case cases[] = {{range, 0, false},  {range - 0.1f, 0, true},
                          {0, -range, false}, {range - 0.1f, -39.9f, true},
                          {-range, 0, false}, {0, 0, true}};
    for (const Case& c : cases) {
        player->restoreSavedState();
        putPlayer(64 + c.dx, 64 + c.dz);
        tick(0.001f);
        EXPECT_EQ(rabbit->isAlerted(), c.alerted) << c.dx << "," << c.dz;
    }
    // Once alerted it stays so when the player leaves.
    putPlayer(400, 400);
    tick(0.001f);
    EXPECT_TRUE(rabbit->isAlerted());
}

TEST_F(RabbitTest, ItHopsAlongTheLongerDistanceTowardThePlayer) {
    struct Case {
        float dx, dz;
        int direction;  // 0 +x, 1 -x, 2 +z, 3 -z
    };
    // Ties go along x. A player exactly 8 units to the -x side stands in the rabbit's own cell:
    // both ways along x are tried, -x first, and with both free the second (+x) is the hop.
    const Case cases[] = {{-10, -10, 1}, {10, 10, 0}, {-10, 12, 2}, {5, -30, 3}, {0, -8.1f, 3}, {-8, 0, 0}};
    for (const Case& c : cases) {
        // A fresh level each time: a restore would leave a hop in progress.
        Rabbit* rabbit = onPlatforms();
        putPlayer(64 + c.dx, 64 + c.dz);
        tick(0.001f);
        EXPECT_TRUE(rabbit->isJumping()) << c.dx << "," << c.dz;
        EXPECT_EQ(rabbit->getDirection(), c.direction) << c.dx << "," << c.dz;
    }
}

TEST_F(RabbitTest, TheFirstHopLandsAtOnceAndTheNextCarriesItOneCell) {
    Rabbit* rabbit = onPlatforms();
    Tile* start = tileOn(4, 4);
    // Alerted long after its clock started: the first hop lands in the next step.
    advanceClock(2.0f);
    putPlayer(64 + 39, 64);
    tick(1.0f / 60);
    ASSERT_TRUE(rabbit->isJumping());
    EXPECT_FALSE(start->canBeTriggered()) << "the platform it leaves is set off";
    tick(1.0f / 60);
    EXPECT_EQ(rabbit->getNode()->getPosition().y, 0.0f);
    EXPECT_EQ(rabbit->getX(), 64.0f);
    EXPECT_TRUE(rabbit->isJumping()) << "the next hop starts in the landing step";
    EXPECT_FLOAT_EQ(rabbit->getVelocity().x, 24.0f);

    // The hop crosses one cell in the hop time (16 / 24 s), rising and sinking.
    float highest = 0;
    std::set<float> landings;
    const float hop = rabbit->getHopTime();
    for (float t = 0; t < hop + 0.05f; t += 1.0f / 60) {
        tick(1.0f / 60);
        highest = std::max(highest, rabbit->getNode()->getPosition().y);
        if (rabbit->getNode()->getPosition().y == 0)
            landings.insert(rabbit->getX());
    }
    EXPECT_NEAR(highest, 6.0f, 0.5f);
    EXPECT_EQ(landings.count(80.0f), 1u) << "it lands snapped on the next cell";
    // The platform it left has turned over.
    EXPECT_EQ(start->getState(), 1);
}

TEST_F(RabbitTest, InThePlayersCellWithNowhereToGoItSetsOffItsOwnPlatform) {
    // One platform in a ring of ground: no neighbour can be set off.
    loadBlocks("rabbitalone", tileRect(3, 3, 5, 3, 4) + tileRect(3, 5, 5, 5, 4) + tileLine(3, 4, 4) +
                                  tileLine(5, 4, 4) + tileLine(4, 4, 2) + creatureLine(4, 4, 2, 3));
    Rabbit* rabbit = creature<Rabbit>();
    Tile* own = tileOn(4, 4);
    putPlayer(66, 62);
    tick(0.001f);
    EXPECT_TRUE(rabbit->isAlerted());
    EXPECT_FALSE(rabbit->isJumping());
    EXPECT_EQ(rabbit->getVelocity(), Ogre::Vector3::ZERO);
    EXPECT_FALSE(own->canBeTriggered()) << "turning over under both of them";
    tickFor(0.5f);
    EXPECT_EQ(own->getState(), 1);
    // Now on a turned platform it drops.
    EXPECT_TRUE(rabbit->isDropped());
    EXPECT_TRUE(rabbit->isFalling());
}

TEST_F(RabbitTest, WithoutGroundItDropsAndARestoreBringsItBack) {
    struct Case {
        const char* name;
        int kind;  // -1: no tile
        bool hiddenAfterThreeSeconds;
    };
    // A ground tile's state is not 0: a rabbit placed on one drops through at once and is hidden
    // three seconds later. Over no tile it sinks without end, still visible.
    const Case cases[] = {{"rabbitground", 4, true}, {"rabbitvoid", -1, false}};
    for (const Case& c : cases) {
        loadBlocks(c.name, (c.kind >= 0 ? tileLine(4, 4, c.kind) : std::string()) + tileLine(0, 0, 2) +
                               creatureLine(4, 4, 2, 3));
        Rabbit* rabbit = creature<Rabbit>();
        tick(0.1f);
        EXPECT_TRUE(rabbit->isDropped()) << c.name;
        EXPECT_EQ(rabbit->isFalling(), c.kind >= 0) << c.name;
        EXPECT_FLOAT_EQ(rabbit->getVelocity().y, -30.0f) << c.name;
        tickFor(3.1f, 0.1f);
        EXPECT_EQ(rabbit->getEntity()->isVisible(), !c.hiddenAfterThreeSeconds) << c.name;
        const float y = rabbit->getNode()->getPosition().y;
        EXPECT_LT(y, -50.0f) << c.name;
        tick(0.1f);
        EXPECT_EQ(rabbit->getNode()->getPosition().y < y, !c.hiddenAfterThreeSeconds) << c.name;
        EXPECT_TRUE(rabbit->isAliveOrCounted()) << c.name;

        player->restoreSavedState();
        EXPECT_TRUE(rabbit->getEntity()->isVisible()) << c.name;
        EXPECT_EQ(rabbit->getNode()->getPosition(), Ogre::Vector3(64, 0, 64)) << c.name;
        EXPECT_FALSE(rabbit->isDropped()) << c.name;
        EXPECT_FALSE(rabbit->isFalling()) << c.name;
        EXPECT_FALSE(rabbit->isAlerted()) << c.name;
    }
}
