#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(Slot)

void Slot::declare(platform::TypeBuilder<Slot>& t) {
    t.field("TheOwner", &Slot::TheOwner);
}

}  // namespace game
