// The snakes on the game clock: crawling and turning platforms over, the body and its tail, turning
// at a closed way, giving up the body when stuck, death, and the checkpoint snapshot.

#include "game/creatures/Snake.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/tiles/Tile.h"
#include "tests/game_creatures/CreatureFixture.h"

#include <Ogre.h>

#include <algorithm>

namespace {

using SnakeTest = CreatureFixture;

// Level direction 3 heads +x (direction 0).
const int HeadingPlusX = 3;
// Steps of 0.03 s move a snake at 12 units/s by 0.36: its head never stops exactly on a cell border,
// where it would find no tile and turn.
const float Step = 0.03f;

}  // namespace

TEST_F(SnakeTest, ABlackSnakeTurnsPlatformsOverAndBackBehindItsTail) {
    // A row of flip platforms, first side up, from (0, 0) to (7, 0); a ground tile ends it.
    loadBlocks("snakerow",
               tileRect(0, 0, 7, 0, 2) + tileLine(8, 0, 4) + creatureLine(0, 0, 0, HeadingPlusX, 2));
    Snake* snake = creature<Snake>();
    ASSERT_FLOAT_EQ(snake->getCellTime(), 16.0f / 12);
    EXPECT_FLOAT_EQ(snake->getVelocity().x, 12.0f);
    std::size_t longest = 0;
    // Crawl until the head, half a cell ahead, is over cell 5.
    while (snake->getX() < 72) {
        tick(Step);
        longest = std::max(longest, snake->body.size());
    }
    EXPECT_EQ(longest, 2u);
    ASSERT_EQ(snake->body.size(), 2u);
    EXPECT_EQ(snake->body.front(), tileOn(4, 0));
    EXPECT_EQ(snake->body.back(), tileOn(5, 0));
    tickFor(0.5f, Step);
    // Under the body the platforms show their second side; behind the tail they are turned back.
    EXPECT_EQ(tileOn(4, 0)->getState(), 1);
    EXPECT_EQ(tileOn(5, 0)->getState(), 1);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(tileOn(c, 0)->getState(), 0) << c;
    EXPECT_TRUE(snake->isAliveOrCounted());
    EXPECT_FALSE(snake->countsForPortal());
}

TEST_F(SnakeTest, ASnakeOfLengthZeroReleasesEachPlatformAtOnce) {
    loadBlocks("snakezero", tileRect(0, 0, 5, 0, 2) + creatureLine(0, 0, 0, HeadingPlusX, 0));
    Snake* snake = creature<Snake>();
    tick(0.1f);
    EXPECT_TRUE(snake->body.empty());
    EXPECT_FALSE(tileOn(1, 0)->canBeTriggered()) << "set off as it was entered";
    tickFor(1.0f, Step);
    EXPECT_TRUE(snake->body.empty());
    // Released while still on its first side, the platform was not set off again: it stays turned.
    EXPECT_EQ(tileOn(1, 0)->getState(), 1);
}

TEST_F(SnakeTest, AClosedWayMakesItTurnTowardAnOpenSide) {
    struct Case {
        const char* name;
        int snakeClass;  // 0 black, 1 white
        int aheadKind;   // -1: no tile
        bool turns;
    };
    const Case cases[] = {{"blackOnFirstSide", 0, 2, false}, {"blackAtTurned", 0, 3, true},
                          {"blackAtGround", 0, 4, true},     {"blackAtWall", 0, 9, true},
                          {"blackAtNothing", 0, -1, true},   {"whiteOnTurned", 1, 3, false},
                          {"whiteAtFirstSide", 1, 2, true}};
    for (const Case& c : cases) {
        // The snake on (0, 0) heading +x; the case's tile ahead on (1, 0); one open cell to the +z side.
        const int own = c.snakeClass == 0 ? 2 : 3;
        loadBlocks(std::string("snaketurn_") + c.name,
                   tileLine(0, 0, own) + (c.aheadKind >= 0 ? tileLine(1, 0, c.aheadKind) : std::string()) +
                       tileLine(0, 1, own) + creatureLine(0, 0, c.snakeClass, HeadingPlusX, 3));
        Snake* snake = creature<Snake>();
        tick(0.05f);
        EXPECT_EQ(snake->getDirection(), c.turns ? 2 : 0) << c.name;
        if (c.turns) {
            EXPECT_EQ(snake->getX(), 0.0f) << c.name << ": snapped back onto its cell";
            EXPECT_FLOAT_EQ(snake->getVelocity().z, 12.0f) << c.name;
            EXPECT_TRUE(snake->body.empty()) << c.name;
        } else {
            ASSERT_EQ(snake->body.size(), 1u) << c.name;
            EXPECT_EQ(snake->body.back(), tileOn(1, 0)) << c.name;
        }
    }
}

