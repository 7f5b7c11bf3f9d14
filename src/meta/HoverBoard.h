#pragma once

// The board model under the player while the hoverboard bonus runs. The player sets its wheel speed
// every frame from the squared length of its input.

#include "platform/scene/Component.h"

namespace game {

class HoverBoard : public platform::Component {
    ORBIT_COMPONENT(HoverBoard, platform::Component)
public:
    static void declare(platform::TypeBuilder<HoverBoard>& t);

    void SetSpeed(float Amount) { Speed = Amount; }

    float Speed = 0;  // what the wheels spin at
};

}  // namespace game
