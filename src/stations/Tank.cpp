#include "stations/Tank.h"

#include "platform/math/Math.h"
#include "platform/scene/World.h"

namespace game {

ORBIT_REGISTER(Tank)

void Tank::declare(platform::TypeBuilder<Tank>& t) {
    t.field("Capacity", &Tank::Capacity);
    t.field("Amount", &Tank::Amount);
    t.field("Fluids", &Tank::Fluids);
    t.op("ResetTank", &Tank::ResetTank);
}

void Tank::AddTankAmount(float amount, JuiceColor /*juicetype*/) {
    // The amount only: the coloured layers of each kind are drawn by the tank's view.
    if (amount <= 0) {
        Amount = platform::math::Clamp(Amount + amount, 0, Capacity);
        return;
    }
    // Steps of 0.01 in floats, the remainder tested after each step: 0.03 takes three.
    for (float left = amount; left > 0; left -= 0.01f)
        Amount = platform::math::Clamp(Amount + 0.01f, 0, Capacity);
}

void Tank::ResetTank() {
    for (const platform::ObjectRef& layer : Fluids)
        if (layer) platform::World::instance().destroy(layer.get());
    Fluids.clear();
    Amount = 0;
}

}  // namespace game
