#pragma once

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace platform {

// One collider a ray met. The pointer lives for the frame: read it before the frame ends.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};      // unit, facing the ray's origin
    float distance = 0;  // from the origin along the ray

    SceneObject& object() const { return collider->object(); }
};

}  // namespace platform
