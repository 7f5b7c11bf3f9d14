/*
 * Carries a pooled effect along a hop to the place its target stands at in that frame, turning it
 * on the way, and switches it off on arrival. SetUp arms a flight by storing the target and
 * zeroing T, but neither places nor activates the object. After that, tick does the rest.
 */
#include "core/CashSpend.h"

#include "platform/time/Clock.h"
#include "player/Hop.h"

namespace game {

ORBIT_REGISTER(CashSpend)

void CashSpend::declare(platform::TypeBuilder<CashSpend>& t) {
    t.field("Target", &CashSpend::Target);
    t.field("WaitTimestamp", &CashSpend::WaitTimestamp);
    t.field("Speed", &CashSpend::Speed);
    t.field("randpos", &CashSpend::randpos);
    t.field("randtimestamp", &CashSpend::randtimestamp);
    t.field("ingamecash", &CashSpend::ingamecash);
    t.field("duration", &CashSpend::duration);
    t.field("VectorArc", &CashSpend::VectorArc);
    t.field("T", &CashSpend::T);
    t.field("ChangeAmount", &CashSpend::ChangeAmount);
}

void CashSpend::SetUp(platform::SceneObject* _Target, float Which, bool InGameCash, int changeamount) {
    Target = _Target;
    T = 0;
    ingamecash = InGameCash;
    WaitTimestamp = platform::Time::time() + 0.4f + Which / 100.0f;
    ChangeAmount = changeamount;
}

void CashSpend::tick() {
    platform::SceneObject& effect = object();
    platform::SceneObject* target = Target.get();
    // With its spending point gone there is nowhere to fly: back to the pool rather than using up a
    // place in it for good.
    if (!target) {
        effect.setActive(false);
        return;
    }
    const float dt = platform::Time::deltaTime();
    // The hop is a local rebuilt each frame, so T goes in here and is read back after the step;
    // without that the flight would not advance in time.
    Hop hop{duration, VectorArc, 0.5f, T};
    const bool arrived = hop.Step(effect, target->position(), dt);
    T = hop.elapsed;
    effect.rotate(platform::Vec3(0, 1, 0), 100 * dt, platform::Space::World);
    if (arrived) effect.setActive(false);
}

}  // namespace game
