#pragma once

// A reward star on the screen canvas: it jitters up and down for a moment, then flies into its
// target and is gone once within 1 unit of it.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Star : public platform::Component {
    ORBIT_COMPONENT(Star, platform::Component)
public:
    static void declare(platform::TypeBuilder<Star>& t);

    // `Which` is the star's place in its batch: the stars of one batch leave 10 ms apart.
    void SetUp(platform::SceneObject* transform, float Which);

    void tick() override;

    platform::ObjectRef Target;
    float WaitTimestamp = 0;  // game clock: jitters until then, then flies
    float Speed = 20;         // easing rate, per second
    platform::Vec3 randpos{0};
    float randtimestamp = 0;  // game clock: next jitter point
    float multiplier = 1;     // which way the next jitter goes
};

}  // namespace game
