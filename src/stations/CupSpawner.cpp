/*
 * Spawns pooled items into the first free slot of a grid. With AutoSpawn on, tick asks
 * ManualAutoSpawn, which lets Spawn through when the clock allows; other code can call either
 * directly. Spawn finds the slot, draws from the pool that fits CupPref, sends the item hopping
 * and records it in the ItemManager on the same object. Only then does tick fill the grid inside
 * the new item.
 */
#include "stations/CupSpawner.h"

#include "core/GameManager.h"
#include "platform/time/Clock.h"
#include "player/TheItem.h"
#include "stations/Cup.h"
#include "stations/ItemManager.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"

namespace game {

ORBIT_REGISTER(CupSpawner)

void CupSpawner::declare(platform::TypeBuilder<CupSpawner>& t) {
    t.field("CupPref", &CupSpawner::CupPref);
    t.field("SpawnRate", &CupSpawner::SpawnRate);
    t.field("SpawnTimestamp", &CupSpawner::SpawnTimestamp);
    t.field("slotman", &CupSpawner::slotman);
    t.field("SpawnPos", &CupSpawner::SpawnPos);
    t.field("AutoSpawn", &CupSpawner::AutoSpawn);
    t.field("FilllItem", &CupSpawner::FilllItem);
    t.op("Spawn", &CupSpawner::Spawn);
    t.op("ManualAutoSpawn", &CupSpawner::ManualAutoSpawn);
}

void CupSpawner::onStart() {
    // The first timed spawn waits 1 s from the start, whatever SpawnRate is.
    SpawnTimestamp = platform::Time::time() + 1;
}

void CupSpawner::tick() {
    if (!AutoSpawn) return;
    platform::SceneObject* item = ManualAutoSpawn();
    if (!item || !FilllItem) return;
    if (SlotManager* inside = item->getComponentInChildren<SlotManager>()) inside->Fill(FilllItem.get(), {});
}

platform::SceneObject* CupSpawner::ManualAutoSpawn() {
    const float now = platform::Time::time();
    if (SpawnTimestamp >= now) return nullptr;
    // The next turn is booked before Spawn is tried, so a failed try costs a full interval too:
    // with a rate of 1, a try at 10.0 on a full grid is followed by one after 11.0, even if a slot
    // frees at 10.1.
    SpawnTimestamp = now + SpawnRate;
    return Spawn();
}

bool CupSpawner::IsFull() {
    SlotManager* grid = slotman.get();
    // A missing grid counts as full.
    return !grid || !grid->CheckAvaiableSlots(&object());
}

platform::SceneObject* CupSpawner::Spawn() {
    SlotManager* grid = slotman.get();
    Slot* slot = grid ? grid->CheckAvaiableSlots(&object()) : nullptr;
    // Without its own item grid the slot would never be taken, and a new item would come every time.
    ItemManager* items = getComponent<ItemManager>();
    if (!slot || !CupPref || !items) return nullptr;
    GameManager* gm = GameManager::instance.get();
    PoolManager* pools = gm ? gm->poolman.get() : nullptr;
    if (!pools) return nullptr;
    platform::SceneObject* item = nullptr;
    // CupPref is only compared here, to choose a pool. A template that is neither a cup nor the
    // special crate gets an ordinary crate.
    if (CupPref->getComponent<Cup>())
        item = pools->GetCup(&object());
    else if (CupPref.get() == pools->SpecialCratePref.get())
        item = pools->GetSpecialCrate(&object());
    else
        item = pools->GetCrate(&object());
    if (!item) return nullptr;
    if (SpawnPos) item->setPosition(SpawnPos->position());
    item->setActive(true);
    if (TheItem* flight = item->getComponent<TheItem>()) flight->MoveToTarget(&slot->object());
    item->setEulerAngles({90, 0, 0});
    items->AddItem(item, slot);
    item->setName("Cup" + slot->object().name());
    return item;
}

}  // namespace game
