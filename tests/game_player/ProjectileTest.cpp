/*
 * Checks the thrown bird, and the demon's fireball, against small levels written for each test. A
 * projectile is built from the level's tiles with a direction and an owner, keeps a path of the
 * platforms ahead in its lane, turns them as it flies, and bursts after a live time or on a wall.
 * The fixture's fly helper moves the shared clock, the bird and every tile in a fixed order, so
 * platforms finish turning between steps. Expected speeds and times come from the bird config
 * file, and cell (c, r) sits at world x = 16c, z = 16r.
 */
#include "game/core/ConfigReader.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Birds thrown from the start cell (0, 0). Tile kinds: 0 start save point, 2 flip platform,
// 4 ground, 7 linked flip platform, 9 wall, 11 left tornado, 12 right tornado.
class Birds : public LevelFixture {
protected:
    // Every bird starts over the start cell at x = 0, y = 0; z picks the row, so 32 means row 2.
    // Owner 0 is the player's bird and owner 1 the demon's fireball.
    std::unique_ptr<Projectile> throwBird(int direction, int owner = 0, float z = 0) {
        return std::make_unique<Projectile>(level, 0, 0, z, level->getTiles(), direction, owner);
    }
    // Flies the bird for `seconds` in steps of dt and lets the tiles turn.
    void fly(Projectile& bird, float seconds, float dt = 0.02f) {
        // The step count is rounded to the nearest whole step: 0.7 s at 0.02 s gives 35 steps, and
        // 0.5 s at 0.5 s gives one.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
            // On each step the clock moves, then the bird, then every tile, all by the same dt.
            // Without the tile updates no platform would ever finish turning.
            advanceClock(dt);
            bird.update(korvtest::frameEvent(dt));
            for (Tile* tile : level->getTiles())
                tile->update(korvtest::frameEvent(dt));
        }
    }
    // Compares world coordinates exactly. They are whole multiples of 16, so only cells the level
    // placed can be found, and anything else gives nullptr.
    Tile* tileAt(float x, float z) {
        for (Tile* tile : level->getTiles())
            if (tile->getX() == x && tile->getZ() == z)
                return tile;
        return nullptr;
    }
    // A tone counts as playing when its sound entry exists and holds a source other than -1. The
    // tones are numbered by flip order, so three flips play flip_1 to flip_3.
    static bool tonePlaying(int n) {
        const SoundEntry* entry =
            SoundManager::instance()->findEntry("Tiles/flipTones/flip_" + std::to_string(n) + ".wav");
        return entry && entry->source != -1;
    }

    ConfigReader config{"../data/config/birdconfig.txt"};
};

TEST_F(Birds, ABirdFlipsThePlatformsInItsLaneWithRisingTonesThenBursts) {
    // Platforms sit at cells (2, 0), (3, 0) and (4, 0) in the bird's lane, and one at (3, 1) just
    // beside it.
    load(writeLevel("lane", "0 0 0 0\r\n0 2 0 2\r\n0 3 0 2\r\n0 4 0 2\r\n0 3 1 2\r\n"));
    auto bird = throwBird(0);
    EXPECT_EQ(bird->getPath().size(), 3u);  // the platform beside the lane never enters it
    EXPECT_NEAR(bird->getY(), config.getFloat("ExtraHeightY"), 1e-4f);
    EXPECT_FLOAT_EQ(bird->getVelocity().x, config.getFloat("FlightSpeed"));
    // Eighty units carry the bird from x = 0 past the last platform at x = 64.
    fly(*bird, 80.0f / config.getFloat("FlightSpeed"));
    EXPECT_EQ(bird->getFlipCount(), 3);
    EXPECT_TRUE(tonePlaying(1));
    EXPECT_TRUE(tonePlaying(2));
    EXPECT_TRUE(tonePlaying(3));
    EXPECT_FALSE(bird->isFinished());
    EXPECT_EQ(tileAt(48, 16)->getState(), 0);  // beside the lane: untouched
    // Waiting the configured live time after the last flip, plus 0.1 s, ends the flight in a
    // burst. The burst then shows until 2.1 s more have passed on the clock.
    fly(*bird, config.getFloat("LiveTimeAfterLastFlip") + 0.1f);
    EXPECT_TRUE(bird->isFinished());
    EXPECT_TRUE(bird->getExplosion()->isVisible());
    EXPECT_FALSE(bird->explosionDone());
    advanceClock(2.1f);
    EXPECT_TRUE(bird->explosionDone());
    EXPECT_FALSE(bird->getExplosion()->isVisible());
}

