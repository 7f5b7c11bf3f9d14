/*
 * Keeps the occupancy of a grid of slots and carries it over restarts as a single number. At start
 * a grid either fills itself from the tray pool or turns prefname into its full key and puts back
 * as many objects as were saved under it. In play, AssignSlot claims a slot and RemoveSlotOwner
 * frees it; neither writes anything, so _Refresh or Save has to follow for the change to survive a
 * restart. The counts are worked out from each slot's TheOwner on demand.
 */
#include "stations/SlotManager.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "customers/Chair.h"
#include "customers/DiningTable.h"
#include "customers/TheNpc.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "progression/Level.h"
#include "stations/Cup.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotOwner.h"
#include "stations/TheCash.h"

namespace game {

ORBIT_REGISTER(SlotManager)

void SlotManager::declare(platform::TypeBuilder<SlotManager>& t) {
    t.field("Slots", &SlotManager::Slots);
    t.field("AssignedSlots_", &SlotManager::AssignedSlots_);
    t.field("TotalSlots_", &SlotManager::TotalSlots_);
    t.field("Refresh", &SlotManager::Refresh);
    t.field("prefname", &SlotManager::prefname);
    t.field("ObjPref", &SlotManager::ObjPref);
    t.field("TargetStep", &SlotManager::TargetStep);
    t.field("IsStartFill", &SlotManager::IsStartFill);
    t.op("GetAssignedSlots", &SlotManager::GetAssignedSlots);
    t.op("GetTotalSlots", &SlotManager::GetTotalSlots);
    t.op("Save", &SlotManager::Save);
    t.op("_Refresh", &SlotManager::_Refresh);
    t.op("SpawnSaved", &SlotManager::SpawnSaved);
}

namespace {

PoolManager* Pools() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->poolman.get() : nullptr;
}

void PlaceOn(platform::SceneObject& what, const platform::SceneObject& where) {
    what.setPositionAndRotation(where.position(), where.rotation());
}

}  // namespace

void SlotManager::prepare() {
    key_.reserve(keys::SavedSlotsKeyRoom(prefname));
}

void SlotManager::onStart() {
    if (IsStartFill) {
        if (ObjPref) Fill(ObjPref.get(), {});
        return;
    }
    const Level* level = getComponentInParent<Level>();
    const platform::SceneObject* parent = object().parent();
    // Composed into kept room: a crate from the pool's stock starts mid-play.
    keys::SavedSlotsKeyInto(key_, level ? level->WhichLevel : 0, parent ? parent->siblingIndex() : 0,
                            object().siblingIndex(), prefname);
    // From here on prefname is the whole key, which Save and SpawnSaved use as it stands, so the
    // swap has to come before both. key_ is a separate buffer because the old prefname is an input
    // of the key.
    prefname.swap(key_);
    // A grid first saves when play first changes it: the store makes the key's room now.
    platform::Prefs::reserve(prefname);
    SpawnSaved();
}

// Looks at TheOwner alone: with owners in slots 0 and 2, the answer is slot 1. Missing entries are
// passed over.
Slot* SlotManager::CheckAvaiableSlots(platform::SceneObject*) {
    for (const platform::Ref<Slot>& slot : Slots)
        if (slot && !slot->TheOwner) return slot.get();
    return nullptr;
}

// Sets only the slot's side of the link. The object's own SlotOwner::TargetSlot is left to the
// caller, as SpawnSaved sets it for pooled items.
Slot* SlotManager::AssignSlot(platform::SceneObject* Assignee) {
    Slot* slot = CheckAvaiableSlots(Assignee);
    if (slot) slot->TheOwner = Assignee;
    return slot;
}

void SlotManager::RemoveSlotOwner(Slot* _slot) {
    if (_slot) _slot->TheOwner.reset();
}

int SlotManager::GetAssignedSlots() {
    int count = 0;
    for (const platform::Ref<Slot>& slot : Slots)
        if (slot && slot->TheOwner) ++count;
    AssignedSlots_ = count;
    return count;
}

int SlotManager::GetTotalSlots() {
    TotalSlots_ = static_cast<int>(Slots.size());
    return TotalSlots_;
}

