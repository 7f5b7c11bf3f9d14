#pragma once

// A juice container: an amount within its capacity, shown as coloured layers, bottom first.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Tank : public platform::Component {
    ORBIT_COMPONENT(Tank, platform::Component)
public:
    static void declare(platform::TypeBuilder<Tank>& t);

    // Adds juice of `juicetype` in steps of 0.01 (a negative amount removes it in one step); what
    // goes beyond the capacity is lost.
    void AddTankAmount(float amount, JuiceColor juicetype);
    bool IsFull() const { return Capacity <= Amount; }
    // Destroys every layer and empties the tank, without redrawing its indicator.
    void ResetTank();

    float Capacity = 1;
    float Amount = 0;  // kept within 0..Capacity
    std::vector<platform::ObjectRef> Fluids;
};

}  // namespace game
