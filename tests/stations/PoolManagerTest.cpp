// Object pools: what a reused entry looks like, when a pool grows, the fixed effect pools, the shared
// tray pool, and the hop that sends a drop to its end and back into its pool.

#include "stations/StationFixture.h"

#include <gmock/gmock.h>

using namespace platform;
using game::JuiceColor;
using game::Step;

namespace {

class Pools : public testing_support::StationFixture {};

TEST_F(Pools, AFreeEntryIsHandedOutUntilItIsSwitchedOnThenThePoolGrows) {
    pools->CashPref = Template("Cash");
    step();
    SceneObject* pile = make("Pile");
    SceneObject* old = make("OldBundle");
    old->setLocalScale(Vec3(0.2f));
    old->setActive(false);
    pools->CashPools.push_back(old->ref());

    SceneObject* first = pools->GetCash(pile);
    EXPECT_EQ(first, old);
    EXPECT_EQ(pools->GetCash(pile), old) << "still inactive: still free";
    EXPECT_FALSE(old->activeSelf()) << "the caller switches it on";
    EXPECT_EQ(old->parent(), pile);
    EXPECT_EQ(old->localScale(), Vec3(1));

    old->setActive(true);
    SceneObject* grown = pools->GetCash(pile);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, old);
    EXPECT_TRUE(grown->activeSelf()) << "a new copy comes in the state of its template";
    EXPECT_EQ(grown->parent(), pile);
    EXPECT_EQ(pools->CashPools.size(), 2u);
}

TEST_F(Pools, DestroyedEntriesArePassedOverAndDroppedFromTheList) {
    pools->CupPref = CupTemplate();
    step();
    SceneObject* a = pools->GetCup(nullptr);
    SceneObject* b = pools->GetCup(nullptr);
    a->setActive(false);
    b->setActive(false);
    world().destroy(a);
    EXPECT_EQ(pools->GetCup(nullptr), b) << "marked for destruction this frame already counts as gone";
    EXPECT_EQ(pools->CupPools.size(), 1u) << "dropped as soon as it is met";
    step();
    EXPECT_EQ(pools->GetCup(nullptr), b);
    EXPECT_EQ(pools->CupPools.size(), 1u);
}

TEST_F(Pools, WithoutATemplateAGrowingPoolHasNothingToGive) {
    step();
    EXPECT_EQ(pools->GetCash(nullptr), nullptr);
    EXPECT_EQ(pools->GetNpc(nullptr), nullptr);
    EXPECT_TRUE(pools->CashPools.empty());
}

TEST_F(Pools, TheFixedPoolsAreFilledAtStartAndRunOutWhenEveryEffectIsInUse) {
    pools->Fluidpref = Template("Drop");
    pools->CashSpendPref = Template("Spend");
    step();
    for (bool fluid : {true, false}) {
        SCOPED_TRACE(fluid ? "drops" : "spend effects");
        const std::vector<ObjectRef>* list = fluid ? &pools->Fluidpools : &pools->CashSpendpools;
        auto get = [this, fluid] { return fluid ? pools->GetFluidObj() : pools->GetCashSpendObj(); };
        ASSERT_EQ(list->size(), 20u);
        for (const ObjectRef& entry : *list) {
            EXPECT_EQ(entry->parent(), &pools->object());
            EXPECT_FALSE(entry->activeSelf());
        }
        std::vector<SceneObject*> inUse;
        for (int i = 0; i < 20; ++i) {
            SceneObject* effect = get();
            ASSERT_NE(effect, nullptr) << i;
            effect->setActive(true);
            inUse.push_back(effect);
        }
        EXPECT_EQ(get(), nullptr);
        inUse[7]->setActive(false);
        EXPECT_EQ(get(), inUse[7]);
        EXPECT_EQ(list->size(), 20u) << "a fixed pool never grows";
    }
}

TEST_F(Pools, AReusedCrateComesBackEmptyAndItsOldItemsAreFreeAgain) {
    for (bool special : {false, true}) {
        SCOPED_TRACE(special ? "special" : "plain");
        auto get = [this, special](SceneObject* parent) {
            return special ? pools->GetSpecialCrate(parent) : pools->GetCrate(parent);
        };
        pools->CratePref = CrateTemplate(3);
        pools->SpecialCratePref = CrateTemplate(3);
        pools->FillablePools.clear();
        step();
        SceneObject* crate = get(nullptr);
        game::SlotManager* grid = crate->getComponent<game::Crate>()->slotman.get();
        SceneObject* melonPref = Produce("Melon", JuiceColor::WaterMellon);
        std::vector<SceneObject*> held;
        for (int i : {0, 2}) {
            game::Slot* slot = grid->Slots[i].get();
            SceneObject* melon = pools->GetFillable(melonPref, &slot->object());
            slot->TheOwner = melon;
            melon->getComponent<game::SlotOwner>()->TargetSlot = slot;
            held.push_back(melon);
        }
        crate->setActive(false);

        SceneObject* truck = make("Truck");
        EXPECT_EQ(get(truck), crate);
        EXPECT_EQ(crate->parent(), truck);
        EXPECT_EQ(grid->GetAssignedSlots(), 0);
        for (SceneObject* melon : held) {
            EXPECT_FALSE(melon->activeSelf());
            EXPECT_EQ(melon->parent(), &pools->object());
            EXPECT_FALSE(melon->getComponent<game::SlotOwner>()->TargetSlot);
        }
        EXPECT_EQ(pools->GetFillable(melonPref, nullptr), held[0]) << "the old items are free again";
    }
}

