/*
 * Tests pickups on a small level written by the fixture: the mesh and place each kind gets, which
 * tiles a pickup on a cell edge belongs to, how knocked-off pickups sink and hide, what restoring
 * a snapshot shows for each kind, and how a tutorial sign shows its text and bobs. reload loads
 * the level afresh and finds one pickup of each kind by asking every pickup what it is;
 * stepPickups updates only the pickups, leaving the player still.
 */
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/pickups/TutorialSign.h"
#include "game/player/Player.h"
#include "game/tiles/Tile.h"
#include "tests/game_player/LevelFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

namespace {

// Start save point at (0, 0), ground around it; a corn, an energy power-up and a golden bird on
// cell (2, 0); a sign on the start cell.
const char* Blocks =
    "0 0 0 0\r\n0 1 0 4\r\n0 2 0 4\r\n0 3 0 4\r\n"
    "2 20 5 1\r\n2 21 5 0\r\n2 19 5 2\r\n"
    "3 25 25 0 2 10\r\n";

class Pickups : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        reload();
    }
    // Called again by tests that need a fresh level per case; the pointers are cleared first so a
    // kind that is missing fails the assertion instead of keeping a stale pointer.
    void reload() {
        load(writeLevel("pickups", Blocks));
        corn = energy = gold = nullptr;
        sign = nullptr;
        for (Pickup* p : level->getPickups()) {
            if (p->isCorn())
                corn = p;
            if (p->isEnergy())
                energy = p;
            if (p->isGoldBird())
                gold = p;
            if (p->isTutorial())
                sign = static_cast<TutorialSign*>(p);
        }
        // A failed assertion here returns only from reload; the fatal failure is still recorded
        // for the test.
        ASSERT_TRUE(corn && energy && gold && sign);
    }
    void stepPickups(float seconds, float dt = 0.1f) {
        // The step count is rounded: 3.9 s at 0.1 gives 3.9 / 0.1 + 0.5 = 39.5, cut to 39 steps.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
            for (Pickup* p : level->getPickups())
                p->update(korvtest::frameEvent(dt));
    }

    Pickup* corn = nullptr;
    Pickup* energy = nullptr;
    Pickup* gold = nullptr;
    TutorialSign* sign = nullptr;
};

// The corn lies 24 units along x on the cell next to the start, the sign at the start; the level
// counts one key item.
TEST_F(Pickups, FactoriesPlaceEachKindWithItsMesh) {
    EXPECT_EQ(corn->getMeshName(), "corn.mesh");
    EXPECT_EQ(energy->getMeshName(), "energy_powerup.mesh");
    EXPECT_EQ(gold->getMeshName(), "gold_bird.mesh");
    EXPECT_EQ(sign->getMeshName(), "tutorial.mesh");
    EXPECT_FLOAT_EQ(corn->getX(), 24.0f);
    EXPECT_FLOAT_EQ(corn->getZ(), 0.0f);
    EXPECT_FLOAT_EQ(sign->getX(), 0.0f);
    EXPECT_EQ(level->getKeyItemCount(), 1);
    EXPECT_EQ(sign->getText(),
              "A red edge is a drop. Run and jump: press Space\njust before the edge, and the jump carries "
              "you over.");
}

TEST_F(Pickups, APickupOnACellEdgeLiesOnBothTiles) {
    // The golden bird stands at x = 22.4; the corn at 24 is exactly on the edge of cells 1 and 2.
    std::vector<Tile*> tiles = level->getTiles();
    EXPECT_TRUE(corn->isOnTile(*tiles[2]));
    EXPECT_TRUE(corn->isOnTile(*tiles[1]));
    EXPECT_FALSE(corn->isOnTile(*tiles[3]));
    EXPECT_TRUE(gold->isOnTile(*tiles[1]));
    EXPECT_FALSE(gold->isOnTile(*tiles[2]));
}

