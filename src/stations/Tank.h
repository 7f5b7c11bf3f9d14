#pragma once

// A juice container: an amount within its capacity, shown as coloured layers, bottom first.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Tank : public platform::Component {
    ORBIT_COMPONENT(Tank, platform::Component)
public:
    static void declare(platform::TypeBuilder<Tank>& t);

    // Destroys every layer and empties the tank, without redrawing its indicator.
    void ResetTank();

    float Capacity = 1;
    float Amount = 0;  // kept within 0..Capacity
    std::vector<platform::ObjectRef> Fluids;
};

}  // namespace game
