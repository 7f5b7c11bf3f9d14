#pragma once

// The hop: the short flight items, cash bundles, spend effects and fluid drops make between places.
// Every frame the flier homes in on its goal by a step that grows with the flight's age (s units per
// frame, not per second, with s = T / duration) and is then lifted by sin(3.14 s) x arc: it rises
// while s is below 1 and is pressed down while s is between 1 and 2, so it hops up and falls onto the
// goal. Because the step is per frame, a flight covers ground faster at higher frame rates.

#include "platform/math/Math.h"

namespace platform {
class SceneObject;
}

namespace game {

struct Hop {
    float duration = 1;    // seconds: the time scale of the flight
    float arc = 0.4f;      // units of lift per step
    float minDist = 0.5f;  // arrival radius
    float elapsed = 0;     // T: seconds since the flight began

    // One frame of the flight toward `goal`, after `dt` more seconds: moves `flier` and answers whether
    // it has arrived, which takes both being within minDist and more than half the duration gone.
    bool Step(platform::SceneObject& flier, platform::Vec3 goal, float dt);
};

}  // namespace game
