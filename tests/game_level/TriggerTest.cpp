// Triggers: range on the X/Z plane, what they watch, firing once, re-armed by a restore.

#include "tests/game_level/LevelTestSupport.h"

#include "game/sound/SoundManager.h"
#include "game/triggers/MusicTrigger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Counts its firings; fires like any trigger (once).
class CountingTrigger : public Trigger {
public:
    // The cases below expect firing when the squared X/Z distance is under this value and not when
    // it equals it: at (14.9, 10) the distance is 4.9, and 24.01 < 25 fires; at (15, 10) the
    // distance is 5, and 25 does not fire; at (13, 13) it is 9 + 9 = 18, which fires.
    CountingTrigger() : Trigger(Level::instance()) { range = 25.0f; }
    void fire() override {
        // Counting only while unfired makes fires the number of times the trigger went from armed
        // to fired, not the number of fire() calls.
        if (!fired)
            ++fires;
        fired = true;
    }
    int fires = 0;
};

// Gives the trigger its own tutorial.mesh entity on a new child node of the root, places it at (x,
// z), runs setup() last and returns the same pointer, so the caller takes ownership.
template <class T>
T* placed(T* trigger, float x, float z) {
    // A fresh name each call keeps entities and nodes from clashing in the one scene these tests
    // share.
    const std::string name = leveltest::nextName("TestTrigger");
    Ogre::Entity* entity = leveltest::scene()->createEntity(name, "tutorial.mesh");
    Ogre::SceneNode* node = leveltest::scene()->getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(entity);
    trigger->setEntity(entity);
    trigger->setNode(node);
    trigger->setX(x);
    trigger->setZ(z);
    trigger->setup();
    return trigger;
}

using Point = std::pair<float, float>;
}  // namespace

TEST(Trigger, FiresWithinRangeOnTheGroundPlane) {
    leveltest::emptyLevel();
    // player and birds choose what the trigger watches, playerAt and birdsAt are where the targets
    // stand, and fires is the expected count.
    const struct {
        const char* what;
        bool player, birds;
        Point playerAt;
        std::vector<Point> birdsAt;
        int fires;
    } cases[] = {
        {"player at 4.9", true, false, {14.9f, 10}, {}, 1},
        {"player at exactly 5", true, false, {15, 10}, {}, 0},
        {"player diagonal inside", true, false, {13, 13}, {}, 1},
        {"bird ignored when watching the player", true, false, {100, 100}, {{10, 10}}, 0},
        {"player ignored when watching birds", false, true, {10, 10}, {{100, 100}}, 0},
        {"second bird in range", false, true, {100, 100}, {{100, 100}, {11, 11}}, 1},
        {"two birds in range fire once", false, true, {100, 100}, {{10, 10}, {11, 11}}, 1},
        {"both: the player first", true, true, {10, 12}, {{10, 11}}, 1},
        {"both: only a bird", true, true, {50, 50}, {{10, 11}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new trigger for each case, so that one case's fired state never carries into the next.
        std::unique_ptr<CountingTrigger> trigger(placed(new CountingTrigger(), 10, 10));
        trigger->setTestsPlayer(c.player);
        trigger->setTestsBirds(c.birds);
        trigger->testTargets(&c.playerAt, c.birdsAt);
        EXPECT_EQ(trigger->fires, c.fires);
        // Checking isFired as well shows that the trigger's own state agrees with the count.
        EXPECT_EQ(trigger->isFired(), c.fires > 0);
    }
    // Each trigger is freed at the end of its case, but its entity and node stay in the scene
    // until this call.
    SceneContext::instance()->destroyScene();
}

TEST(Trigger, MusicTriggerFiresOnceAndIsReArmedByARestore) {
    leveltest::emptyLevel();
    SoundManager* sounds = SoundManager::instance();
    std::unique_ptr<MusicTrigger> trigger(
        placed(new MusicTrigger(Level::instance(), 0, "level_night.ogg"), 0, 0));
    trigger->setTestsPlayer(true);
    // A music trigger's marker is hidden in play.
    EXPECT_FALSE(trigger->getEntity()->isVisible());
    // The given file name is looked up under music/.
    EXPECT_EQ(trigger->getMusicPath(), "music/level_night.ogg");
    ASSERT_NE(sounds->findEntry("music/level_night.ogg"), nullptr);
    EXPECT_TRUE(sounds->findEntry("music/level_night.ogg")->loop);
    // This checkpoint is taken while the trigger is still armed.
    trigger->saveState();  // the level's start

    // near is 3 from the trigger and away is 40.
    const Point near{3, 0}, away{40, 0};
    trigger->testTargets(&near, {});
    EXPECT_TRUE(trigger->isFired());
    EXPECT_EQ(sounds->getMusicSources().size(), 1u);
    // With music stopped, any further firing would show up as a new source in the check below.
    sounds->stopMusic();
    // Walking away and back: it stays silent.
    trigger->testTargets(&away, {});
    trigger->testTargets(&near, {});
    EXPECT_TRUE(sounds->getMusicSources().empty());

    // Sent back to a checkpoint taken before it fired: it fires again.
    trigger->restoreState();
    EXPECT_FALSE(trigger->isFired());
    trigger->testTargets(&near, {});
    EXPECT_TRUE(trigger->isFired());
    EXPECT_EQ(sounds->getMusicSources().size(), 1u);
    // Fired before the checkpoint: it stays fired.
    trigger->saveState();
    trigger->restoreState();
    EXPECT_TRUE(trigger->isFired());
    sounds->stopMusic();

    // Far from anything the level's player could be doing, update() leaves it armed.
    std::unique_ptr<MusicTrigger> far(
        placed(new MusicTrigger(Level::instance(), 1, "level_night.ogg"), 100000, 100000));
    far->setTestsPlayer(true);
    far->setTestsBirds(true);
    // update() tests the level's own player and birds against a trigger placed at (100000,
    // 100000), so nothing comes into range during a 0.1 s frame.
    far->update(korvtest::frameEvent(0.1f));
    EXPECT_FALSE(far->isFired());
    SceneContext::instance()->destroyScene();
}
