#pragma once

// Runs the animation pass of every active and enabled animator, in the order they were enabled, in
// the frame's animation phase. The pass hooks itself into the frame loop when the first animator is
// enabled.

#include "platform/scene/Handle.h"

#include <vector>

namespace platform {

class Animator;

class AnimationSystem {
public:
    // Animators first, then tweens (order 10), so a tween has the last word on a scale.
    static constexpr int kHookOrder = 0;

    static void add(Animator& animator);
    static void remove(Animator& animator);
    // Room in the registry for the animator from now until it is destroyed, whether or not it is
    // enabled: an animator made ahead of play (a pool's stock) is then added without growing it.
    // Adding keeps room too; keeping it twice counts once.
    static void keepRoom(Animator& animator);
    static void releaseRoom(Animator& animator);
    static size_t capacity();
    static size_t count();
    // One pass over every animator (the frame loop's hook).
    static void run();

private:
    static void ensureHook();
};

}  // namespace platform
