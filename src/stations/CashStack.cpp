/*
 * Turns a payment into a pooled bundle that flies from the till to a place in the pile. The place
 * is settled first, then the bundle is fetched, positioned, bound to its slot, shown and sent off.
 */
#include "stations/CashStack.h"

#include "core/GameManager.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/TheCash.h"

namespace game {

ORBIT_REGISTER(CashStack)

void CashStack::declare(platform::TypeBuilder<CashStack>& t) {
    t.field("slotman", &CashStack::slotman);
    t.field("Cashpref", &CashStack::Cashpref);
    t.field("SpawnPos", &CashStack::SpawnPos);
}

void CashStack::onStart() {
    // A bundle waits under the pile for the moment between the pool and its place.
    object().reserveChildren(object().childCount() + 1);
}

bool CashStack::AddCash(Slot* AvailableSlot) {
    SlotManager* grid = slotman.get();
    // Looked up before the pool is asked, so a full pile draws no bundle. A slot passed in is used
    // without a check that it is free.
    Slot* slot = AvailableSlot ? AvailableSlot : (grid ? grid->CheckAvaiableSlots(&object()) : nullptr);
    if (!slot) return false;
    GameManager* gm = GameManager::instance.get();
    PoolManager* pools = gm ? gm->poolman.get() : nullptr;
    platform::SceneObject* bundle = pools ? pools->GetCash(&object()) : nullptr;
    if (!bundle) return false;
    // Without a till the bundle starts from the pile itself.
    const platform::SceneObject& from = SpawnPos ? *SpawnPos : object();
    // Moved while not yet switched on here, so a reused bundle does not show at its former place.
    bundle->setPositionAndRotation(from.position(), from.rotation());
    if (SlotOwner* owner = bundle->getComponent<SlotOwner>()) owner->TargetSlot = slot;
    // The slot is claimed at take-off, not on landing, so it already counts as owned while the
    // bundle is in the air.
    slot->TheOwner = bundle;
    bundle->setActive(true);
    platform::SceneObject& place = slot->object();
    if (TheCash* cash = bundle->getComponent<TheCash>()) cash->MoveToTarget(&place);
    bundle->setRotation(place.rotation());
    bundle->setParent(&place);
    return true;
}

}  // namespace game
