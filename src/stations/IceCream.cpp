#include "stations/IceCream.h"

namespace game {

ORBIT_REGISTER(IceCream)

void IceCream::declare(platform::TypeBuilder<IceCream>& t) {
    t.field("Spawned", &IceCream::Spawned);
    t.field("Points", &IceCream::Points);
    t.op("Clear", &IceCream::Clear);
}

bool IceCream::IsFull() const {
    return Spawned.size() >= Points.size();
}

void IceCream::Clear() {
    for (const platform::ObjectRef& scoop : Spawned)
        if (scoop) scoop->setActive(false);
    Spawned.clear();
}

}  // namespace game
