/*
 * Checks the animation blender on the player mesh. Each test gets a fresh entity whose blender
 * starts on idle, drives it with blend or playOneShot and fixed addTime steps, and then reads
 * weights and time positions from the entity's animation states and the source, target and time
 * left from the blender.
 */
#include "game/player/AnimationBlender.h"
#include "game/scene/SceneContext.h"
#include "tests/support/OgreTestHarness.h"

#include <Ogre.h>
#include <gtest/gtest.h>

namespace {

// The blender on the real character: "player.mesh" carries every animation the player names.
class Blender : public ::testing::Test {
protected:
    void SetUp() override {
        korvtest::OgreTestHarness::instance();
        scene = SceneContext::instance()->getSceneManager();
        entity = scene->createEntity("player.mesh");
        blender = new AnimationBlender(entity);
        blender->init("idle");
    }
    // The blender is deleted before the entity it was built on is destroyed.
    void TearDown() override {
        delete blender;
        scene->destroyEntity(entity);
    }
    // Looks the state up by name on each call, so checks read the entity's states directly and not
    // through the blender.
    Ogre::AnimationState* state(const char* name) { return entity->getAnimationState(name); }
    float weight(const char* name) { return state(name)->getWeight(); }

    Ogre::SceneManager* scene = nullptr;
    Ogre::Entity* entity = nullptr;
    AnimationBlender* blender = nullptr;
};

TEST_F(Blender, TheCharacterCarriesEveryAnimationThePlayerNames) {
    for (const char* name : {"idle", "run_f", "walk_b", "strafe_l", "strafe_r", "jump", "fall", "attack"}) {
        ASSERT_TRUE(entity->getAllAnimationStates()->hasAnimationState(name)) << name;
        EXPECT_GT(state(name)->getLength(), 0) << name;
    }
    EXPECT_TRUE(state("idle")->getEnabled());
    EXPECT_EQ(weight("idle"), 1.0f);
    EXPECT_FALSE(state("run_f")->getEnabled());
}

TEST_F(Blender, FadeWhilePlayingMovesBothAnimations) {
    blender->blend("run_f", AnimationBlender::FadeWhilePlaying, 0.25f, true);
    blender->addTime(0.125f);
    // Halfway through the 0.25 s fade idle has dropped from 1 to 0.5 and run_f has risen to 0.5,
    // while run_f has also played the whole 0.125 s.
    EXPECT_FLOAT_EQ(weight("idle"), 0.5f);
    EXPECT_FLOAT_EQ(weight("run_f"), 0.5f);
    EXPECT_FLOAT_EQ(state("run_f")->getTimePosition(), 0.125f);
    blender->addTime(0.125f);
    // At 0.25 s the fade is complete: idle is disabled, run_f becomes the source and no target is
    // left.
    EXPECT_FALSE(state("idle")->getEnabled());
    EXPECT_EQ(weight("idle"), 0.0f);
    EXPECT_EQ(weight("run_f"), 1.0f);
    EXPECT_EQ(blender->getSource(), state("run_f"));
    EXPECT_EQ(blender->getTarget(), nullptr);
}

TEST_F(Blender, FadeThenPlayHoldsTheIncomingAnimationAtItsStart) {
    blender->blend("walk_b", AnimationBlender::FadeThenPlay, 0.25f, true);
    blender->addTime(0.125f);
    // With FadeThenPlay the incoming animation stays at time 0 for as long as it fades in.
    EXPECT_EQ(state("walk_b")->getTimePosition(), 0.0f);
    blender->addTime(0.125f);  // the fade ends; the new source advances in this same step
    blender->addTime(0.125f);
    EXPECT_GT(state("walk_b")->getTimePosition(), 0.0f);
}

TEST_F(Blender, BlendingToThePlayingAnimationDoesNotRestartIt) {
    blender->addTime(0.5f);
    blender->blend("idle", AnimationBlender::FadeThenPlay, 0.4f, true);
    // idle had already played 0.5 s, and blending to it again neither resets that position nor
    // starts a fade.
    EXPECT_FLOAT_EQ(state("idle")->getTimePosition(), 0.5f);
    EXPECT_EQ(blender->getTarget(), nullptr);
}

TEST_F(Blender, AThirdAnimationDropsWhicheverOfTheTwoWeighsLess) {
    struct Case {
        float elapsed;
        const char* kept;
        const char* dropped;
        float timeLeft;
    };
    // A fade of 1 s from idle to run_f; at 0.25 s idle still weighs more, at 0.75 s run_f does.
    const Case cases[] = {{0.25f, "idle", "run_f", 0.75f * 0.5f}, {0.75f, "run_f", "idle", 0.75f * 0.5f}};
    for (const Case& c : cases) {
        // init runs again for each case so that both cases start from idle alone.
        blender->init("idle");
        blender->blend("run_f", AnimationBlender::FadeWhilePlaying, 1.0f, true);
        blender->addTime(c.elapsed);
        blender->blend("jump", AnimationBlender::FadeWhilePlaying, 0.5f, false);
        EXPECT_EQ(blender->getSource(), state(c.kept)) << c.elapsed;
        EXPECT_FALSE(state(c.dropped)->getEnabled()) << c.elapsed;
        EXPECT_EQ(blender->getTarget(), state("jump"));
        // In both cases the heavier animation weighs 0.75, so the expected time left is 0.75 × 0.5
        // s = 0.375 s and jump starts at a weight of 1 − 0.375 / 0.5 = 0.25.
        EXPECT_FLOAT_EQ(blender->getTimeLeft(), c.timeLeft);
        EXPECT_FLOAT_EQ(weight("jump"), 1 - c.timeLeft / 0.5f);
    }
}

TEST_F(Blender, FadingBackSwapsTheTwoAnimations) {
    blender->blend("run_f", AnimationBlender::FadeWhilePlaying, 1.0f, true);
    blender->addTime(0.25f);
    blender->blend("idle", AnimationBlender::FadeWhilePlaying, 0.5f, true);
    EXPECT_EQ(blender->getSource(), state("run_f"));
    EXPECT_EQ(blender->getTarget(), state("idle"));
    // Blending back to the source swaps the two roles; the expected 0.125 s is run_f's weight of
    // 0.25 times the new 0.5 s fade.
    EXPECT_FLOAT_EQ(blender->getTimeLeft(), 0.25f * 0.5f);
}

TEST_F(Blender, SwitchReplacesAtOnce) {
    blender->blend("run_f", AnimationBlender::FadeWhilePlaying, 1.0f, true);
    blender->addTime(0.25f);
    // Switch with a duration of 0 drops both animations of the running fade at once.
    blender->blend("fall", AnimationBlender::Switch, 0, true);
    EXPECT_FALSE(state("idle")->getEnabled());
    EXPECT_FALSE(state("run_f")->getEnabled());
    EXPECT_EQ(weight("fall"), 1.0f);
    EXPECT_TRUE(state("fall")->getLoop());
    EXPECT_EQ(blender->getTimeLeft(), 0.0f);
}

TEST_F(Blender, OneShotFadesInHoldsAndFadesOutOverTheBase) {
    blender->playOneShot("attack", 0.25f, 0.25f, 0.25f, false);
    struct Step {
        float weight;
        float base;
    };
    // One entry per 0.125 s step: the one-shot fades in until 0.25 s, holds until 0.5 s, then
    // fades out, and idle takes whatever weight the one-shot leaves.
    const Step steps[] = {{0.5f, 0.5f}, {1, 0}, {1, 0}, {1, 0}, {0.5f, 0.5f}};
    for (const Step& s : steps) {
        blender->addTime(0.125f);
        EXPECT_FLOAT_EQ(weight("attack"), s.weight);
        EXPECT_FLOAT_EQ(weight("idle"), s.base);
    }
    // At 0.75 s the fade-out has finished, so the one-shot is cleared and idle is back at full
    // weight.
    blender->addTime(0.125f);
    EXPECT_EQ(blender->getOneShot(), nullptr);
    EXPECT_FALSE(state("attack")->getEnabled());
    EXPECT_EQ(weight("idle"), 1.0f);
}

TEST_F(Blender, AOneShotNamingTheBaseIsIgnored) {
    // A one-shot naming the current base is not started: idle here, and run_f after the blend
    // below.
    blender->playOneShot("idle", 0.2f, 0, 0.2f, false);
    EXPECT_EQ(blender->getOneShot(), nullptr);
    blender->blend("run_f", AnimationBlender::FadeWhilePlaying, 1.0f, true);
    blender->playOneShot("run_f", 0.2f, 0, 0.2f, false);
    EXPECT_EQ(blender->getOneShot(), nullptr);
}

}  // namespace