TEST_F(Birds, TheDirectionTableSetsVelocityAndYaw) {
    load(writeLevel("open", "0 0 0 0\r\n"));
    const float speed = config.getFloat("FlightSpeed");
    struct Case {
        int direction;
        Ogre::Vector3 velocity;
        float yaw;
    };
    // Yaw is read as the node's forward vector, so yaw 90 gives forward (1, 0, 0). Direction 6
    // gives the same velocity and yaw as direction 2.
    const Case cases[] = {{0, {speed, 0, 0}, 90},
                          {1, {-speed, 0, 0}, -90},
                          {2, {0, 0, speed}, 0},
                          {3, {0, 0, -speed}, 180},
                          {6, {0, 0, speed}, 0}};
    for (const Case& c : cases) {
        auto bird = throwBird(c.direction);
        EXPECT_EQ(bird->getVelocity(), c.velocity) << c.direction;
        const Ogre::Vector3 forward = bird->getNode()->getOrientation() * Ogre::Vector3::UNIT_Z;
        EXPECT_NEAR(forward.x, std::sin(Ogre::Degree(c.yaw).valueRadians()), 1e-4f) << c.direction;
        EXPECT_NEAR(forward.z, std::cos(Ogre::Degree(c.yaw).valueRadians()), 1e-4f) << c.direction;
        bird->removeFromScene();
    }
}

TEST_F(Birds, AWallSpendsTheBirdAtOnce) {
    load(writeLevel("wall", "0 0 0 0\r\n0 2 0 9\r\n0 3 0 2\r\n"));
    auto bird = throwBird(0);
    fly(*bird, 40.0f / config.getFloat("FlightSpeed"));
    EXPECT_TRUE(bird->isFinished());
    EXPECT_EQ(bird->getFlipCount(), 5);
    fly(*bird, 1.0f);
    EXPECT_EQ(tileAt(48, 0)->getState(), 0);  // the platform behind the wall stays as it was
}

TEST_F(Birds, TornadoesTurnTheBirdIntoANewLane) {
    struct Case {
        int tornadoKind;
        int newDirection;
        const char* lane;  // a platform in the new lane
        float laneX, laneZ;
    };
    // Level cells start at 0: the bird flies along row 2 so that both new lanes lie inside the level.
    const Case cases[] = {{11, 3, "0 3 0 2\r\n", 48, 0}, {12, 2, "0 3 4 2\r\n", 48, 64}};
    for (const Case& c : cases) {
        // The tornado sits at cell (3, 2), x = 48 and z = 32. Kind 11 sends the bird toward the
        // platform at z = 0, and kind 12 toward the one at z = 64.
        load(writeLevel("tornado", "0 0 2 0\r\n0 3 2 " + std::to_string(c.tornadoKind) + "\r\n" + c.lane));
        auto bird = throwBird(0, 0, 32);
        fly(*bird, 52.0f / config.getFloat("FlightSpeed"));
        EXPECT_EQ(bird->getDirection(), c.newDirection) << c.tornadoKind;
        EXPECT_FLOAT_EQ(bird->getX(), 48.0f);  // put on the tornado's line
        EXPECT_EQ(bird->getFlipCount(), 0);    // a turn is no flip
        // Sixty more units cover the 32 units from the tornado's row to the platform in the new
        // lane.
        fly(*bird, 60.0f / config.getFloat("FlightSpeed"));
        EXPECT_EQ(bird->getFlipCount(), 1) << c.tornadoKind;
        EXPECT_EQ(tileAt(c.laneX, c.laneZ)->getState(), 1) << c.tornadoKind;
    }
}

