#include "player/Hop.h"

#include "platform/scene/SceneObject.h"

#include <cmath>

namespace game {

bool Hop::Step(platform::SceneObject& flier, platform::Vec3 goal, float dt) {
    elapsed += dt;
    if (duration <= 0) {
        // No time scale: there is no arc to fly, so it lands at once rather than on NaN.
        flier.setPosition(goal);
        return true;
    }
    const float s = elapsed / duration;
    const platform::Vec3 homed = platform::math::MoveTowards(flier.position(), goal, s);
    // 3.14, not pi: the hops were tuned with it.
    flier.setPosition(homed + platform::Vec3(0, std::sin(3.14f * s) * arc, 0));
    return platform::math::Distance(flier.position(), goal) < minDist && elapsed > duration * 0.5f;
}

}  // namespace game
