// Every creature loaded from a level file onto the play screen, animated and drawn in the real scene.

#include "game/creatures/Demon.h"
#include "game/creatures/Rabbit.h"
#include "game/creatures/Snake.h"
#include "game/level/Level.h"
#include "game/screens/PlayState.h"
#include "tests/game_creatures/CreatureFixture.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>

#include <memory>

namespace {

class CreatureScene : public CreatureFixture {
protected:
    void TearDown() override {
        screen.reset();  // deletes the player
        CreatureFixture::TearDown();
    }
    std::unique_ptr<PlayState> screen;
};

}  // namespace

TEST_F(CreatureScene, AllKindsPlayAndDrawOnThePlayScreen) {
    // The player starts on (0, 0) in a field of ground; the creatures wait on flip platforms a few
    // cells away: a demon, a rabbit, a black and a white snake (the white one on turned platforms).
    const std::string blocks = tileLine(0, 0, 0) + tileRect(-2, -2, 2, 6, 4) + tileRect(3, -2, 9, 1, 2) +
                               tileRect(3, 3, 9, 6, 3) + tileRect(3, 2, 9, 2, 4) + creatureLine(1, 5, 4, 3) +
                               creatureLine(8, 0, 2, 1) + creatureLine(3, 0, 0, 3, 3) +
                               creatureLine(3, 4, 1, 3, 2);
    load(writeLevel("creaturescene", blocks));
    ASSERT_EQ(level->getCreatures().size(), 4u);
    screen = std::make_unique<PlayState>();
    handOverPlayer();
    screen->enter(nullptr);

    Demon* demon = creature<Demon>(0);
    Rabbit* rabbit = creature<Rabbit>(1);
    Snake* black = creature<Snake>(2);
    Snake* white = creature<Snake>(3);
    ASSERT_TRUE(demon && rabbit && black && white);
    for (const char* name : {"idle", "run", "shoot", "push", "jump", "fall"})
        EXPECT_TRUE(demon->getEntity()->hasAnimationState(name)) << name;
    for (const char* name : {"idle", "jump", "fall"})
        EXPECT_TRUE(rabbit->getEntity()->hasAnimationState(name)) << name;
    EXPECT_TRUE(black->getEntity()->getAnimationState("attack")->getEnabled());
    EXPECT_TRUE(white->getEntity()->getAnimationState("attack")->getEnabled());
    EXPECT_TRUE(rabbit->getEntity()->getAnimationState("idle")->getEnabled());

    const float blackStart = black->getX(), whiteStart = white->getX();
    korvtest::OgreTestHarness& ogre = korvtest::OgreTestHarness::instance();
    // Seven seconds of play at 20 frames a second, every tenth frame drawn.
    for (int i = 0; i < 140; ++i) {
        ASSERT_TRUE(screen->frameStarted(korvtest::frameEvent(0.05f)));
        if (i % 10 == 0)
            ogre.renderFrames(1, korvtest::FrameStep);
    }
    EXPECT_NE(demon->getState(), Demon::Hidden) << "it drops in within six seconds";
    EXPECT_TRUE(demon->getEntity()->isVisible());
    EXPECT_GT(black->getX(), blackStart + 16);
    EXPECT_GT(white->getX(), whiteStart + 16);
    EXPECT_FALSE(black->body.empty());
    EXPECT_FALSE(white->body.empty());
    EXPECT_TRUE(rabbit->isAliveOrCounted());
    ogre.renderFrames(2, korvtest::FrameStep);
}
