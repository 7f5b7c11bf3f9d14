#pragma once

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

// A capsule around the collider's centre along one of its object's local axes. The height is the
// whole length, hemispheres included; it never gets shorter than the diameter.
class CapsuleCollider : public Collider {
    ORBIT_COMPONENT(CapsuleCollider, Collider)
public:
    enum class Direction { X, Y, Z };
    ORBIT_NESTED_ENUM(Direction, X, Y, Z)

    static void declare(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;
    float height = 2;
    Direction direction = Direction::Y;

    CapsuleCollider() {
        watchShapeFields(
            &radius, reinterpret_cast<const char*>(&direction + 1) - reinterpret_cast<const char*>(&radius));
    }

protected:
    Vec4 shapeKey(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec4 key) const override;
};

namespace detail {
// World radius and height of a capsule along `axis` (0 x, 1 y, 2 z) under an absolute scale.
Vec4 CapsuleKey(float radius, float height, int axis, Vec3 scale);
std::unique_ptr<btCollisionShape> MakeCapsule(Vec4 key);
}  // namespace detail

}  // namespace platform
