/*
 * Folds radius and scale into a one-number key, from which alone makeShape builds the Bullet
 * sphere, never smaller than 1e-4.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

namespace platform {

ORBIT_REGISTER(SphereCollider)

void SphereCollider::declare(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius);
}

Vec4 SphereCollider::shapeKey(Vec3 scale) const {
    // Radius -0.5 under scale (1, 3, 2) gives 1.5.
    return {std::abs(radius) * std::max({scale.x, scale.y, scale.z}), 0, 0, 0};
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec4 key) const {
    return std::make_unique<btSphereShape>(std::max(key.x, 1e-4f));
}

}  // namespace platform
