// What all creatures share: the factory's classes and directions, the grid snap and the tile square.

#include "game/creatures/Demon.h"
#include "game/creatures/Rabbit.h"
#include "game/creatures/Snake.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/tiles/Tile.h"
#include "tests/game_creatures/CreatureFixture.h"

#include <Ogre.h>

using CreatureBase = CreatureFixture;

TEST_F(CreatureBase, TheFactoryBuildsFourKindsAndCountsOnlyDemons) {
    loadBlocks("kinds", tileRect(0, 0, 6, 0, 2) + creatureLine(0, 0, 0, 0, 3) + creatureLine(1, 0, 1, 0, 2) +
                            creatureLine(2, 0, 2, 1) + creatureLine(3, 0, 3, 1) + creatureLine(4, 0, 4, 1) +
                            creatureLine(5, 0, 7, 1) + creatureLine(6, 0, -1, 1));
    ASSERT_EQ(level->getCreatures().size(), 4u);
    EXPECT_EQ(level->getDemonCount(), 1);
    EXPECT_EQ(player->getDemonsLeft(), 1);
    const char* meshes[4] = {"snake_black.mesh", "snake_white.mesh", "rabbit.mesh", "demon.mesh"};
    for (std::size_t i = 0; i < 4; ++i) {
        Creature* c = level->getCreatures()[i];
        EXPECT_EQ(c->getEntity()->getMesh()->getName(), meshes[i]);
        EXPECT_FALSE(c->getEntity()->getCastShadows());
        EXPECT_EQ(c->countsForPortal(), i == 3) << i;
        EXPECT_TRUE(c->isAliveOrCounted()) << i;
    }
    // The counters advance on every line: the creatures are named after their line.
    EXPECT_EQ(level->getCreatures()[3]->getNode()->getName(), "Enemies12");
    EXPECT_EQ(creature<Snake>(0)->length, 3);
    EXPECT_EQ(creature<Snake>(1)->getColour(), 1);
}

TEST_F(CreatureBase, LevelDirectionsMeanDifferentHeadingsForDemonsAndRabbits) {
    struct Case {
        int line;
        int rabbitHeading;  // 0 +x, 1 -x, 2 +z, 3 -z
        int demonFacing;    // 0 +x, 1 +z, 2 -x, 3 -z
        float yaw;          // the node's first yaw, the rabbit's column
    };
    const Case cases[] = {{0, 3, 3, 180}, {1, 1, 1, -90}, {2, 2, 2, 0}, {3, 0, 0, 90}};
    for (const Case& c : cases) {
        loadBlocks("directions", tileRect(0, 0, 1, 0, 2) + creatureLine(0, 0, 2, c.line) + creatureLine(1, 0, 4, c.line));
        Rabbit* rabbit = creature<Rabbit>(0);
        Demon* demon = creature<Demon>(1);
        ASSERT_TRUE(rabbit && demon);
        EXPECT_EQ(rabbit->getDirection(), c.rabbitHeading) << c.line;
        EXPECT_EQ(demon->getFacing(), c.demonFacing) << c.line;
        const Ogre::Quaternion expected(Ogre::Degree(c.yaw), Ogre::Vector3::UNIT_Y);
        EXPECT_TRUE(rabbit->getNode()->getOrientation().equals(expected, Ogre::Degree(0.01f))) << c.line;
    }
}

TEST_F(CreatureBase, SnapAndTileSquareFollowTheGridRules) {
    loadBlocks("snap", tileLine(0, 0, 2) + creatureLine(0, 0, 2, 0));
    Rabbit* rabbit = creature<Rabbit>();
    struct Case {
        float in, out;
    };
    const Case cases[] = {{23.9f, 16}, {24, 32}, {-12, 0}, {-20, -16}, {7.9f, 0}, {8, 16}, {0, 0}};
    for (const Case& c : cases) {
        rabbit->setX(c.in);
        rabbit->setZ(c.in);
        rabbit->snapToGrid();
        EXPECT_EQ(rabbit->getX(), c.out) << c.in;
        EXPECT_EQ(rabbit->getZ(), c.out) << c.in;
    }
    Tile* tile = tileOn(0, 0);
    EXPECT_TRUE(Creature::contains(tile, 7.9f, -7.9f));
    EXPECT_FALSE(Creature::contains(tile, 8, 0));
    EXPECT_FALSE(Creature::contains(tile, 0, -8));
    EXPECT_EQ(Creature::tileAt(level->getTiles(), 8, 0), nullptr);
}

TEST_F(CreatureBase, ALevelWithoutDemonsNeverCountsAnything) {
    loadBlocks("nodemons", tileRect(0, 0, 3, 0, 2) + creatureLine(0, 0, 2, 3) + creatureLine(3, 0, 0, 1, 2));
    EXPECT_EQ(player->getDemonsLeft(), 0);
    tickFor(1.0f);
    step(0.05f);
    EXPECT_EQ(player->getDemonsLeft(), 0);
    EXPECT_EQ(player->getMessage().find("demons killed"), std::string::npos);
}
