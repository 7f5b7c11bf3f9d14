/*
 * Registers the crate component and binds its slot grid for reflection.
 */
#include "stations/Crate.h"

#include "stations/SlotManager.h"

namespace game {

ORBIT_REGISTER(Crate)

void Crate::declare(platform::TypeBuilder<Crate>& t) {
    t.field("slotman", &Crate::slotman);
}

}  // namespace game
