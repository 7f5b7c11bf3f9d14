#pragma once

#include <cstdint>

namespace platform {

enum class ClockMode {
    Fixed,     // every frame advances exactly one step (headless runs and tests: deterministic)
    RealTime,  // frames advance by the wall-clock time between them, capped at the target rate
};

// The game clock. It starts at 0 when the app starts and keeps running across scene loads.
class Clock {
public:
    static Clock& instance();

    void reset();
    void setMode(ClockMode mode) { mode_ = mode; }
    ClockMode mode() const { return mode_; }
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return targetFps_; }
    double fixedStep() const { return fixedStep_; }

    // Advances to the next frame; `realDelta` is the wall-clock time since the last frame.
    void beginFrame(double realDelta);
    void markSceneStart() { sceneStart_ = time_; }

    double time() const { return time_; }
    float deltaTime() const { return delta_; }
    double sceneTime() const { return time_ - sceneStart_; }
    uint64_t frameCount() const { return frame_; }

private:
    ClockMode mode_ = ClockMode::Fixed;
    int targetFps_ = 60;
    double fixedStep_ = 1.0 / 60.0;
    double time_ = 0;
    float delta_ = 0;
    double sceneStart_ = 0;
    uint64_t frame_ = 0;
};

// Shorthands the game reads the clock through.
struct Time {
    static float time() { return static_cast<float>(Clock::instance().time()); }
    static double timeExact() { return Clock::instance().time(); }
    static float deltaTime() { return Clock::instance().deltaTime(); }
    static float sceneTime() { return static_cast<float>(Clock::instance().sceneTime()); }
    static uint64_t frameCount() { return Clock::instance().frameCount(); }
    static float fixedDeltaTime() { return static_cast<float>(Clock::instance().fixedStep()); }
};

}  // namespace platform
