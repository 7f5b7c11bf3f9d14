/*
 * Keeps lists of reusable objects and hands out the first one that is switched off. An object's
 * own active flag is the only mark of being free: users return it by switching it off, and nothing
 * is removed from the list on loan. onStart fills the two effect pools and then the stock; after
 * that most getters clean up a free entry for its next use, or copy the prefab when none is free.
 * Several getters return a reused entry still switched off, so the caller must switch it on before
 * asking again, or it gets the same object twice.
 */
#include "stations/PoolManager.h"

#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "player/Hop.h"
#include "player/TheItem.h"
#include "stations/Crate.h"
#include "stations/Cup.h"
#include "stations/JuiceShow.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/Tank.h"

#include <algorithm>
#include <utility>

namespace game {

ORBIT_REGISTER(PoolManager)

void PoolManager::FillableStockEntry::declare(platform::RecordBuilder<FillableStockEntry>& r) {
    r.field("Pref", &FillableStockEntry::Pref);
    r.field("Count", &FillableStockEntry::Count);
}

void PoolManager::declare(platform::TypeBuilder<PoolManager>& t) {
    t.field("PoolSize", &PoolManager::PoolSize);
    t.field("Fluidpref", &PoolManager::Fluidpref);
    t.field("Fluidpools", &PoolManager::Fluidpools);
    t.field("CashSpendPref", &PoolManager::CashSpendPref);
    t.field("CashSpendpools", &PoolManager::CashSpendpools);
    t.field("NpcPref", &PoolManager::NpcPref);
    t.field("CashPref", &PoolManager::CashPref);
    t.field("CupPref", &PoolManager::CupPref);
    t.field("CratePref", &PoolManager::CratePref);
    t.field("SpecialCratePref", &PoolManager::SpecialCratePref);
    t.field("CarCratePref", &PoolManager::CarCratePref);
    t.field("NpcCarPref", &PoolManager::NpcCarPref);
    t.field("IceCreamPref", &PoolManager::IceCreamPref);
    t.field("NpcStock", &PoolManager::NpcStock);
    t.field("CashStock", &PoolManager::CashStock);
    t.field("CupStock", &PoolManager::CupStock);
    t.field("CrateStock", &PoolManager::CrateStock);
    t.field("SpecialCrateStock", &PoolManager::SpecialCrateStock);
    t.field("CarCrateStock", &PoolManager::CarCrateStock);
    t.field("IceCreamStock", &PoolManager::IceCreamStock);
    t.field("FillableStock", &PoolManager::FillableStock);
    t.field("NpcPool", &PoolManager::NpcPool);
    t.field("NpcCarPool", &PoolManager::NpcCarPool);
    t.field("CashPools", &PoolManager::CashPools);
    t.field("CupPools", &PoolManager::CupPools);
    t.field("CratePools", &PoolManager::CratePools);
    t.field("SpecialCratePools", &PoolManager::SpecialCratePools);
    t.field("FillablePools", &PoolManager::FillablePools);
    t.field("CarCratePools", &PoolManager::CarCratePools);
    t.field("IceCreamPools", &PoolManager::IceCreamPools);
    t.op("GetIceCreamPref", &PoolManager::GetIceCreamPref);
    t.op("GetCashSpendObj", &PoolManager::GetCashSpendObj);
    t.op("GetFluidObj", &PoolManager::GetFluidObj);
}

namespace {

// An entry whose object its user destroyed.
bool Gone(const platform::ObjectRef& entry) {
    // A reference can be empty, or can still lead to an object that is already marked destroyed;
    // both count.
    return !entry || entry->isDestroyed();
}

// The first entry whose own active flag is off. Entries destroyed by their users are dropped from the
// list as they are met, so that a pool never carries them for the rest of the game.
template <class Accept>
platform::SceneObject* FirstFree(std::vector<platform::ObjectRef>& pool, Accept accept) {
    for (auto entry = pool.begin(); entry != pool.end();) {
        // Only entries ahead of the first match are met, so dead ones behind it stay until a
        // longer search or ForgetDestroyed.
        if (Gone(*entry)) {
            entry = pool.erase(entry);
            continue;
        }
        platform::SceneObject* object = entry->get();
        // The object's own flag is tested, so one that is merely hidden by a switched-off parent
        // still counts as in use.
        if (!object->activeSelf() && accept(*object)) return object;
        ++entry;
    }
    return nullptr;
}
platform::SceneObject* FirstFree(std::vector<platform::ObjectRef>& pool) {
    return FirstFree(pool, [](const platform::SceneObject&) { return true; });
}

platform::SceneObject* Grow(std::vector<platform::ObjectRef>& pool, const platform::ObjectRef& pref,
                            platform::SceneObject* parent) {
    // With no prefab there is nothing to copy, so a getter built on this can return null.
    if (!pref) return nullptr;
    platform::SceneObject* copy = platform::World::instance().copy(*pref, parent);
    // The copy joins the pool at once and can be reused as soon as its user switches it off.
    pool.push_back(copy->ref());
    return copy;
}

void PrepareTree(platform::SceneObject& object) {
    // Parents are prepared before their children, and the walk does not look at active flags, so
    // stocked objects are covered while switched off.
    for (const std::unique_ptr<platform::Component>& component : object.components())
        component->prepare();
    for (platform::SceneObject* child : object.children())
        PrepareTree(*child);
}

JuiceColor KindOf(const platform::SceneObject& item) {
    const JuiceShow* tag = item.getComponent<JuiceShow>();
    // Untagged items count as kind None and so match one another.
    return tag ? tag->type : JuiceColor::None;
}

}  // namespace

void PoolManager::onStart() {
    platform::World& world = platform::World::instance();
    // The pairs hold pointers, so the copies are pushed into the member lists themselves.
    for (auto [pref, pool] :
         {std::pair{&Fluidpref, &Fluidpools}, std::pair{&CashSpendPref, &CashSpendpools}}) {
        if (!*pref) continue;
        for (int i = 0; i < PoolSize; ++i) {
            platform::SceneObject* copy = world.copy(**pref, &object());
            copy->setActive(false);
            pool->push_back(copy->ref());
        }
    }
    Stock();
}

size_t PoolManager::ItemStock() const {
    // Customers are left out of this sum. Prefabs are not looked at, so a count whose prefab is
    // empty is still included, and the result is room to reserve rather than a number of existing
    // objects.
    int count = CashStock + CupStock + CrateStock + SpecialCrateStock + CarCrateStock + IceCreamStock;
    for (const FillableStockEntry& entry : FillableStock)
        count += entry.Count;
    // A negative sum would turn into a huge size_t, so it is cut off at zero.
    return static_cast<size_t>(std::max(count, 0));
}

void PoolManager::KeepRoomForItems(platform::SceneObject& holder) const {
    // Reserves for the whole stock on top of the present children, as if every stocked item came
    // to this one holder.
    holder.reserveChildren(holder.childCount() + ItemStock());
}

void PoolManager::Stock() {
    platform::World& world = platform::World::instance();
    // Copied under a switched-off shelf, no moment of a stocked object runs now (nothing is drawn
    // from the game's random stream, nothing registers anywhere): it is created, enabled and started
    // when play first switches it on, as a new copy would be. Off the shelf it waits switched off
    // under the pools, as a returned entry does.
    platform::SceneObject* shelf = world.createObject("Stock", &object());
    shelf->setActive(false);
    size_t items = 0;
    TheItem* anyItem = nullptr;
    auto stock = [&](const platform::ObjectRef& pref, std::vector<platform::ObjectRef>& pool, int count) {
        if (!pref) return;
        pool.reserve(pool.size() + static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            platform::SceneObject* copy = world.copy(*pref, shelf);
            // The copy's own flag goes off before it leaves the shelf; otherwise it would become
            // active as soon as it had an active parent.
            copy->setActive(false);
            copy->setParent(&object(), false);
            // The room its first showing would make is made now, from the same fields.
            PrepareTree(*copy);
            pool.push_back(copy->ref());
            // Only copies with a TheItem on their root are counted for the flight and scene room
            // reserved below.
            if (TheItem* item = copy->getComponent<TheItem>()) {
                ++items;
                anyItem = item;
            }
        }
    };
    // Cars have no stock here; GetNpcCar copies them when they are first needed.
    stock(NpcPref, NpcPool, NpcStock);
    stock(CashPref, CashPools, CashStock);
    stock(CupPref, CupPools, CupStock);
    stock(CratePref, CratePools, CrateStock);
    stock(SpecialCratePref, SpecialCratePools, SpecialCrateStock);
    stock(CarCratePref, CarCratePools, CarCrateStock);
    stock(IceCreamPref, IceCreamPools, IceCreamStock);
    for (const FillableStockEntry& entry : FillableStock)
        stock(entry.Pref, FillablePools, entry.Count);
    // By now each copy has moved under the pools, so the shelf goes without taking any of them
    // along.
    world.destroy(shelf);
    // One call with the total is made on a single item, whichever was stocked last.
    if (anyItem) anyItem->KeepFlightRoom(items);
    // An item thrown away is let go to the top of the scene, and a switched-off one stays there.
    if (platform::Scene* scene = object().scene()) scene->reserveRoots(scene->roots().size() + items);
}

platform::SceneObject* PoolManager::GetCash(platform::SceneObject* Parent) {
    platform::SceneObject* cash = FirstFree(CashPools);
    if (!cash) return Grow(CashPools, CashPref, Parent);
    // An earlier user may have left another scale, so it is set back to 1. The cash is returned
    // still switched off.
    cash->setLocalScale(platform::Vec3(1));
    cash->setParent(Parent);
    return cash;
}

platform::SceneObject* PoolManager::GetCup(platform::SceneObject* Parent) {
    platform::SceneObject* cup = FirstFree(CupPools);
    if (!cup) return Grow(CupPools, CupPref, Parent);
    // A used cup still carries its last step, look and drink. All three are put back to empty
    // before it is handed out; a fresh copy skips this and comes as the prefab has it.
    if (TheItem* item = cup->getComponent<TheItem>()) item->ActiveStep = Step::Empty;
    if (Cup* look = cup->getComponent<Cup>()) look->Refresh(Step::Empty);
    if (Tank* drink = cup->getComponent<Tank>()) drink->ResetTank();
    cup->setLocalScale(platform::Vec3(1));
    cup->setParent(Parent);
    return cup;
}

namespace {

// What a crate held when it was switched off goes back to its own pool, out of the crate's slots.
void EmptyCrate(platform::SceneObject& crate, platform::SceneObject& pools) {
    const Crate* tag = crate.getComponent<Crate>();
    SlotManager* grid = tag ? tag->slotman.get() : nullptr;
    if (!grid) return;
    for (const platform::Ref<Slot>& slot : grid->Slots) {
        platform::SceneObject* occupant = slot ? slot->TheOwner.get() : nullptr;
        if (!occupant) continue;
        // Switching the occupant off is what frees it, since its entry never left its pool. Both
        // links are then cleared, the item's TargetSlot and the slot's TheOwner, so that neither
        // points at the other after the crate is reused.
        occupant->setActive(false);
        occupant->setParent(&pools);
        if (SlotOwner* owner = occupant->getComponent<SlotOwner>()) owner->TargetSlot.reset();
        slot->TheOwner.reset();
    }
}

}  // namespace

platform::SceneObject* PoolManager::GetCrate(platform::SceneObject* Parent) {
    return GetCrateFrom(CratePools, CratePref, Parent);
}

platform::SceneObject* PoolManager::GetSpecialCrate(platform::SceneObject* Parent) {
    return GetCrateFrom(SpecialCratePools, SpecialCratePref, Parent);
}

platform::SceneObject* PoolManager::GetCrateFrom(std::vector<platform::ObjectRef>& pool,
                                                 const platform::ObjectRef& pref,
                                                 platform::SceneObject* Parent) {
    platform::SceneObject* crate = FirstFree(pool);
    if (!crate) return Grow(pool, pref, Parent);
    // Contents are cleared when the crate is taken again and not when it is switched off. Until
    // then an item inside keeps its own flag on and is not free for other users.
    EmptyCrate(*crate, object());
    crate->setParent(Parent);
    return crate;
}

platform::SceneObject* PoolManager::GetCarCrate(platform::SceneObject* Parent) {
    platform::SceneObject* pack = FirstFree(CarCratePools);
    if (!pack) return Grow(CarCratePools, CarCratePref, Parent);
    // A reused pack only changes its parent; its slots and scale are left as they were.
    pack->setParent(Parent);
    return pack;
}

platform::SceneObject* PoolManager::GetNpc(platform::SceneObject* TheParent) {
    platform::SceneObject* npc = FirstFree(NpcPool);
    if (!npc) return Grow(NpcPool, NpcPref, TheParent);
    // The parent is set before the switch-on, so the customer becomes active in its new place.
    npc->setParent(TheParent);
    npc->setActive(true);
    return npc;
}

platform::SceneObject* PoolManager::GetNpcCar(platform::SceneObject* TheParent) {
    platform::SceneObject* car = FirstFree(NpcCarPool);
    if (!car) return Grow(NpcCarPool, NpcCarPref, TheParent);
    // A reused car stays under the parent it had; TheParent is used only for a new copy.
    car->setActive(true);
    return car;
}

platform::SceneObject* PoolManager::GetIceCreamPref() {
    platform::SceneObject* scoop = FirstFree(IceCreamPools);
    // The scoop comes without a new parent, scale or active flag; IceCream::Spawn sets those
    // itself.
    return scoop ? scoop : Grow(IceCreamPools, IceCreamPref, &object());
}

platform::SceneObject* PoolManager::GetFillable(platform::SceneObject* ThePref,
                                                platform::SceneObject* Parent) {
    if (!ThePref) return nullptr;
    const JuiceColor kind = KindOf(*ThePref);
    // Tray items of all kinds share one list, so the search goes by juice kind and not by prefab.
    // Two prefabs of the same kind can stand in for each other.
    platform::SceneObject* item = FirstFree(
        FillablePools, [kind](const platform::SceneObject& entry) { return KindOf(entry) == kind; });
    if (!item) return Grow(FillablePools, ThePref->ref(), Parent);
    item->setParent(Parent);
    return item;
}

platform::SceneObject* PoolManager::GetCashSpendObj() {
    // This pool and the fluid one do not grow: once all PoolSize copies are switched on, the
    // caller gets null.
    return FirstFree(CashSpendpools);
}

platform::SceneObject* PoolManager::GetFluidObj() {
    return FirstFree(Fluidpools);
}

void PoolManager::MoveObj(platform::SceneObject* Which, const std::vector<platform::ObjectRef>& targets,
                          float duration, platform::Vec3 Finaltarget, float VectorArc, float MinDist) {
    if (Which) startRoutine(_MoveObj(Which->ref(), targets, duration, Finaltarget, VectorArc, MinDist));
}

// The parameters are taken by value because the routine outlives the call that started it; a
// reference to the caller's list could dangle after the first wait.
platform::Routine PoolManager::_MoveObj(platform::ObjectRef Which, std::vector<platform::ObjectRef> targets,
                                        float duration, platform::Vec3 Finaltarget, float VectorArc,
                                        float MinDist) {
    Hop hop{duration, VectorArc, MinDist};
    while (Which) {
        hop.Step(*Which, Finaltarget, platform::Time::deltaTime());
        // Unlike an item's flight, either reaching the point or running out of time ends it.
        if (platform::math::Distance(Which->position(), Finaltarget) < MinDist || hop.elapsed > duration) {
            // Switching the object off also makes it free again if it came from one of the pools.
            Which->setActive(false);
            co_return;
        }
        // The object turns towards the first target, but only when the list has at least two.
        if (targets.size() >= 2 && targets[0]) Which->lookAt(targets[0]->position());
        co_await platform::WaitSeconds(1e-6f);
    }
}

// Sweeps each pool in full, whereas FirstFree stops at the first entry it can use.
void PoolManager::ForgetDestroyed() {
    for (std::vector<platform::ObjectRef>* pool :
         {&Fluidpools, &CashSpendpools, &NpcPool, &NpcCarPool, &CashPools, &CupPools, &CratePools,
          &SpecialCratePools, &FillablePools, &CarCratePools, &IceCreamPools})
        std::erase_if(*pool, Gone);
}

std::vector<PoolManager::PoolView> PoolManager::AllPools() const {
    // The views point at the live member lists, so they show later changes and must not outlive
    // this manager.
    return {{"Customer", &NpcPool},
            {"Car", &NpcCarPool},
            {"Cash", &CashPools},
            {"Cup", &CupPools},
            {"Crate", &CratePools},
            {"SpecialCrate", &SpecialCratePools},
            {"TrayItem", &FillablePools},
            {"Pack", &CarCratePools},
            {"IceCream", &IceCreamPools},
            {"FluidDrop", &Fluidpools},
            {"SpendEffect", &CashSpendpools}};
}

}  // namespace game
