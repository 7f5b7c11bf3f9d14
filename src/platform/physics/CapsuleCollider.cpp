/*
 * Turns the capsule's fields and scale into a key of world radius, whole height and axis, then
 * builds the Bullet shape from that key alone. The two detail helpers hold the arithmetic, and
 * CharacterMover uses them too, with its axis fixed to y.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/BulletMath.h"

#include <algorithm>

namespace platform {

ORBIT_REGISTER(CapsuleCollider)

void CapsuleCollider::declare(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

Vec4 CapsuleCollider::shapeKey(Vec3 scale) const {
    // The enumerator's value is used as the axis index into scale, so X, Y, Z must stay 0, 1, 2.
    return detail::CapsuleKey(radius, height, static_cast<int>(direction), scale);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec4 key) const {
    return detail::MakeCapsule(key);
}

namespace detail {

Vec4 CapsuleKey(float radius, float height, int axis, Vec3 scale) {
    // The radius follows the larger of the two cross axes, the height the capsule's own axis.
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Raising the height to the diameter keeps the straight part from going negative. Radius 0.5
    // and height 2 along y under scale (1, 3, 2) give r = 1 and h = 6, leaving 4 straight; height
    // 0.5 at scale 1 becomes 1, a sphere.
    const float h = std::max(std::abs(height) * scale[axis], 2 * r);
    return {r, h, static_cast<float>(axis), 0};
}

std::unique_ptr<btCollisionShape> MakeCapsule(Vec4 key) {
    // Bullet's height is the straight part between the hemispheres.
    const float r = key.x;
    const float straight = key.y - 2 * r;
    switch (static_cast<int>(key.z)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        // Axis 1 lands here, since Bullet's plain capsule stands along y.
        default:
            return std::make_unique<btCapsuleShape>(r, straight);
    }
}

}  // namespace detail
}  // namespace platform
