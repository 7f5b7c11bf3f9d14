#pragma once

// The punch-scale tween: the object's scale swings about its original, first up to the original plus
// `amount`, and dies down, ending exactly on the original after `duration` seconds of game clock.
// Starting a punch on an object that is still punching finishes the running one first (its scale is
// put back on its original), so repeated punches never drift. Tweens run in the animation phase,
// after the animators, and stop quietly when their object is destroyed.

#include "platform/math/Math.h"

#include <cstddef>

namespace platform {

class SceneObject;

void PunchScale(SceneObject& object, Vec3 amount, float duration);

class Tweens {
public:
    static constexpr int kHookOrder = 10;
    // Swings before the punch has died down.
    static constexpr int kVibrato = 4;

    static bool isPunching(const SceneObject& object);
    static size_t count();
    // Puts every running punch on its end (tests, scene changes).
    static void completeAll();
    // The scale offset, as a fraction of the amount, at `t` of 0..1 through a punch: starts and ends at
    // 0 and never leaves -1..1.
    static float punchCurve(float t);

    static void run();  // the frame loop's hook
};

}  // namespace platform
