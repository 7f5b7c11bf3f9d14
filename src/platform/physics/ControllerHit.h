#pragma once

#include "platform/math/Math.h"

namespace platform {

class CharacterMover;
class Collider;

// A collider a character mover touched during one move, delivered to the components of the mover's
// object as Component::onControllerHit from inside the move call. The pointers live for that call.
struct ControllerHit {
    Collider* collider = nullptr;
    CharacterMover* mover = nullptr;
    Vec3 point{0};          // the contact, in world space
    Vec3 normal{0};         // unit, the touched surface's normal at the contact
    Vec3 moveDirection{0};  // unit, the direction the mover was going when it touched
    float moveLength = 0;   // how far it was going in that direction

    SceneObject& object() const;
};

}  // namespace platform
