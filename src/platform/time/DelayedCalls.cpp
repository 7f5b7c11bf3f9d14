/*
 * Keeps named operations in a heap until the game clock reaches them. The name is looked up when a
 * call is scheduled, so an unknown one is reported at once and nothing is queued. Firing pops from
 * the top until it meets a call that is not yet due. Cancelled calls stay in the heap, marked,
 * until they surface and are skipped.
 */
#include "platform/time/DelayedCalls.h"

#include "platform/log/Log.h"
#include "platform/reflect/CallbackList.h"
#include "platform/reflect/UnknownName.h"
#include "platform/scene/Component.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace platform {

namespace {
// 0.1f is slightly more than 0.1, so a call scheduled at time 1.0 with that delay falls due about
// 1.5e-9 s after frame 66 of 1/60 s steps. The tolerance lets it fire there instead of in frame
// 67.
constexpr double kTimeTolerance = 1e-6;
}

bool DelayedCalls::later(const Call& a, const Call& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
}

void DelayedCalls::schedule(Component& target, std::string_view operation, float delay) {
    const OpInfo* op = target.typeInfo().findOp(operation);
    if (!op || op->arg != ArgKind::None) {
        ReportUnknownName("cannot call " + std::string(operation) + " later on " + target.typeInfo().name +
                          ": no such operation without arguments");
        return;
    }
    const Clock& clock = Clock::instance();
    calls_.push_back({clock.time() + std::max(0.0f, delay), clock.frameCount() + 1, sequence_++,
                      target.handle(), op, false});
    std::push_heap(calls_.begin(), calls_.end(), later);
}

void DelayedCalls::cancel(const Component& target, std::string_view operation) {
    // Marked, not erased, because taking entries out of the middle would break the heap order.
    for (Call& c : calls_)
        if (c.target == target.handle() && c.op->name == operation) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.target == target.handle() && c.op->name == operation;
    });
}

void DelayedCalls::fireDue() {
    const Clock& clock = Clock::instance();
    while (!calls_.empty()) {
        const Call& top = calls_.front();
        if (top.due > clock.time() + kTimeTolerance || top.dueFrame > clock.frameCount()) break;
        std::pop_heap(calls_.begin(), calls_.end(), later);
        // Copied out before the operation runs, since that may schedule more calls and reallocate
        // calls_.
        Call call = calls_.back();
        calls_.pop_back();
        if (call.cancelled) continue;
        Component* target = Ref<Component>::fromHandle(call.target).get();
        if (!target || target->isDestroyed()) continue;
        call.op->call(*target, CallbackArg{});
    }
}

size_t DelayedCalls::count() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

}  // namespace platform