TEST_F(Pools, AReusedCupIsEmptyAtScaleOneWithAnEmptyDrink) {
    pools->CupPref = CupTemplate();
    step();
    SceneObject* cup = pools->GetCup(nullptr);
    auto* item = cup->getComponent<game::TheItem>();
    auto* look = cup->getComponent<game::Cup>();
    auto* drink = cup->getComponent<game::Tank>();
    item->SetStep(Step::Used);
    drink->Amount = 0.7f;
    SceneObject* layer = make("Layer", cup);
    drink->Fluids.push_back(layer->ref());
    cup->setLocalScale(Vec3(0.4f));
    cup->setActive(false);

    SceneObject* tray = make("Tray");
    ASSERT_EQ(pools->GetCup(tray), cup);
    EXPECT_EQ(item->ActiveStep, Step::Empty);
    EXPECT_TRUE(look->CupModel->activeSelf());
    EXPECT_FALSE(look->Trash->activeSelf()) << "redrawn as an empty cup";
    EXPECT_EQ(drink->Amount, 0);
    EXPECT_TRUE(drink->Fluids.empty());
    EXPECT_TRUE(layer->isDestroyed());
    EXPECT_EQ(cup->localScale(), Vec3(1));
    EXPECT_EQ(cup->parent(), tray);
    EXPECT_FALSE(cup->activeSelf());
}

TEST_F(Pools, TheTrayPoolNeverHandsOutAnotherKind) {
    step();
    SceneObject* berryPref = Produce("Berry", JuiceColor::StrawBerry);
    SceneObject* bananaPref = Produce("Banana", JuiceColor::Banana);
    SceneObject* berry = pools->GetFillable(berryPref, nullptr);
    berry->setActive(false);

    SceneObject* banana = pools->GetFillable(bananaPref, nullptr);
    EXPECT_NE(banana, berry);
    EXPECT_EQ(banana->getComponent<game::JuiceShow>()->type, JuiceColor::Banana);
    banana->setActive(false);
    EXPECT_EQ(pools->GetFillable(berryPref, nullptr), berry);
    EXPECT_EQ(pools->GetFillable(bananaPref, nullptr), banana);
    EXPECT_EQ(pools->FillablePools.size(), 2u);
}

TEST_F(Pools, CustomersAndCarsComeBackSwitchedOnAndACarKeepsItsPlace) {
    pools->NpcPref = Template("Npc");
    pools->NpcCarPref = Template("Car");
    pools->IceCreamPref = Template("Scoop");
    step();
    SceneObject* queue = make("Queue");
    SceneObject* road = make("Road");
    SceneObject* npc = pools->GetNpc(queue);
    SceneObject* car = pools->GetNpcCar(road);
    EXPECT_EQ(car->parent(), road);
    npc->setActive(false);
    car->setActive(false);
    SceneObject* elsewhere = make("Elsewhere");
    car->setParent(elsewhere);

    EXPECT_EQ(pools->GetNpc(road), npc);
    EXPECT_TRUE(npc->activeSelf());
    EXPECT_EQ(npc->parent(), road);
    EXPECT_EQ(pools->GetNpcCar(road), car);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(car->parent(), elsewhere);

    SceneObject* scoop = pools->GetIceCreamPref();
    EXPECT_EQ(scoop->parent(), &pools->object());
}

TEST_F(Pools, ADropHopsToItsEndAndGoesBackToItsPool) {
    pools->Fluidpref = Template("Drop");
    step();
    SceneObject* drop = pools->GetFluidObj();
    drop->setActive(true);
    drop->setPosition({0, 1, 0});
    SceneObject* spout = make("Spout");
    spout->setPosition({0, 1, 10});
    const Vec3 end{3, 1, 0};
    pools->MoveObj(drop, {spout->ref(), make("Mid")->ref()}, 1, end, 0.2f, 0.1f);
    step(3);
    EXPECT_TRUE(drop->activeSelf());
    EXPECT_GT(math::Rotate(drop->rotation(), {0, 0, 1}).z, 0.9f) << "it faces the first of its path";
    int frames = 0;
    while (drop->activeSelf() && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_LT(math::Distance(drop->position(), end), 0.1f);
    EXPECT_EQ(pools->GetFluidObj(), drop);
}

TEST_F(Pools, ADropThatRunsOutOfTimeStopsShortOfItsEnd) {
    pools->Fluidpref = Template("Drop");
    step();
    SceneObject* drop = pools->GetFluidObj();
    drop->setActive(true);
    pools->MoveObj(drop, {}, 0.1f, {100, 0, 0}, 0, 0.1f);
    step(7);
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_GT(math::Distance(drop->position(), {100, 0, 0}), 90.0f);
}

}  // namespace
