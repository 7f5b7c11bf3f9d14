#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <algorithm>

namespace platform {

namespace {
struct Registry {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Animator>> pass;  // reused each frame: a pass may enable or disable animators
    bool hooked = false;
};
Registry& Animators() {
    static Registry registry;
    return registry;
}
// Animators with room kept; plain, so that an animator freed after the registry at exit may count down.
size_t g_roomKept = 0;
}  // namespace

void AnimationSystem::ensureHook() {
    Registry& r = Animators();
    if (r.hooked) return;
    r.hooked = true;
    FrameLoop::instance().addHook(
        FramePhase::Animation, [] { run(); }, kHookOrder);
}

void AnimationSystem::add(Animator& animator) {
    ensureHook();
    keepRoom(animator);
    Animators().animators.emplace_back(&animator);
}

void AnimationSystem::keepRoom(Animator& animator) {
    if (animator.roomKept_) return;
    animator.roomKept_ = true;
    Registry& r = Animators();
    const size_t wanted = ++g_roomKept;
    const size_t had = r.animators.capacity();
    if (had < wanted) r.animators.reserve(std::max(wanted, had + had / 2));
    // The pass copies the list each frame: room for it grows with the list, not in a later pass.
    if (r.pass.capacity() < r.animators.capacity()) r.pass.reserve(r.animators.capacity());
}

void AnimationSystem::releaseRoom(Animator& animator) {
    if (!animator.roomKept_) return;
    animator.roomKept_ = false;
    --g_roomKept;
}

size_t AnimationSystem::capacity() {
    return Animators().animators.capacity();
}

void AnimationSystem::remove(Animator& animator) {
    auto& list = Animators().animators;
    list.erase(std::remove(list.begin(), list.end(), Ref<Animator>(&animator)), list.end());
}

size_t AnimationSystem::count() {
    return Animators().animators.size();
}

void AnimationSystem::run() {
    Registry& r = Animators();
    r.animators.erase(std::remove_if(r.animators.begin(), r.animators.end(), [](auto& a) { return !a; }),
                      r.animators.end());
    r.pass = r.animators;
    const float dt = Time::deltaTime();
    for (const Ref<Animator>& ref : r.pass) {
        Animator* a = ref.get();
        if (a && a->isActiveAndEnabled() && !a->isDestroyed()) a->evaluate(dt);
    }
}

}  // namespace platform
