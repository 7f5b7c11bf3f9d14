#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A ball around the collider's centre; its radius grows with the largest axis of its object's scale.
class SphereCollider : public Collider {
    ORBIT_COMPONENT(SphereCollider, Collider)
public:
    SphereCollider() { watchShapeFields(&radius, sizeof radius); }
    static void declare(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

protected:
    Vec4 shapeKey(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec4 key) const override;
};

}  // namespace platform
