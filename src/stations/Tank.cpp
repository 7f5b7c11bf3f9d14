#include "stations/Tank.h"

#include "platform/scene/World.h"

namespace game {

ORBIT_REGISTER(Tank)

void Tank::declare(platform::TypeBuilder<Tank>& t) {
    t.field("Capacity", &Tank::Capacity);
    t.field("Amount", &Tank::Amount);
    t.field("Fluids", &Tank::Fluids);
    t.op("ResetTank", &Tank::ResetTank);
}

void Tank::ResetTank() {
    for (const platform::ObjectRef& layer : Fluids)
        if (layer) platform::World::instance().destroy(layer.get());
    Fluids.clear();
    Amount = 0;
}

}  // namespace game
