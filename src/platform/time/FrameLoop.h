#pragma once

// One frame, in this order:
//   1. clock advance          6. routines, then due delayed calls
//   2. main-thread queue      7. late ticks
//   3. input hooks            8. animation hooks (controllers, inverse kinematics)
//   4. starts, then per physics step: fixed ticks and physics hooks
//   5. starts, frame ticks    9. render hooks
//                            10. destroy flush
//                            11. capture hooks (after the frame is drawn)
//                            12. end-of-frame hooks (preference commit, scene switch)
// Starts run before the fixed ticks and again before the frame ticks, so a component created during
// a physics step still starts before its first frame tick.

#include "platform/time/MainThreadQueue.h"

#include <functional>
#include <vector>

namespace platform {

enum class FramePhase { Input, Animation, Render, Capture, EndOfFrame };

class FrameLoop {
public:
    static FrameLoop& instance();

    using HookId = int;
    // Hooks of one phase run in ascending order, then in the order they were added.
    HookId addHook(FramePhase phase, std::function<void()> hook, int order = 0);
    HookId addPhysicsHook(std::function<void(float step)> hook, int order = 0);
    void removeHook(HookId id);

    void runFrame(double realDelta);

    MainThreadQueue& mainThread() { return mainThread_; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Back to a fresh start: no quit request, no leftover physics time. Hooks stay.
    void reset();

    // Physics steps run in the last frame (1 in fixed mode).
    int lastStepCount() const { return lastSteps_; }

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        int order;
        std::function<void()> run;
        std::function<void(float)> step;
    };
    void runPhase(FramePhase phase);
    void sortHooks();

    std::vector<Hook> hooks_;
    std::vector<Hook> physicsHooks_;
    std::vector<std::function<void()>> running_;  // the hooks of the phase under way
    std::vector<std::function<void(float)>> runningSteps_;
    HookId nextId_ = 1;
    MainThreadQueue mainThread_;
    double physicsDebt_ = 0;
    int lastSteps_ = 0;
    bool quit_ = false;
};

}  // namespace platform
