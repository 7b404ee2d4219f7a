// The tile protocol per class, the flip rules and timing, cracked platforms, low walls, save
// points and gates, with the game clock advanced by the tests.

#include "tests/game_level/LevelTestSupport.h"

#include "game/core/GameClock.h"
#include "game/tiles/CrackedPlatformTile.h"
#include "game/tiles/FlipPlatformTile.h"
#include "game/tiles/GateTile.h"
#include "game/tiles/LinkedFlipPlatformTile.h"
#include "game/tiles/LowWallTile.h"
#include "game/tiles/PlainFlipPlatformTile.h"
#include "game/tiles/SavePointTile.h"
#include "game/tiles/StaticTiles.h"
#include "game/tiles/TornadoTile.h"
#include "game/tiles/WallTile.h"

#include <OgreAnimationState.h>
#include <OgreLight.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using leveltest::place;
using leveltest::run;

namespace {
struct ManualClock {
    ManualClock() { GameClock::setManual(true); }
    ~ManualClock() { GameClock::setManual(false); }
};

Ogre::Quaternion halfTurn(const Ogre::Vector3& axis, bool negative = false) {
    return Ogre::Quaternion(Ogre::Degree(negative ? -180.0f : 180.0f), axis);
}

bool same(const Ogre::Quaternion& a, const Ogre::Quaternion& b) {
    return a.equals(b, Ogre::Radian(0.001f));
}
}  // namespace

// Answers of every class right after set-up. Letters: T trigger-able, S can stand, then the type
// queries start-save, gate, save, flip, ground, pillar-or-wall, tornado, linked, low wall, jump,
// then turns left, active; last the state number.
TEST(TileProtocol, AnswersPerClass) {
    leveltest::emptyLevel();
    struct Row {
        const char* name;
        std::function<Tile*()> make;
        const char* answers;  // 14 flags as 0/1
        int state;
        bool triggerResult;
    };
    const Row rows[] = {
        {"start save point", [] { return new SavePointTile(1); }, "01101000000010", 1, false},
        {"save point", [] { return new SavePointTile(0); }, "01001000000010", 1, false},
        {"gate", [] { return new GateTile(0); }, "01010000000010", 1, false},
        {"flip side 0", [] { return new FlipPlatformTile(0); }, "11000100000010", 0, true},
        {"flip side 1", [] { return new FlipPlatformTile(1); }, "10000100000010", 1, true},
        {"invisible flip side 1", [] { return new PlainFlipPlatformTile(1); }, "10000100000010", 1, true},
        {"linked side 0", [] { return new LinkedFlipPlatformTile(0); }, "11000000010010", 0, true},
        {"linked side 1", [] { return new LinkedFlipPlatformTile(7); }, "10000000010010", 1, true},
        {"ground", [] { return new GroundTile(); }, "01000010000010", 1, false},
        {"cracked", [] { return new CrackedPlatformTile(); }, "11000000000010", 0, true},
        {"low wall", [] { return new LowWallTile(); }, "00000000001010", 1, false},
        {"tornado left", [] { return new TornadoTile(0); }, "01000000100010", 1, true},
        {"tornado right", [] { return new TornadoTile(1); }, "01000000100000", 1, true},
        {"jump platform", [] { return new JumpPlatformTile(); }, "01000000000110", 1, false},
        {"pillar", [] { return new PillarTile(); }, "01000001000010", 1, false},
        {"big pillar", [] { return new BigPillarTile(); }, "01000000000010", 1, false},
        {"torch wall", [] { return new WallTile(0); }, "01000001000010", 1, true},
        {"wall section", [] { return new WallTile(3); }, "01000001000010", 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Tile> tile(place(row.make()));
        const bool got[14] = {tile->canBeTriggered(),   tile->canStand(),
                              tile->isStartSavePoint(), tile->isGate(),
                              tile->isSavePoint(),      tile->isFlipPlatform(),
                              tile->isGround(),         tile->isPillarOrWall(),
                              tile->isTornado(),        tile->isLinkedFlipPlatform(),
                              tile->isLowWall(),        tile->isJumpPlatform(),
                              tile->turnsLeft(),        tile->isActive()};
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(got[i], row.answers[i] == '1') << "answer " << i;
        EXPECT_FALSE(tile->isSandstone());
        EXPECT_EQ(tile->getState(), row.state);
        EXPECT_EQ(tile->trigger(0), row.triggerResult);
    }
    SceneContext::instance()->destroyScene();
}

TEST(TileProtocol, FlipAxisFollowsDirectionAndYaw) {
    leveltest::emptyLevel();
    // yaw index, side, direction -> axis of the half turn in the platform's frame, and its sign
    const struct {
        int yawIndex, side, direction;
        Ogre::Vector3 axis;
        bool negative;
    } cases[] = {
        {0, 0, 0, Ogre::Vector3::NEGATIVE_UNIT_Z, false},  // +x: d 1, r 1
        {0, 0, 2, Ogre::Vector3::UNIT_X, false},           // +z: d 0, r 0
        {1, 0, 0, Ogre::Vector3::UNIT_X, false},           // yaw 1, +x: r 0
        {0, 0, 1, Ogre::Vector3::UNIT_Z, false},           // -x: d 3, r 3
        {0, 1, 0, Ogre::Vector3::NEGATIVE_UNIT_Z, true},   // side 1 and d odd: negative
        {0, 1, 2, Ogre::Vector3::UNIT_X, false},           // side 1 and d even: positive
        {2, 0, 3, Ogre::Vector3::UNIT_X, false},           // -z: d 2, r 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yawIndex) + " side " + std::to_string(c.side) + " direction " +
                     std::to_string(c.direction));
        leveltest::seedForQuarterTurn(c.yawIndex);
        std::unique_ptr<FlipPlatformTile> tile(place(new FlipPlatformTile(c.side)));
        ASSERT_EQ(tile->getYawIndex(), c.yawIndex);
        const Ogre::Quaternion rest(Ogre::Radian(c.yawIndex * 1.57f), Ogre::Vector3::UNIT_Y);
        const Ogre::Quaternion start = c.side ? rest * halfTurn(Ogre::Vector3::UNIT_X) : rest;
        EXPECT_TRUE(same(tile->getNode()->getOrientation(), start));
        ASSERT_TRUE(tile->trigger(c.direction));
        run(*tile, 2.0f);
        // The turn starts exactly on the current face.
        const Ogre::Vector3 axes[4] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z,
                                       Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Z};
        const Ogre::Quaternion from = c.side ? rest * halfTurn(axes[c.yawIndex], c.yawIndex % 2 != 0) : rest;
        EXPECT_TRUE(same(tile->getNode()->getOrientation(), from * halfTurn(c.axis, c.negative)));
        EXPECT_EQ(tile->getState(), 1 - c.side);
    }
    SceneContext::instance()->destroyScene();
}

