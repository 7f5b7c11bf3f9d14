#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A box around the collider's centre, turned and scaled with its object.
class BoxCollider : public Collider {
    ORBIT_COMPONENT(BoxCollider, Collider)
public:
    BoxCollider() { watchShapeFields(&size, sizeof size); }
    static void declare(TypeBuilder<BoxCollider>& t);

    Vec3 size{1};  // full edge lengths in the object's local space

protected:
    Vec4 shapeKey(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec4 key) const override;
};

}  // namespace platform
