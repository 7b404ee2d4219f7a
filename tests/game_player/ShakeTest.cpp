#include "game/camera/ShakeEffectList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TEST(Shake, AnEffectRunsItsStepsThenIsRestoredAndRemovedOnTheNextUpdate) {
    ShakeEffectList* list = ShakeEffectList::instance();
    list->clear();
    float value = 3.0f;
    list->add(value).start(5.0f, 0.05f, 0.1f, 0.25f);
    std::srand(7);
    // 0.25 s stepped by 0.1: three running steps (0.15, 0.05, -0.05 left), removed at the fourth.
    for (int i = 0; i < 3; ++i) {
        list->update(0.1f);
        EXPECT_EQ(list->size(), 1u) << i;
        EXPECT_LE(std::fabs(value - 3.0f), 5.0f);
    }
    EXPECT_NE(value, 3.0f);
    list->update(0.1f);
    EXPECT_EQ(list->size(), 0u);
    EXPECT_EQ(value, 3.0f);
}

TEST(Shake, OffsetsStayWithinTheAmplitudeAndApproachTheirTargetSmoothly) {
    float value = 0;
    ShakeEffect effect(value);
    effect.start(10.0f, 0.025f, 0.1f, 100.0f);
    std::srand(1);
    float previous = 0;
    for (int i = 0; i < 200; ++i) {
        effect.update(0.01f);
        EXPECT_LE(std::fabs(value), 10.0f);
        // Each 1/60 s covers a tenth of the way to a target inside the amplitude, a step of 0.01 s less.
        EXPECT_LE(std::fabs(value - previous), 0.1f * 20.0f + 1e-4f);
        previous = value;
    }
    effect.restore();
    EXPECT_EQ(value, 0.0f);
}

TEST(Shake, OverlappingShakesRestoreTheValuesTheyCaptured) {
    ShakeEffectList* list = ShakeEffectList::instance();
    list->clear();
    float together = 1.0f;
    list->add(together).start(5, 0.05f, 0.1f, 0.25f);
    list->add(together).start(5, 0.05f, 0.1f, 0.25f);  // captures the same start value
    for (int i = 0; i < 5; ++i)
        list->update(0.1f);
    EXPECT_EQ(together, 1.0f);

    float later = 1.0f;
    list->add(later).start(5, 0.05f, 0.1f, 0.15f);
    list->update(0.1f);
    const float shaken = later;
    list->add(later).start(5, 0.05f, 0.1f, 0.5f);  // captures the shaken value
    for (int i = 0; i < 8; ++i)
        list->update(0.1f);
    EXPECT_EQ(list->size(), 0u);
    EXPECT_EQ(later, shaken);  // the last one removed decides
}

TEST(Shake, ClearingRestoresEveryFloatBeforeItsOwnerGoes) {
    ShakeEffectList* list = ShakeEffectList::instance();
    list->clear();
    float held[3] = {1, 2, 3};
    for (float& f : held)
        list->add(f).start(5, 0.05f, 0.1f, 10);
    list->update(0.1f);
    list->clear();
    EXPECT_EQ(list->size(), 0u);
    EXPECT_EQ(held[0], 1.0f);
    EXPECT_EQ(held[1], 2.0f);
    EXPECT_EQ(held[2], 3.0f);
}

}  // namespace