TEST(TileProtocol, FlipTimingAndStates) {
    leveltest::emptyLevel();
    // speedofAnimation 2.5: a half turn takes 0.4 s, the face changes at 0.2 s.
    std::unique_ptr<FlipPlatformTile> tile(place(new FlipPlatformTile(0)));
    ASSERT_TRUE(tile->trigger(0));
    EXPECT_FALSE(tile->canBeTriggered());
    EXPECT_FALSE(tile->trigger(0));  // turning: no second trigger, no flip counted
    tile->update(korvtest::frameEvent(0.19f));
    EXPECT_TRUE(tile->canStand());
    tile->update(korvtest::frameEvent(0.02f));
    EXPECT_FALSE(tile->canStand());
    EXPECT_EQ(tile->getState(), 1);
    EXPECT_FALSE(tile->canBeTriggered());
    tile->update(korvtest::frameEvent(5.0f));  // a long step ends the turn
    EXPECT_FLOAT_EQ(tile->getProgress(), 1.0f);
    EXPECT_TRUE(tile->canBeTriggered());

    // Restore before any checkpoint: back to the set-up face and orientation.
    std::unique_ptr<FlipPlatformTile> other(place(new FlipPlatformTile(1)));
    const Ogre::Quaternion start = other->getNode()->getOrientation();
    ASSERT_TRUE(other->trigger(2));
    other->update(korvtest::frameEvent(0.3f));
    other->restoreState();
    EXPECT_TRUE(same(other->getNode()->getOrientation(), start));
    EXPECT_EQ(other->getState(), 1);
    EXPECT_TRUE(other->canBeTriggered());
    other->update(korvtest::frameEvent(1.0f));
    EXPECT_TRUE(same(other->getNode()->getOrientation(), start));

    // A checkpoint in mid-turn: the restore continues the turn from there.
    ASSERT_TRUE(other->trigger(2));
    other->update(korvtest::frameEvent(0.1f));
    other->saveState();
    other->update(korvtest::frameEvent(1.0f));
    other->restoreState();
    EXPECT_FLOAT_EQ(other->getProgress(), 0.25f);
    EXPECT_FALSE(other->canBeTriggered());
    other->update(korvtest::frameEvent(1.0f));
    EXPECT_EQ(other->getState(), 0);

    // The invisible platform turns and changes its face though nothing is drawn.
    std::unique_ptr<PlainFlipPlatformTile> plain(place(new PlainFlipPlatformTile(1)));
    EXPECT_FALSE(plain->getNode()->getAttachedObject(0)->isVisible());
    ASSERT_TRUE(plain->trigger(3));
    run(*plain, 1.0f);
    EXPECT_TRUE(plain->canStand());
    SceneContext::instance()->destroyScene();
}

