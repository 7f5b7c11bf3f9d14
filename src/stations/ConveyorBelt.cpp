#include "stations/ConveyorBelt.h"

namespace game {

ORBIT_REGISTER(ConveyorBelt)

void ConveyorBelt::declare(platform::TypeBuilder<ConveyorBelt>& t) {
    t.field("ActiveItem", &ConveyorBelt::ActiveItem);
}

}  // namespace game
