#include "platform/time/Clock.h"

#include <algorithm>

namespace platform {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

void Clock::reset() {
    time_ = 0;
    delta_ = 0;
    sceneStart_ = 0;
    frame_ = 0;
}

void Clock::setTargetFrameRate(int fps) {
    targetFps_ = std::max(1, fps);
}

void Clock::beginFrame(double realDelta) {
    ++frame_;
    if (mode_ == ClockMode::Fixed) {
        // Computed from the frame count, not summed, so 600 frames are exactly 10 s.
        time_ = static_cast<double>(frame_) * fixedStep_;
        delta_ = static_cast<float>(fixedStep_);
    } else {
        // A long stall (debugger, window drag) must not teleport everything.
        double d = std::clamp(realDelta, 0.0, 0.1);
        time_ += d;
        delta_ = static_cast<float>(d);
    }
}

}  // namespace platform
