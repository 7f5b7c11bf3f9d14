/*
 * Runs scale punches one frame at a time and checks the path the scale takes from start to end.
 * PunchScale starts a tween on the object, step() advances the game by 1/60 s, and Tweens tells
 * which tweens still run. The last test samples the punch curve alone, without an object or a
 * clock. End scales are compared exactly, because a punch has to restore the starting scale and
 * not just come near it.
 */
#include "support/EngineFixture.h"

#include "platform/anim/PunchScale.h"
#include "platform/scene/SceneObject.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

class PunchScaleTest : public testing_support::EngineFixture {
protected:
    // Tweens are completed before the base fixture tears down, so a punch that a test left running
    // can't reach the next one.
    void TearDown() override {
        Tweens::completeAll();
        EngineFixture::TearDown();
    }
};

TEST_F(PunchScaleTest, SwingsAboutTheOriginalWithinTheAmountAndEndsExactlyOnIt) {
    SceneObject* icon = make("Icon");
    icon->setLocalScale({2, 3, 1});
    PunchScale(*icon, {1, 1, 1}, 1.5f);
    Vec3 highest{0}, lowest{100};
    int crossings = 0;
    float last = 0;
    // 1.5 s is 90 frames; the loop stops one short, so the punch must still be running in each of
    // them.
    for (int frame = 0; frame < 89; ++frame) {
        step();
        const Vec3 s = icon->localScale();
        highest = glm::max(highest, s);
        lowest = glm::min(lowest, s);
        const float offset = s.x - 2;
        // last holds the latest non-zero offset, so a frame exactly on 2 doesn't hide a crossing:
        // 0.1, 0, -0.1 counts once.
        if (offset * last < 0) ++crossings;
        if (offset != 0) last = offset;
        ASSERT_TRUE(Tweens::isPunching(*icon)) << "frame " << frame;
    }
    EXPECT_LE(highest.x, 3.0f);
    EXPECT_LE(highest.y, 4.0f);
    EXPECT_GT(highest.x, 2.75f);  // a real punch, not a twitch
    EXPECT_LT(lowest.x, 2.0f);    // and it swings back below the original
    EXPECT_GE(crossings, 4);
    step();  // 1.5 s
    EXPECT_EQ(icon->localScale(), Vec3(2, 3, 1));
    EXPECT_FALSE(Tweens::isPunching(*icon));
    step(10);
    EXPECT_EQ(icon->localScale(), Vec3(2, 3, 1));
}

TEST_F(PunchScaleTest, ASecondPunchFinishesTheRunningOneFirst) {
    SceneObject* icon = make("Icon");
    PunchScale(*icon, {1, 1, 1}, 1.5f);
    step(5);
    ASSERT_NE(icon->localScale(), Vec3(1));
    PunchScale(*icon, {0.5f, 0.5f, 0.5f}, 1.0f);
    EXPECT_EQ(icon->localScale(), Vec3(1));  // the first one jumped to its end
    EXPECT_EQ(Tweens::count(), 1u);
    step(59);
    EXPECT_LE(icon->localScale().x, 1.5f);
    step(1);
    EXPECT_EQ(icon->localScale(), Vec3(1));  // on the true original, not on a mid-swing scale
    EXPECT_EQ(Tweens::count(), 0u);
}

TEST_F(PunchScaleTest, ADestroyedObjectEndsItsPunchQuietly) {
    SceneObject* icon = make("Icon");
    SceneObject* other = make("Other");
    PunchScale(*icon, {1, 1, 1}, 1.0f);
    PunchScale(*other, {1, 1, 1}, 1.0f);
    step(3);
    // Destroyed in mid-punch: its tween has to drop out of the count while the other one runs on
    // to its end.
    world().destroy(icon);
    step(3);
    EXPECT_EQ(Tweens::count(), 1u);
    step(60);
    EXPECT_EQ(other->localScale(), Vec3(1));
}

TEST(PunchCurve, StartsAndEndsAtZeroAndStaysInsideTheAmount) {
    EXPECT_EQ(Tweens::punchCurve(0), 0.0f);
    EXPECT_EQ(Tweens::punchCurve(1), 0.0f);
    float highest = 0;
    for (int i = 0; i <= 10000; ++i) {
        const float v = Tweens::punchCurve(i / 10000.0f);
        ASSERT_LE(std::fabs(v), 1.0f);
        highest = std::max(highest, v);
    }
    EXPECT_GT(highest, 0.8f);
}

}  // namespace
