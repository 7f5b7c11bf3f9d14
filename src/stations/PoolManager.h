#pragma once

// Every frequent object of the game comes from here and goes back by being switched off: an object
// is in use while its own active flag is on. The growing pools make a new copy of their template when
// nothing is free and never shrink; the two effect pools are filled once at start and never grow.
// A growing pool may be stocked at start with copies of its template, switched off like returned
// entries, so that a busy cafe takes from stock instead of copying templates in play.
// A reused object comes back inactive (customers and cars excepted): the caller places it and then
// switches it on. A new copy comes in the active state of its template.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string_view>
#include <vector>

namespace game {

class PoolManager : public platform::Component {
    ORBIT_COMPONENT(PoolManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<PoolManager>& t);

    // --- growing pools: none only when the template is missing
    // Scale 1.
    platform::SceneObject* GetCash(platform::SceneObject* Parent);
    // Empty at scale 1, its drink poured out.
    platform::SceneObject* GetCup(platform::SceneObject* Parent);
    // With no items in its slots: what it held is switched off and handed back.
    platform::SceneObject* GetCrate(platform::SceneObject* Parent);
    platform::SceneObject* GetSpecialCrate(platform::SceneObject* Parent);
    // A pack for a receiver that works in packs.
    platform::SceneObject* GetCarCrate(platform::SceneObject* Parent);
    // Customers and cars come back switched on; a reused car keeps its parent.
    platform::SceneObject* GetNpc(platform::SceneObject* TheParent);
    platform::SceneObject* GetNpcCar(platform::SceneObject* TheParent);
    platform::SceneObject* GetIceCreamPref();
    // A tray item of the same juice kind as `ThePref`, never one of another kind.
    platform::SceneObject* GetFillable(platform::SceneObject* ThePref, platform::SceneObject* Parent);

    // --- fixed pools: none while every entry is in use
    platform::SceneObject* GetCashSpendObj();
    platform::SceneObject* GetFluidObj();

    // Hops `Which` to `Finaltarget` and switches it off there; with two or more `targets` it faces
    // the first of them on the way.
    void MoveObj(platform::SceneObject* Which, const std::vector<platform::ObjectRef>& targets,
                 float duration, platform::Vec3 Finaltarget, float VectorArc, float MinDist);

    // Drops the entries destroyed with their surroundings (a cafe that was replaced took the objects
    // in its grids along), so that no pool keeps a dead entry.
    void ForgetDestroyed();

    // Every pool under a readable name, for reports.
    struct PoolView {
        std::string_view name;
        const std::vector<platform::ObjectRef>* entries;
    };
    std::vector<PoolView> AllPools() const;

    // Items the growing pools are stocked with (customers aside): however they are spread, no
    // holder ever has more of them under it. Switched-off items stay under their last holder.
    size_t ItemStock() const;
    // Room under `holder` for every stocked item beside what it already holds.
    void KeepRoomForItems(platform::SceneObject& holder) const;

    void onStart() override;

    int PoolSize = 20;  // entries of each fixed pool
    platform::ObjectRef Fluidpref;
    std::vector<platform::ObjectRef> Fluidpools;
    platform::ObjectRef CashSpendPref;
    std::vector<platform::ObjectRef> CashSpendpools;
    platform::ObjectRef NpcPref;
    platform::ObjectRef CashPref;
    platform::ObjectRef CupPref;
    platform::ObjectRef CratePref;
    platform::ObjectRef SpecialCratePref;
    platform::ObjectRef CarCratePref;
    platform::ObjectRef NpcCarPref;
    platform::ObjectRef IceCreamPref;
    // Copies made at start for the growing pools (customers, cash bundles, cups, crates of both
    // kinds, packs and scoops).
    int NpcStock = 0;
    int CashStock = 0;
    int CupStock = 0;
    int CrateStock = 0;
    int SpecialCrateStock = 0;
    int CarCrateStock = 0;
    int IceCreamStock = 0;
    // Tray items of one juice kind made at start; several entries may stock several kinds.
    struct FillableStockEntry {
        static void declare(platform::RecordBuilder<FillableStockEntry>& r);
        platform::ObjectRef Pref;
        int Count = 0;
    };
    std::vector<FillableStockEntry> FillableStock;
    std::vector<platform::ObjectRef> NpcPool;
    std::vector<platform::ObjectRef> NpcCarPool;
    std::vector<platform::ObjectRef> CashPools;
    std::vector<platform::ObjectRef> CupPools;
    std::vector<platform::ObjectRef> CratePools;
    std::vector<platform::ObjectRef> SpecialCratePools;
    std::vector<platform::ObjectRef> FillablePools;  // every tray item, told apart by juice kind
    std::vector<platform::ObjectRef> CarCratePools;
    std::vector<platform::ObjectRef> IceCreamPools;

private:
    void Stock();
    platform::SceneObject* GetCrateFrom(std::vector<platform::ObjectRef>& pool,
                                        const platform::ObjectRef& pref, platform::SceneObject* Parent);
    platform::Routine _MoveObj(platform::ObjectRef Which, std::vector<platform::ObjectRef> targets,
                               float duration, platform::Vec3 Finaltarget, float VectorArc, float MinDist);
};

}  // namespace game
