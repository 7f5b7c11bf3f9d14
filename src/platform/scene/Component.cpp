/*
 * Passes a component's requests on to the services of the World singleton and keeps the cached
 * ticking_ flag, which has to be recomputed whenever one of its four inputs changes.
 */
#include "platform/scene/Component.h"

#include "platform/scene/World.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineScheduler.h"

namespace platform {

Handle detail::ComponentHandle(const Component* component) {
    return component->handle();
}

void Component::setEnabled(bool enabled) {
    // Setting the present value again causes no refresh.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World::instance().refreshActivity(*object_);
}

void Component::setTickEnabled(bool on) {
    tickOn_ = on;
    updateTicking();
}

void Component::updateTicking() {
    ticking_ = started_ && enabledInEffect_ && tickOn_ && !destroyed_;
}

void Component::startRoutine(Routine routine) {
    World::instance().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    World::instance().routines().stopAll(*this);
}

void Component::invokeLater(std::string_view operation, float delay) {
    // A destroyed component takes no new calls, while cancelling and asking still go through to
    // the delayed calls.
    if (destroyed_) return;
    World::instance().delayedCalls().schedule(*this, operation, delay);
}

void Component::cancelInvokeLater(std::string_view operation) {
    World::instance().delayedCalls().cancel(*this, operation);
}

bool Component::isInvokingLater(std::string_view operation) const {
    return World::instance().delayedCalls().pending(*this, operation);
}

}  // namespace platform
