/*
 * Puts an item into a slot and links the two both ways: the slot records the item as TheOwner, and
 * the item's SlotOwner, if it has one, records the slot.
 */
#include "stations/ItemManager.h"

#include "player/TheItem.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"

namespace game {

ORBIT_REGISTER(ItemManager)

void ItemManager::declare(platform::TypeBuilder<ItemManager>& t) {
    t.field("slotman", &ItemManager::slotman);
}

bool ItemManager::AddItem(platform::SceneObject* Go, Slot* AvailableSlot) {
    if (!Go) return false;
    // A slot named by the caller is used without a check that it is free.
    Slot* slot = AvailableSlot;
    if (!slot) {
        SlotManager* grid = slotman.get();
        slot = grid ? grid->CheckAvaiableSlots(Go) : nullptr;
    }
    if (!slot) return false;
    if (TheItem* item = Go->getComponent<TheItem>()) item->MoveToTarget(&slot->object());
    // Items lie tilted by 90 degrees about x in every holder.
    Go->setEulerAngles({90, 0, 0});
    Go->setParent(&slot->object());
    slot->TheOwner = Go;
    if (SlotOwner* owner = Go->getComponent<SlotOwner>()) owner->TargetSlot = slot;
    return true;
}

}  // namespace game