// After 39 steps the corn has sunk to -97.5, 2.5 per step, and is still visible; two more steps
// hide it, while the energy power-up stays visible until later and ends near -200.
TEST_F(Pickups, KnockedOffPickupsSinkOutOfSight) {
    for (Pickup* p : {corn, energy, gold}) {
        p->collect();
        EXPECT_TRUE(p->isCollected());
        p->startFalling();
    }
    stepPickups(3.9f);
    EXPECT_TRUE(corn->getEntity()->isVisible());
    EXPECT_NEAR(corn->getY(), -97.5f, 0.01f);
    stepPickups(0.2f);
    EXPECT_FALSE(corn->getEntity()->isVisible());
    EXPECT_TRUE(energy->getEntity()->isVisible());
    stepPickups(4.0f);
    EXPECT_FALSE(energy->getEntity()->isVisible());
    EXPECT_FALSE(gold->getEntity()->isVisible());
    EXPECT_NEAR(energy->getY(), -200.0f, 2.6f);
    // A hidden energy power-up or golden bird stops sinking; a corn sinks on unseen.
    const float energyY = energy->getY(), cornY = corn->getY();
    stepPickups(1.0f);
    EXPECT_EQ(energy->getY(), energyY);
    EXPECT_LT(corn->getY(), cornY);
}

TEST_F(Pickups, RestoringASnapshotSetsVisibilityByKind) {
    struct Case {
        bool collected;
        bool falling;
        bool cornShown;
        bool energyShown;
        bool goldShown;
    };
    const Case cases[] = {
        {true, true, true, false, false},
        {true, false, false, true, true},
        {false, false, true, true, true},
    };
    // Each entity is hidden by hand before the snapshot, so the expected visibility after
    // restoring comes from the pickup's kind and state, not from a saved visibility. A collected
    // falling pickup shows only the corn; collected but not falling shows the other two;
    // uncollected shows all three. The corn's height and collected flag return to their saved
    // values.
    for (const Case& c : cases) {
        reload();
        for (Pickup* p : {corn, energy, gold}) {
            if (c.collected)
                p->collect();
            if (c.falling)
                p->startFalling();
            p->getEntity()->setVisible(false);
        }
        stepPickups(0.4f);
        for (Pickup* p : {corn, energy, gold})
            p->saveState();
        const float savedY = corn->getY();
        stepPickups(0.4f);
        for (Pickup* p : {corn, energy, gold})
            p->restoreState();
        EXPECT_EQ(corn->getEntity()->isVisible(), c.cornShown);
        EXPECT_EQ(energy->getEntity()->isVisible(), c.energyShown);
        EXPECT_EQ(gold->getEntity()->isVisible(), c.goldShown);
        EXPECT_EQ(corn->getY(), savedY);
        EXPECT_EQ(corn->isCollected(), c.collected);
    }
}

// The player starts on the sign's cell: each update there shows the text again and leaves the sign
// disarmed, so the chime is not repeated.
TEST_F(Pickups, ASignShowsItsTextNearbyAndChimesOncePerApproach) {
    MessageDisplay* message = MessageDisplay::instance();
    message->setText("");
    sign->update(korvtest::frameEvent(0.1f));
    EXPECT_EQ(message->getText(), sign->getText());
    EXPECT_FALSE(sign->isArmed());
    message->setText("");
    sign->update(korvtest::frameEvent(0.1f));
    EXPECT_EQ(message->getText(), sign->getText());
    EXPECT_FALSE(sign->isArmed());

    // Moving the player 40 units away leaves the message empty and arms the sign again for the
    // next approach.
    player->getNode()->setPosition(40, 0, 0);
    message->setText("");
    sign->update(korvtest::frameEvent(0.1f));
    EXPECT_EQ(message->getText(), "");
    EXPECT_TRUE(sign->isArmed());
    // It bobs between 0 and 8 units.
    for (int i = 0; i < 200; ++i) {
        sign->update(korvtest::frameEvent(0.1f));
        EXPECT_GE(sign->getY(), -1e-3f);
        EXPECT_LE(sign->getY(), 8.0f + 1e-3f);
    }
}

}  // namespace
