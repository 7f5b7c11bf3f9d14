#include "stations/SlotManager.h"

#include "platform/prefs/Prefs.h"
#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(SlotManager)

void SlotManager::declare(platform::TypeBuilder<SlotManager>& t) {
    t.field("Slots", &SlotManager::Slots);
    t.field("AssignedSlots_", &SlotManager::AssignedSlots_);
    t.field("prefname", &SlotManager::prefname);
    t.op("Save", &SlotManager::Save);
}

int SlotManager::GetAssignedSlots() {
    int count = 0;
    for (const platform::Ref<Slot>& slot : Slots)
        if (slot && slot->TheOwner) ++count;
    AssignedSlots_ = count;
    return count;
}

void SlotManager::Save() {
    platform::Prefs::setInt(prefname, GetAssignedSlots());
}

}  // namespace game
