#pragma once

// Spins its object about its own axes: fans, blades, wheels, signs.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Rotate : public platform::Component {
    ORBIT_COMPONENT(Rotate, platform::Component)
public:
    static void declare(platform::TypeBuilder<Rotate>& t);

    void tick() override;

    float Speed = 5;
    platform::Vec3 Dir{0};  // degrees per second per unit of Speed, about the object's own axes
};

}  // namespace game
