/*
 * Registers the link from an object to its slot and queue place; plain data.
 */
#include "stations/SlotOwner.h"

#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(SlotOwner)

void SlotOwner::declare(platform::TypeBuilder<SlotOwner>& t) {
    t.field("TargetSlot", &SlotOwner::TargetSlot);
    t.field("CurrentPos", &SlotOwner::CurrentPos);
}

}  // namespace game
