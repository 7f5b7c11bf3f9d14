/*
 * Drives the engine clock through the frame loop and checks the time it reports, in fixed steps
 * and in real time. Scene time, stall clamping and work posted across threads are read after whole
 * frames have run.
 */
#include "support/EngineFixture.h"

#include "platform/scene/Component.h"

#include <atomic>
#include <thread>

using namespace platform;

namespace {

using ClockTest = testing_support::EngineFixture;

TEST_F(ClockTest, FixedStepIsExactOverSixHundredFrames) {
    step(600);
    EXPECT_EQ(Clock::instance().time(), 10.0);
    EXPECT_EQ(Time::time(), 10.0f);
    EXPECT_EQ(Time::frameCount(), 600u);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
}

TEST_F(ClockTest, RealTimeFramesFollowTheWallClockWithinLimits) {
    Clock& clock = Clock::instance();
    clock.setMode(ClockMode::RealTime);
    FrameLoop::instance().runFrame(0.05);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    // 0.05 s holds three steps of 1/60 s.
    EXPECT_EQ(FrameLoop::instance().lastStepCount(), 3);
    FrameLoop::instance().runFrame(5.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f) << "a stall is clamped";
    // The stalled frame adds only its clamped 0.1 s to the earlier 0.05 s, not the full 5 s.
    EXPECT_NEAR(clock.time(), 0.15, 1e-9);
}

TEST_F(ClockTest, SceneClockRestartsWithAnActivatedScene) {
    step(30);
    Scene& next = world().createScene("Next", 1);
    world().activateScene(next);
    step(6);
    // Six frames since activation give 0.1 s, while total time keeps all 36 frames.
    EXPECT_NEAR(Time::sceneTime(), 0.1f, 1e-6);
    EXPECT_NEAR(Time::time(), 0.6f, 1e-6);
}

TEST_F(ClockTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    std::atomic<int> ran{0};
    std::thread poster([&] { FrameLoop::instance().mainThread().post([&] { ran = ran + 1; }); });
    poster.join();
    EXPECT_EQ(ran, 0);
    step();
    EXPECT_EQ(ran, 1);
}

}  // namespace
