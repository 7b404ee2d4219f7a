// What all creatures share: the factory's classes and directions, the grid snap and the tile square.

#include "game/creatures/CreatureConfig.h"
#include "common/FileError.h"
#include "game/creatures/Demon.h"
#include "game/creatures/Rabbit.h"
#include "game/creatures/Snake.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/tiles/Tile.h"
#include "tests/game_creatures/CreatureFixture.h"

#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>

#include <fstream>

using CreatureBase = CreatureFixture;

TEST_F(CreatureBase, TheFactoryBuildsFourKindsAndCountsOnlyDemons) {
    // Seven creature lines with classes 0, 1, 2, 3, 4, 7 and -1: only 0, 1, 2 and 4 become
    // creatures, kept in file order as the mesh list below shows.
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
        // Only the demon counts toward the portal, matching the demon count of 1 held by both the
        // level and the player.
        EXPECT_EQ(c->countsForPortal(), i == 3) << i;
        EXPECT_TRUE(c->isAliveOrCounted()) << i;
    }
    // The counters advance on every line: the creatures are named after their line.
    EXPECT_EQ(level->getCreatures()[3]->getNode()->getName(), "Enemies#12");
    // The last number on the first snake line, 3, becomes that snake's length.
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
        loadBlocks("directions",
                   tileRect(0, 0, 1, 0, 2) + creatureLine(0, 0, 2, c.line) + creatureLine(1, 0, 4, c.line));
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
    // Positive values go to the nearest multiple of 16 with 8 rounding up (23.9 to 16, 24 to 32),
    // while negative values move toward zero by whole cells (-12 to 0, -20 to -16).
    const Case cases[] = {{23.9f, 16}, {24, 32}, {-12, 0}, {-20, -16}, {7.9f, 0}, {8, 16}, {0, 0}};
    for (const Case& c : cases) {
        rabbit->setX(c.in);
        rabbit->setZ(c.in);
        rabbit->snapToGrid();
        EXPECT_EQ(rabbit->getX(), c.out) << c.in;
        EXPECT_EQ(rabbit->getZ(), c.out) << c.in;
    }
    Tile* tile = tileOn(0, 0);
    // The square of the tile on cell (0, 0) excludes its edges: 7.9 on both axes is inside, but x
    // of 8 or z of -8 is out, and tileAt finds no tile at (8, 0).
    EXPECT_TRUE(Creature::contains(tile, 7.9f, -7.9f));
    EXPECT_FALSE(Creature::contains(tile, 8, 0));
    EXPECT_FALSE(Creature::contains(tile, 0, -8));
    EXPECT_EQ(Creature::tileAt(level->getTiles(), 8, 0), nullptr);
}

TEST_F(CreatureBase, ALevelWithoutDemonsNeverCountsAnything) {
    loadBlocks("nodemons", tileRect(0, 0, 3, 0, 2) + creatureLine(0, 0, 2, 3) + creatureLine(3, 0, 0, 1, 2));
    EXPECT_EQ(player->getDemonsLeft(), 0);
    // A second of creature ticks and one step leave the count at 0 and add no kill message, so a
    // level with no demons is not reported as all demons killed.
    tickFor(1.0f);
    step(0.05f);
    EXPECT_EQ(player->getDemonsLeft(), 0);
    EXPECT_EQ(player->getMessage().find("demons killed"), std::string::npos);
}

TEST_F(CreatureBase, UnknownDirectionsLeaveACreatureWithoutAHeading) {
    // Direction 5 reaches the creatures unchanged: no yaw, and rabbits and snakes get no velocity.
    loadBlocks("direction5", tileRect(0, 0, 6, 6, 2) + creatureLine(1, 1, 0, 5, 2) +
                                 creatureLine(3, 3, 2, 5) + creatureLine(5, 5, 4, 5));
    Snake* snake = creature<Snake>(0);
    Rabbit* rabbit = creature<Rabbit>(1);
    Demon* demon = creature<Demon>(2);
    ASSERT_TRUE(snake && rabbit && demon);
    for (Creature* c : level->getCreatures())
        EXPECT_TRUE(c->getNode()->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)));
    EXPECT_EQ(snake->getVelocity(), Ogre::Vector3::ZERO);
    EXPECT_EQ(rabbit->getVelocity(), Ogre::Vector3::ZERO);
    // The demon keeps the raw 5 as its facing.
    EXPECT_EQ(demon->getFacing(), 5);
    // The snake sets off the platform it lies on and stays there; nothing reads past its tables.
    tickFor(3.0f, 0.03f);
    EXPECT_TRUE(snake->isAlive());
    // Column 1 at 16 units per cell puts the snake at x 16, where it stays with a one-piece body.
    EXPECT_EQ(snake->getX(), 16.0f);
    EXPECT_EQ(snake->body.size(), 1u);
}

TEST(CreatureConfigFiles, NumbersAreReadByPositionAndBadFilesAreNamed) {
    const std::string path = korvtest::OgreTestHarness::scratchDir() + "/creatureconfig.txt";
    struct Case {
        const char* text;
        bool readable;       // the four numbers at words 4, 6, 8, 10 can be read
        bool speedAccepted;  // the first one is a usable speed
    };
    // Zero and negative speeds are read but then fail requirePositive; a missing tenth word or a
    // word that is not a number fails the read itself.
    const Case cases[] = {
        {"Rabbit (easy):\r\nhop_speed 32\r\nrange 40\r\nheight 6\r\nfall 30\r\nfree text", true, true},
        {"Rabbit (easy): hop_speed 0 range 40 height 6 fall 30", true, false},
        {"Rabbit (easy): hop_speed -16 range 40 height 6 fall 30", true, false},
        {"Rabbit (easy): hop_speed 32 range 40 height 6", false, false},
        {"Rabbit (easy): hop_speed fast range 40 height 6 fall 30", false, false}};
    for (const Case& c : cases) {
        // Binary mode writes the CRLF line ends exactly as given, so the reader must treat line
        // breaks as word separators.
        std::ofstream(path, std::ios::binary) << c.text;
        try {
            // Words count from 1 across spaces and line breaks alike: word 4 is 32, word 6 is 40,
            // word 8 is 6 and word 10 is 30.
            const std::vector<float> values = CreatureConfig::readByPosition(path, {4, 6, 8, 10});
            EXPECT_TRUE(c.readable) << c.text;
            ASSERT_EQ(values.size(), 4u);
            EXPECT_EQ(values[1], 40.0f);
            try {
                CreatureConfig::requirePositive(path, "hop speed", values[0]);
                EXPECT_TRUE(c.speedAccepted) << c.text;
            } catch (const FileError& error) {
                EXPECT_FALSE(c.speedAccepted) << c.text;
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            }
        } catch (const FileError& error) {
            EXPECT_FALSE(c.readable) << c.text << ": " << error.what();
            // A failed read and a refused speed both name the file in their message.
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    // A file that does not exist also throws FileError.
    EXPECT_THROW(CreatureConfig::readByPosition(path + ".missing", {4}), FileError);
    // A difficulty the menu never set reads the normal file.
    EXPECT_EQ(CreatureConfig::pathFor("Snake", "snakeconfig", 0),
              "../data/config/Creatures/Snake/snakeconfig_normal.txt");
    // Difficulty 3 picks the _hard suffix in the folder built from the creature name and file
    // stem.
    EXPECT_EQ(CreatureConfig::pathFor("Snake", "snakeconfig", 3),
              "../data/config/Creatures/Snake/snakeconfig_hard.txt");
}
