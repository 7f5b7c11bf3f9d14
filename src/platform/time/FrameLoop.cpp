/*
 * Drives one frame: advances the clock, then passes control through queued work, hooks and the
 * world's ticks in a fixed order. Hooks sit in two sorted lists, one filtered by phase and one run
 * per physics step; both draw ids from one counter, so an id names a single hook across the two.
 * In real-time mode elapsed time gathers in physicsDebt_ and is paid off in whole fixed steps.
 */
#include "platform/time/FrameLoop.h"

#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

namespace platform {

namespace {
// A slow frame catches up at most this many physics steps; the rest of the debt is forgiven.
constexpr int kMaxStepsPerFrame = 4;
}  // namespace

FrameLoop& FrameLoop::instance() {
    static FrameLoop loop;
    return loop;
}

void FrameLoop::sortHooks() {
    auto byOrder = [](const Hook& a, const Hook& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    };
    std::stable_sort(hooks_.begin(), hooks_.end(), byOrder);
    std::stable_sort(physicsHooks_.begin(), physicsHooks_.end(), byOrder);
}

FrameLoop::HookId FrameLoop::addHook(FramePhase phase, std::function<void()> hook, int order) {
    hooks_.push_back({nextId_, phase, order, std::move(hook), {}});
    sortHooks();
    return nextId_++;
}

FrameLoop::HookId FrameLoop::addPhysicsHook(std::function<void(float)> hook, int order) {
    // The phase is only a filler here: physics hooks are never selected by phase.
    physicsHooks_.push_back({nextId_, FramePhase::Input, order, {}, std::move(hook)});
    sortHooks();
    return nextId_++;
}

void FrameLoop::removeHook(HookId id) {
    auto match = [id](const Hook& h) { return h.id == id; };
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), match), hooks_.end());
    physicsHooks_.erase(std::remove_if(physicsHooks_.begin(), physicsHooks_.end(), match),
                        physicsHooks_.end());
}

void FrameLoop::runPhase(FramePhase phase) {
    // Copied: a hook may add or remove hooks. The copy's storage is kept, so that a frame allocates
    // nothing here once every phase has run.
    running_.clear();
    for (const Hook& h : hooks_)
        if (h.phase == phase) running_.push_back(h.run);
    for (const std::function<void()>& run : running_)
        run();
}

void FrameLoop::reset() {
    quit_ = false;
    physicsDebt_ = 0;
    lastSteps_ = 0;
}

void FrameLoop::runFrame(double realDelta) {
    Clock& clock = Clock::instance();
    World& world = World::instance();
    clock.beginFrame(realDelta);

    mainThread_.drain();
    runPhase(FramePhase::Input);

    world.runStarts();
    int steps = 1;
    const double step = clock.fixedStep();
    // Fixed mode keeps the single step. Here, with 1/60 s steps, a 0.025 s frame runs one step and
    // leaves about 0.0083 s, so the next such frame runs two. A 0.1 s frame is worth six steps but
    // runs four, and the two left over are dropped.
    if (clock.mode() == ClockMode::RealTime) {
        physicsDebt_ += clock.deltaTime();
        // The small addition keeps a debt that rounding left just under a whole step from losing
        // that step to truncation.
        steps = static_cast<int>((physicsDebt_ + 1e-9) / step);
        steps = std::min(steps, kMaxStepsPerFrame);
        physicsDebt_ = std::max(0.0, physicsDebt_ - steps * step);
        if (physicsDebt_ > step) physicsDebt_ = 0;
    }
    lastSteps_ = steps;
    for (int i = 0; i < steps; ++i) {
        world.runFixedTicks(static_cast<float>(step));
        // Copied afresh for each step, so a hook may add or remove physics hooks; the change shows
        // from the next step on.
        runningSteps_.clear();
        for (const Hook& h : physicsHooks_)
            runningSteps_.push_back(h.step);
        for (const std::function<void(float)>& run : runningSteps_)
            run(static_cast<float>(step));
    }

    world.runStarts();
    world.runTicks();
    world.routines().resumeDue();
    world.delayedCalls().fireDue();
    world.runLateTicks();

    runPhase(FramePhase::Animation);
    runPhase(FramePhase::Render);
    world.flushDestroyed();
    runPhase(FramePhase::Capture);
    runPhase(FramePhase::EndOfFrame);
}

}  // namespace platform
