#include "platform/anim/PunchScale.h"

#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

struct Punch {
    ObjectRef object;
    Vec3 original{1};
    Vec3 amount{0};
    double start = 0;  // game clock
    float duration = 0;
};

struct Registry {
    std::vector<Punch> punches;
    bool hooked = false;
};
Registry& Punches() {
    static Registry registry;
    return registry;
}

}  // namespace

float Tweens::punchCurve(float t) {
    if (t <= 0 || t >= 1) return 0;
    // A sine of kVibrato swings under a falling envelope; the envelope is below 1 after t = 0, so the
    // first peak stays inside the amount.
    const float envelope = (1 - t) * (1 - t);
    return envelope * std::sin(2 * math::kPi * kVibrato * t);
}

void PunchScale(SceneObject& object, Vec3 amount, float duration) {
    Registry& r = Punches();
    if (!r.hooked) {
        r.hooked = true;
        FrameLoop::instance().addHook(
            FramePhase::Animation, [] { Tweens::run(); }, Tweens::kHookOrder);
    }
    const ObjectRef ref = object.ref();
    for (Punch& p : r.punches) {
        if (p.object != ref) continue;
        object.setLocalScale(p.original);
        p.object.reset();  // dropped at the next run
    }
    if (duration <= 0) return;  // nothing to swing: the scale stays on its original
    r.punches.push_back({ref, object.localScale(), amount, Time::timeExact(), duration});
}

bool Tweens::isPunching(const SceneObject& object) {
    const ObjectRef ref = object.ref();
    for (const Punch& p : Punches().punches)
        if (p.object == ref) return true;
    return false;
}

size_t Tweens::count() {
    size_t n = 0;
    for (const Punch& p : Punches().punches)
        if (p.object) ++n;
    return n;
}

void Tweens::completeAll() {
    for (Punch& p : Punches().punches)
        if (SceneObject* o = p.object.get()) o->setLocalScale(p.original);
    Punches().punches.clear();
}

void Tweens::run() {
    auto& punches = Punches().punches;
    const double now = Time::timeExact();
    for (Punch& p : punches) {
        SceneObject* o = p.object.get();
        if (!o) continue;
        const double elapsed = now - p.start;
        // The clock's rounding must not leave a punch a frame short of its end.
        if (elapsed + 1e-6 >= p.duration) {
            o->setLocalScale(p.original);
            p.object.reset();
            continue;
        }
        o->setLocalScale(p.original + p.amount * punchCurve(static_cast<float>(elapsed / p.duration)));
    }
    punches.erase(std::remove_if(punches.begin(), punches.end(), [](const Punch& p) { return !p.object; }),
                  punches.end());
}

}  // namespace platform
