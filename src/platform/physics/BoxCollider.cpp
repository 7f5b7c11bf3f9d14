#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

ORBIT_REGISTER(BoxCollider)

void BoxCollider::declare(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size);
}

Vec4 BoxCollider::shapeKey(Vec3 scale) const {
    return Vec4(glm::abs(size) * scale, 0);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec4 key) const {
    // Bullet keeps a box's margin inside its half extents (and shrinks it for thin boxes), so the faces
    // stay exact. A flat box keeps a sliver of thickness for the distance algorithms.
    return std::make_unique<btBoxShape>(detail::ToBullet(glm::max(Vec3(key) * 0.5f, Vec3(1e-4f))));
}

}  // namespace platform