TEST(TileProtocol, LinkedPlatformPlaysItsClip) {
    leveltest::emptyLevel();
    // speedofLinkedAnimation 2.0 on a 1 s clip: half a second per turn.
    std::unique_ptr<LinkedFlipPlatformTile> tile(place(new LinkedFlipPlatformTile(0)));
    EXPECT_FLOAT_EQ(tile->getSpeed(), 2.0f);
    ASSERT_TRUE(tile->trigger(0));
    EXPECT_TRUE(tile->trigger(0));  // the same step: set off twice, turns once
    tile->update(korvtest::frameEvent(0.2f));
    EXPECT_TRUE(tile->canStand());
    EXPECT_FALSE(tile->trigger(0));
    tile->update(korvtest::frameEvent(0.1f));
    EXPECT_FALSE(tile->canStand());
    tile->update(korvtest::frameEvent(0.5f));
    EXPECT_TRUE(tile->canBeTriggered());
    EXPECT_EQ(tile->getState(), 1);
    // Back again: the clip plays backwards to side 0.
    ASSERT_TRUE(tile->trigger(1));
    run(*tile, 1.0f);
    EXPECT_EQ(tile->getState(), 0);
    EXPECT_TRUE(tile->canBeTriggered());
    // Restore before any checkpoint.
    ASSERT_TRUE(tile->trigger(1));
    run(*tile, 1.0f);
    tile->restoreState();
    EXPECT_EQ(tile->getState(), 0);
    SceneContext::instance()->destroyScene();
}

TEST(TileProtocol, CrackedPlatformBreaksOnce) {
    leveltest::emptyLevel();
    std::unique_ptr<CrackedPlatformTile> tile(place(new CrackedPlatformTile()));
    Ogre::Entity* intact = tile->getEntity();
    EXPECT_TRUE(intact->isVisible());
    EXPECT_FALSE(tile->getPieces()->isVisible());
    ASSERT_TRUE(tile->trigger(2));
    EXPECT_FALSE(tile->canStand());
    EXPECT_FALSE(tile->canBeTriggered());
    EXPECT_FALSE(intact->isVisible());
    EXPECT_TRUE(tile->getPieces()->isVisible());
    tile->update(korvtest::frameEvent(0.5f));
    EXPECT_TRUE(tile->trigger(2));  // pieces still falling
    run(*tile, 2.0f);
    EXPECT_FALSE(tile->getPieces()->isVisible());
    EXPECT_FALSE(tile->trigger(2));  // the pieces are gone
    // A restore before any checkpoint returns the intact platform, clip at its start.
    tile->restoreState();
    EXPECT_TRUE(intact->isVisible());
    EXPECT_FALSE(tile->getPieces()->isVisible());
    EXPECT_TRUE(tile->canStand());
    EXPECT_FLOAT_EQ(tile->getBreakAnimation()->getTimePosition(), 0.0f);
    EXPECT_TRUE(tile->trigger(0));
    SceneContext::instance()->destroyScene();
}

TEST(TileProtocol, LowWallBurnsForHalfASecond) {
    leveltest::emptyLevel();
    ManualClock clock;
    std::unique_ptr<LowWallTile> tile(place(new LowWallTile(), 32, 48));
    EXPECT_FALSE(tile->getFireLight()->isVisible());
    EXPECT_EQ(tile->getFireLight()->getParentSceneNode()->getPosition(), Ogre::Vector3(32, 0, 48));
    EXPECT_EQ(tile->getFireLight()->getDiffuseColour(), Ogre::ColourValue(1.0f, 0.45f, 0.1f, 1));
    EXPECT_FALSE(tile->trigger(0));  // burning, yet no flip for the bird
    EXPECT_TRUE(tile->isBurning());
    EXPECT_TRUE(tile->getFireLight()->isVisible());
    EXPECT_TRUE(tile->getFireEmitter()->getEnabled());
    GameClock::advance(400);
    EXPECT_FALSE(tile->trigger(0));  // already burning: the 500 ms do not restart
    tile->update(korvtest::frameEvent(0.1f));
    EXPECT_TRUE(tile->isBurning());
    EXPECT_EQ(tile->getFireLight()->getDiffuseColour(), Ogre::ColourValue(1, 1, 1, 1));
    GameClock::advance(101);
    tile->update(korvtest::frameEvent(0.1f));
    EXPECT_FALSE(tile->isBurning());
    EXPECT_FALSE(tile->getFireLight()->isVisible());
    EXPECT_FALSE(tile->getFireEmitter()->getEnabled());
    GameClock::advance(100);
    EXPECT_FALSE(tile->trigger(0));
    EXPECT_TRUE(tile->isBurning());
    EXPECT_FALSE(tile->canStand());
    SceneContext::instance()->destroyScene();
}

