#pragma once

// A punch of its object's scale: locks, tutorial markers and the rating icon pulse to draw the eye.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Bounce : public platform::Component {
    ORBIT_COMPONENT(Bounce, platform::Component)
public:
    static void declare(platform::TypeBuilder<Bounce>& t);

    void DoPulse();
    void _Bounce();
    // DoPulse after `TheT` seconds.
    void DelayBounce(float TheT);
};

}  // namespace game