TEST_F(SnakeTest, AStuckSnakeGivesUpItsBodyOneCellTimeApartThenDies) {
    // A dead end: platforms (0, 0) to (3, 0), nothing beyond or beside them.
    loadBlocks("snakestuck", tileRect(0, 0, 3, 0, 2) + creatureLine(0, 0, 0, HeadingPlusX, 5));
    Snake* snake = creature<Snake>();
    const float wait = snake->getCellTime() * 1.1f;
    // Crawl to the end: the body holds (1, 0) to (3, 0).
    while (snake->body.size() < 3)
        tick(Step);
    // Stuck from the moment its head passes the last platform; its move timer last restarted at the
    // load, long ago, so the first platform goes at once.
    std::vector<float> releases;
    float t = 0;
    while (snake->isAlive() && t < 20) {
        const std::size_t before = snake->body.size();
        tick(Step);
        t += Step;
        if (snake->body.size() < before || !snake->isAlive())
            releases.push_back(t);
    }
    ASSERT_EQ(releases.size(), 4u) << "three platforms, then death";
    for (std::size_t i = 1; i < releases.size(); ++i)
        EXPECT_NEAR(releases[i] - releases[i - 1], wait, 0.05f) << i;
    EXPECT_NEAR(snake->getX(), 48.0f, 0.01f) << "it stays on its cell while it waits";
    EXPECT_FALSE(snake->isAliveOrCounted());
    EXPECT_FALSE(snake->getEntity()->isVisible());
    EXPECT_TRUE(snake->getDeathEmitter()->getEnabled());
    tickFor(2.1f, 0.1f);
    EXPECT_FALSE(snake->getDeathEmitter()->getEnabled());
    // The start snapshot brings it back alive at its first cell.
    player->restoreSavedState();
    EXPECT_TRUE(snake->isAlive());
    EXPECT_TRUE(snake->getEntity()->isVisible());
    EXPECT_EQ(snake->getX(), 0.0f);
    EXPECT_TRUE(snake->body.empty());
    EXPECT_EQ(snake->getDirection(), 0);
}

TEST_F(SnakeTest, ALongFrameStillSetsOffEveryCellItCrosses) {
    loadBlocks("snakelong", tileRect(0, 0, 7, 0, 2) + creatureLine(0, 0, 0, HeadingPlusX, 6));
    Snake* snake = creature<Snake>();
    tick(Step);
    tick(snake->getCellTime() * 3.5f);
    const std::deque<Tile*> crossed = {tileOn(1, 0), tileOn(2, 0), tileOn(3, 0), tileOn(4, 0)};
    EXPECT_EQ(snake->body, crossed);
    // The tiles ran the whole long step before the snake: the first platform has turned over, the
    // others were set off during the snake's sub-steps and are turning now.
    EXPECT_EQ(tileOn(1, 0)->getState(), 1);
    for (int c = 2; c <= 4; ++c)
        EXPECT_FALSE(tileOn(c, 0)->canBeTriggered()) << c;
    EXPECT_TRUE(tileOn(5, 0)->canBeTriggered());
}

TEST_F(SnakeTest, ARestoreReturnsBodyPositionAndHeading) {
    loadBlocks("snakesave",
               tileRect(0, 0, 7, 0, 2) + tileRect(0, 1, 7, 1, 4) + creatureLine(0, 0, 0, HeadingPlusX, 2));
    Snake* snake = creature<Snake>();
    while (snake->getX() < 40)
        tick(Step);
    player->saveState();
    const std::deque<Tile*> body = snake->body;
    const float x = snake->getX();
    tickFor(2.0f, Step);
    ASSERT_NE(snake->body, body);
    player->restoreSavedState();
    EXPECT_EQ(snake->body, body);
    EXPECT_EQ(snake->getX(), x);
    EXPECT_FLOAT_EQ(snake->getVelocity().x, 12.0f);
}