void SlotManager::Save() {
    // A grid that restores its contents saves only what it can put back: a seated customer is not a
    // cup, and counting one would bring a phantom cup onto a seat after a restart.
    int saved = GetAssignedSlots();
    // With ObjPref set, four owners of whom one has TheNpc save as 3; without ObjPref they save as
    // 4.
    if (ObjPref)
        for (const platform::Ref<Slot>& slot : Slots)
            if (const platform::SceneObject* owner = slot ? slot->TheOwner.get() : nullptr)
                if (owner->getComponent<TheNpc>()) --saved;
    platform::Prefs::setInt(prefname, saved);
}

// Listeners run before the count is taken, so owners they add or remove are in the saved number.
void SlotManager::_Refresh() {
    Refresh.invoke();
    Save();
}

// Neither saves nor runs the Refresh listeners. A slot whose template or item is missing keeps its
// old owner.
void SlotManager::Fill(platform::SceneObject* fillObj, const std::vector<platform::ObjectRef>& fillobjs) {
    PoolManager* pools = Pools();
    if (!pools) return;
    for (size_t i = 0; i < Slots.size(); ++i) {
        Slot* slot = Slots[i].get();
        // A list shorter than the grid leaves the slots past its end as they are.
        platform::SceneObject* pref =
            fillobjs.empty() ? fillObj : (i < fillobjs.size() ? fillobjs[i].get() : nullptr);
        if (!slot || !pref) continue;
        platform::SceneObject* item = pools->GetFillable(pref, &slot->object());
        if (!item) continue;
        PlaceOn(*item, slot->object());
        item->setActive(true);
        slot->TheOwner = item;
    }
}

void SlotManager::SpawnSaved() {
    const platform::SceneObject* pref = ObjPref.get();
    if (!pref) return;
    const bool isCash = pref->getComponent<TheCash>() != nullptr;
    const bool isCup = !isCash && pref->getComponent<Cup>() != nullptr;
    PoolManager* pools = Pools();
    const int saved = platform::Prefs::getInt(prefname);
    for (int i = 0; i < saved; ++i) {
        // More saved than there are places: the restore ends here, without the table's refresh.
        if (i >= static_cast<int>(Slots.size())) return;
        Slot* slot = Slots[i].get();
        if (!slot) continue;
        // Cash and cups come from the pools; anything else is a fresh copy of ObjPref, which skips
        // the placing, switching on and item setup below.
        const bool pooled = isCash || isCup;
        platform::SceneObject* restored = nullptr;
        if (!pooled)
            restored = platform::World::instance().copy(*pref, &slot->object());
        else if (pools)
            restored = isCash ? pools->GetCash(&slot->object()) : pools->GetCup(&slot->object());
        if (!restored) continue;
        if (pooled) {
            PlaceOn(*restored, slot->object());
            restored->setActive(true);
        }
        slot->TheOwner = restored;
        if (!pooled) continue;
        if (SlotOwner* owner = restored->getComponent<SlotOwner>()) owner->TargetSlot = slot;
        if (isCash) {
            if (TheCash* cash = restored->getComponent<TheCash>()) cash->Moving = false;
            continue;
        }
        // On a chair that has a CupPos the cup stands there instead of on the seat, while its
        // owner link stays with the slot.
        if (const Chair* chair = slot->getComponent<Chair>(); chair && chair->CupPos)
            PlaceOn(*restored, *chair->CupPos);
        TheItem* item = restored->getComponent<TheItem>();
        if (!item) continue;
        // GetCup hands cups over empty, so Straw and Fill need the drink put back as well; Used
        // sets the step alone, and other steps leave the cup as it came.
        if (TargetStep == Step::Used) {
            item->SetStep(Step::Used);
        } else if (TargetStep == Step::Straw || TargetStep == Step::Fill) {
            item->SetStep(TargetStep);
            if (Cup* cup = restored->getComponent<Cup>()) cup->Fill();
        }
    }
    if (DiningTable* table = getComponentInParent<DiningTable>()) table->FliesRefresh();
}

}  // namespace game
