#include "platform/math/Math.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <utility>

using namespace platform;
using namespace platform::math;

namespace {

TEST(Math, EulerAnglesReadBackWhatWasSet) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {350, 45, 5}, {80, 270, 0}, {30, 0, 200}};
    for (Vec3 e : cases) {
        Vec3 back = EulerAngles(Euler(e));
        Quat a = Euler(e), b = Euler(back);
        EXPECT_LT(Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.x, e.x, 0.01f);
        EXPECT_NEAR(back.y, e.y, 0.01f);
    }
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quat q = Euler(90, 90, 0);
    Vec3 f = q * kForward;  // x turns forward down, then y leaves down alone
    EXPECT_NEAR(f.y, -1, 1e-5);
    Vec3 r = q * kRight;  // y turns right to back
    EXPECT_NEAR(r.z, -1, 1e-5);
}

// Bone poses feed the grips carried stacks hang on, so the shortcut for zero angles must give what
// the library's turns give bit for bit, the sign of each zero included.
TEST(Math, EulerGivesTheLibrarysTurnsBitForBit) {
    const Vec3 cases[] = {{0, 0, 0},      {-0.0f, 0, 0},  {0, -0.0f, 0}, {0, 0, -0.0f},
                          {-75, 0, 0},    {0, 0, 3.5f},   {10, 20, 30},  {-0.0f, 90, 0},
                          {1e-30f, 0, 0}, {0, 1e-44f, 0}, {720, 0, -45}, {-360, -0.0f, 0}};
    for (Vec3 e : cases) {
        const Quat library = glm::angleAxis(e.y * kDegToRad, kUp) * glm::angleAxis(e.x * kDegToRad, kRight) *
                             glm::angleAxis(e.z * kDegToRad, kForward);
        EXPECT_TRUE(SameBits(Euler(e), library)) << e.x << "," << e.y << "," << e.z;
    }
}

// A hand goal turns the hand all the way: that case is worked out on a shorter path that must give
// glm's answer bit for bit, on either side of the sphere and for rotations nearly alike.
TEST(Math, SlerpAllTheWayGivesTheLibrarysAnswerBitForBit) {
    const std::pair<Quat, Quat> cases[] = {
        {Euler(0, 0, 0), Euler(0, 90, 0)},       {Euler(10, 20, 30), Euler(-40, 170, 5)},
        {Euler(0, 10, 0), -Euler(0, 50, 0)},     {Euler(0, 0, 0), Euler(0, 0.001f, 0)},
        {Euler(5, 5, 5), Euler(5, 5, 5)},        {Quat(2, 0, 0, 0), Quat(0, 0, 3, 0)},
        {Euler(80, -30, 0), Euler(-80, 150, 0)}, {Euler(0, 179, 0), Euler(0, -179, 0)},
    };
    for (const auto& [a, b] : cases) {
        const Quat library = glm::slerp(Normalized(a), Normalized(b), 1.0f);
        EXPECT_TRUE(SameBits(Slerp(a, b, 1), library)) << glm::dot(a, b);
        EXPECT_TRUE(SameBits(Slerp(a, b, 7), library)) << "clamped to 1";
        EXPECT_TRUE(SameBits(Slerp(a, b, 0.25f), glm::slerp(Normalized(a), Normalized(b), 0.25f)));
    }
}

TEST(Math, MoveTowardsStopsExactlyOnTheTarget) {
    EXPECT_EQ(MoveTowards(Vec3(0, 0, 0), Vec3(1, 0, 0), 0.4f), Vec3(0.4f, 0, 0));
    EXPECT_EQ(MoveTowards(Vec3(0.9f, 0, 0), Vec3(1, 0, 0), 0.4f), Vec3(1, 0, 0));
    EXPECT_EQ(MoveTowards(2.0f, 1.0f, 5.0f), 1.0f);
}

TEST(Math, LerpAndSlerpClampTheirFactor) {
    EXPECT_EQ(Lerp(Vec3(0), Vec3(2), 5.0f), Vec3(2));
    EXPECT_EQ(Lerp(Vec3(0), Vec3(2), -1.0f), Vec3(0));
    Quat target = Euler(0, 90, 0) * 3.0f;  // not unit length
    EXPECT_LT(Angle(Slerp(kIdentity, target, 2.0f), Euler(0, 90, 0)), 0.01f);
}

TEST(Math, RoundingTakesHalvesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2}, {2.5f, 2},
                                           {-0.5f, 0}, {2.6f, 3}, {49.5f, 50}};
    for (auto [v, expected] : cases)
        EXPECT_EQ(RoundToInt(v), expected) << v;
}

TEST(Math, LookRotationPointsForwardWithWorldUp) {
    Quat q = LookRotation({1, 0, 1});
    Vec3 f = q * kForward;
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((q * kUp).y, 1, 1e-5);
    EXPECT_EQ(LookRotation(Vec3(0)), kIdentity);
    Vec3 down = LookRotation({0, -1, 0}) * kForward;
    EXPECT_NEAR(down.y, -1, 1e-5);
}

TEST(RandomTest, RangesKeepTheirBounds) {
    Random& r = Random::instance();
    r.seed(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-1, 1);
        ASSERT_TRUE(v == -1 || v == 0) << "the upper bound is excluded";
        sawMin |= v == -1;
        float f = r.range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        Vec2 p = r.insideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.range(5, 5), 5);
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
    Random& r = Random::instance();
    r.seed(42);
    int a = r.range(0, 1000000);
    r.seed(42);
    EXPECT_EQ(r.range(0, 1000000), a);
}

}  // namespace
