/*
 * Runs coroutines step by step, holding each in an entry until it finishes, is stopped or loses
 * its owner. Starting one runs its first step at once; the wait types write a wake frame and time
 * into the promise, and resumeDue compares these with the clock before it steps the routine again.
 * A routine may start or stop others, or itself, while it runs. So kill only marks a running entry
 * and leaves its coroutine for step to destroy, and entries are erased only while nothing is being
 * resumed.
 */
#include "platform/time/RoutineScheduler.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace platform {

namespace {
// Clock values are sums of frame steps; a wait that ends "exactly" on a frame must not slip by one.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void WaitFrame::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().wakeFrame = Clock::instance().frameCount() + 1;
    h.promise().wakeTime = 0;
}

void WaitSeconds::await_suspend(Routine::HandleType h) const noexcept {
    // The frame check makes even a zero-second wait last until the next frame.
    h.promise().wakeFrame = Clock::instance().frameCount() + 1;
    h.promise().wakeTime = Clock::instance().time() + static_cast<double>(seconds);
}

void RoutineScheduler::start(Component& owner, Routine routine) {
    // From here on the scheduler owns the coroutine, so the refusal below has to destroy it.
    Routine::HandleType h = routine.release();
    if (!h) return;
    if (owner.isDestroyed() || !owner.object().activeInHierarchy() || !owner.object().isLive()) {
        Log::error("a routine cannot start on " + owner.object().name() + ": the object is inactive");
        h.destroy();
        return;
    }
    entries_.push_back({h, owner.handle(), false, false});
    ++owner.routineCount_;
    step(entries_.size() - 1);
}

void RoutineScheduler::step(size_t index) {
    Routine::HandleType h = entries_[index].coroutine;
    entries_[index].running = true;
    ++resuming_;
    h.resume();  // may start or stop routines: entries_ may grow, so no references across this call
    --resuming_;
    Entry& e = entries_[index];
    e.running = false;
    if (e.dead) {
        // Stopped while it ran: it finished its step, now it goes.
        h.destroy();
        e.coroutine = {};
    } else if (h.done()) {
        kill(index);
    }
}

void RoutineScheduler::kill(size_t index) {
    Entry& e = entries_[index];
    if (!e.dead) {
        e.dead = true;
        // Lowered only when the entry first dies, so stopping it twice does not count twice.
        if (auto* owner = Ref<Component>::fromHandle(e.owner).get()) --owner->routineCount_;
    }
    if (!e.running && e.coroutine) {
        Routine::HandleType h = e.coroutine;
        // Emptied before the destroy, because destructors of the coroutine's locals run in there
        // and may come back to this entry.
        e.coroutine = {};
        h.destroy();
    }
}

void RoutineScheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].owner == owner.handle()) kill(i);
}

bool RoutineScheduler::shouldDrop(const Entry& e) const {
    Component* owner = Ref<Component>::fromHandle(e.owner).get();
    if (!owner || owner->isDestroyed() || !owner->object().activeInHierarchy()) return true;
    Handle self = e.coroutine.promise().self;
    if (!self.empty()) {
        Component* c = Ref<Component>::fromHandle(self).get();
        if (!c || c->isDestroyed()) return true;
    }
    return false;
}

void RoutineScheduler::resumeDue() {
    const uint64_t frame = Clock::instance().frameCount();
    const double now = Clock::instance().time();
    const size_t n = entries_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        if (shouldDrop(entries_[i])) {
            kill(i);
            continue;
        }
        const auto& p = entries_[i].coroutine.promise();
        // In fixed mode at 1/60 s, WaitSeconds(0.5f) begun in frame 60 (time 1.0) gets wake frame
        // 61 and wake time 1.5, so it resumes in frame 90.
        if (frame < p.wakeFrame || now + kTimeTolerance < p.wakeTime) continue;
        step(i);
    }
    // Above zero, a step further up the stack still holds an index into entries_, which erasing
    // would shift.
    if (resuming_ == 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.dead && !e.coroutine; }),
                       entries_.end());
    }
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::clear() {
    for (size_t i = 0; i < entries_.size(); ++i)
        kill(i);
    // When a routine itself calls this, its entry stays behind, dead, for step to destroy and a
    // later resumeDue to erase.
    if (resuming_ == 0) entries_.clear();
}

}  // namespace platform