TEST_F(Birds, ARestoreUndoesATornadosTurnAndTheBurstAfterIt) {
    load(writeLevel("tornado", "0 0 2 0\r\n0 3 2 11\r\n"));
    const float speed = config.getFloat("FlightSpeed");
    auto bird = throwBird(0, 0, 32);
    fly(*bird, 0.1f);
    // The save is taken while the bird still flies in direction 0, before it reaches the tornado.
    bird->saveState();
    fly(*bird, 52.0f / speed + config.getFloat("LiveTimeAfterLastFlip") + 0.1f);
    ASSERT_EQ(bird->getDirection(), 3);
    ASSERT_TRUE(bird->isFinished());
    bird->restoreState();
    EXPECT_EQ(bird->getDirection(), 0);
    EXPECT_EQ(bird->getVelocity(), Ogre::Vector3(speed, 0, 0));
    EXPECT_FALSE(bird->isFinished());
    EXPECT_TRUE(bird->getEntity()->isVisible());
}

TEST_F(Birds, ALinkedPlatformSetsOffEveryOtherOneAndKnocksTheirPickupsOff) {
    // Linked platforms at (2, 0) in the lane and (6, 4) far away; a corn on the far one.
    load(writeLevel("linked", "0 0 0 0\r\n0 2 0 7\r\n0 6 4 7\r\n2 65 45 1\r\n"));
    auto bird = throwBird(0);
    fly(*bird, 0.7f);
    EXPECT_EQ(bird->getFlipCount(), 1);
    // The far linked platform at (96, 64) cannot be triggered again while it is still turning.
    EXPECT_FALSE(tileAt(96, 64)->canBeTriggered());  // turning
    EXPECT_TRUE(level->getPickups()[0]->isCollected());
}

TEST_F(Birds, APlatformStillTurningIsDroppedWithoutAFlip) {
    load(writeLevel("busy", "0 0 0 0\r\n0 2 0 2\r\n"));
    Tile* platform = tileAt(32, 0);
    // Triggering the platform first leaves it turning when the bird arrives.
    ASSERT_TRUE(platform->trigger(0));
    auto bird = throwBird(0);
    // A single 0.5 s step takes the bird past x = 32 before the tiles update. The platform leaves
    // the path without counting as a flip.
    fly(*bird, 0.5f, 0.5f);  // one step: the bird passes the platform before it has turned
    EXPECT_EQ(bird->getFlipCount(), 0);
    EXPECT_TRUE(bird->getPath().empty());
}

TEST_F(Birds, ACheckpointKeepsABirdThatCanAlwaysBeRestored) {
    load(writeLevel("save", "0 0 0 0\r\n0 4 0 2\r\n"));
    auto bird = throwBird(0);
    fly(*bird, 0.2f);
    bird->saveState();
    const Ogre::Vector3 saved = bird->getNode()->getPosition();
    fly(*bird, 1.0f);
    EXPECT_EQ(bird->getFlipCount(), 1);
    bird->removeFromScene();
    bird->removeFromScene();  // harmless the second time
    EXPECT_FALSE(bird->getEntity()->isVisible());
    bird->restoreState();
    EXPECT_EQ(bird->getNode()->getPosition(), saved);
    EXPECT_TRUE(bird->getEntity()->isVisible());
    EXPECT_EQ(bird->getFlipCount(), 0);
    // Restoring brings back the path as it was at the save, with only the platform at (4, 0) still
    // ahead.
    EXPECT_EQ(bird->getPath().size(), 1u);

    // A bird never saved leaves the scene for good, also when asked twice.
    auto other = throwBird(2);
    // The name is read before removal, so the scene manager can be asked afterwards whether the
    // entity is gone.
    const std::string name = other->getName();
    other->removeFromScene();
    other->removeFromScene();
    EXPECT_FALSE(SceneContext::instance()->getSceneManager()->hasEntity(name));
}

TEST_F(Birds, ADemonsFireballCarriesFireInsteadOfABirdAndNeverExpires) {
    load(writeLevel("demon", "0 0 0 0\r\n"));
    // Owner 1 makes a fireball whose bird entity stays hidden. It does not finish even one second
    // past the live time.
    auto fireball = throwBird(2, 1);
    EXPECT_FALSE(fireball->getEntity()->isVisible());
    fly(*fireball, config.getFloat("LiveTimeAfterLastFlip") + 1.0f, 0.1f);
    EXPECT_FALSE(fireball->isFinished());
    fireball->removeFromScene();
}

}  // namespace