TEST(TileProtocol, SavePointsAndGates) {
    leveltest::emptyLevel();
    ManualClock clock;
    std::unique_ptr<SavePointTile> pad(place(new SavePointTile(0)));
    EXPECT_TRUE(pad->getStartSmokeEmitter()->getEnabled());
    EXPECT_FALSE(pad->getUsedSmokeEmitter()->getEnabled());
    EXPECT_FALSE(pad->getFlashEmitter()->getEnabled());
    pad->toggleActive();
    EXPECT_TRUE(pad->isActive());
    EXPECT_FALSE(pad->getStartSmokeEmitter()->getEnabled());
    EXPECT_TRUE(pad->getUsedSmokeEmitter()->getEnabled());
    EXPECT_TRUE(pad->getFlashEmitter()->getEnabled());
    GameClock::advance(1000);
    pad->update(korvtest::frameEvent(0.1f));
    EXPECT_TRUE(pad->getFlashEmitter()->getEnabled());  // not more than 1000 ms yet
    GameClock::advance(1);
    pad->update(korvtest::frameEvent(0.1f));
    EXPECT_FALSE(pad->getFlashEmitter()->getEnabled());
    EXPECT_TRUE(pad->getUsedSmokeEmitter()->getEnabled());
    pad->toggleActive();
    EXPECT_FALSE(pad->isActive());
    EXPECT_TRUE(pad->getStartSmokeEmitter()->getEnabled());
    EXPECT_FALSE(pad->getUsedSmokeEmitter()->getEnabled());
    // Activated again: the flash plays again.
    pad->toggleActive();
    EXPECT_TRUE(pad->getFlashEmitter()->getEnabled());
    // Save pads keep no snapshot.
    pad->restoreState();
    EXPECT_TRUE(pad->isActive());

    std::unique_ptr<GateTile> gate(place(new GateTile(1.0f)));
    EXPECT_FALSE(gate->getPortalParticles()->isVisible());
    EXPECT_EQ(gate->getPortalParticles()->getParentSceneNode()->getPosition(), Ogre::Vector3(0, 0, -4));
    gate->openGate();
    gate->openGate();
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(gate->getPortalParticles()->isVisible());
    EXPECT_TRUE(gate->getPortalEmitter()->getEnabled());
    gate->restoreState();  // before any checkpoint: closed again
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(gate->getPortalParticles()->isVisible());
    gate->openGate();
    gate->saveState();
    gate->restoreState();
    EXPECT_TRUE(gate->isOpen());
    SceneContext::instance()->destroyScene();
}

// A tile deleted takes its particle systems out of the scene; one whose scene was emptied first
// lets go of them, and is deleted without destroying them again.
TEST(TileProtocol, ATileOwnsItsEffects) {
    leveltest::emptyLevel();
    const auto systems = [] { return leveltest::scene()->getMovableObjects("ParticleSystem").size(); };
    const size_t before = systems();
    auto* pad = place(new SavePointTile(0));
    EXPECT_EQ(systems(), before + 3);
    delete pad;
    EXPECT_EQ(systems(), before);

    std::unique_ptr<WallTile> pillar(place(new WallTile(0)));
    ASSERT_NE(pillar->getTorch(), nullptr);
    SceneContext::instance()->destroyScene();
    EXPECT_EQ(pillar->getTorch(), nullptr);
}

TEST(TileProtocol, TornadoSpinsAndSounds) {
    leveltest::emptyLevel();
    std::unique_ptr<TornadoTile> left(place(new TornadoTile(0)));
    std::unique_ptr<TornadoTile> right(place(new TornadoTile(1)));
    EXPECT_EQ(left->getMeshName(), "tornado2.mesh");
    EXPECT_EQ(right->getMeshName(), "tornado.mesh");
    EXPECT_TRUE(left->getSpin()->getLoop());
    left->update(korvtest::frameEvent(0.25f));
    EXPECT_FLOAT_EQ(left->getSpin()->getTimePosition(), 0.25f);
    EXPECT_TRUE(left->trigger(1));
    EXPECT_FALSE(left->canBeTriggered());
    SceneContext::instance()->destroyScene();
}
