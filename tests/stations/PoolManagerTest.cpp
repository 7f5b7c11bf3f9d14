// Object pools: what a reused entry looks like, when a pool grows, the stock made at start, the fixed
// effect pools, the shared tray pool, and the hop that sends a drop to its end and back into its pool.

#include "stations/StationFixture.h"
#include "support/Recorder.h"

#include "customers/TheNpc.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/RoutineFrames.h"
#include "presentation/RandomObj.h"
#include "stations/Slot.h"

#include <algorithm>

#include <gmock/gmock.h>

using namespace platform;
using game::JuiceColor;
using game::Step;

namespace {

// These tests put templates and stock counts on a PoolManager before the first step(), because the
// stock and the fixed pools are made during it. After that an entry's own active flag tells
// whether it is free: switching it off returns it, switching it on takes it.
class Pools : public testing_support::StationFixture {};

TEST_F(Pools, AFreeEntryIsHandedOutUntilItIsSwitchedOnThenThePoolGrows) {
    pools->CashPref = Template("Cash");
    step();
    SceneObject* pile = make("Pile");
    // The bundle is put in the list by hand, shrunk and without the pile as parent, so that the
    // checks below can see both the scale and the parent being set on reuse.
    SceneObject* old = make("OldBundle");
    old->setLocalScale(Vec3(0.2f));
    old->setActive(false);
    pools->CashPools.push_back(old->ref());

    SceneObject* first = pools->GetCash(pile);
    EXPECT_EQ(first, old);
    // Asking does not reserve anything. A caller that asks twice before switching the first entry
    // on gets the same object both times.
    EXPECT_EQ(pools->GetCash(pile), old) << "still inactive: still free";
    EXPECT_FALSE(old->activeSelf()) << "the caller switches it on";
    EXPECT_EQ(old->parent(), pile);
    EXPECT_EQ(old->localScale(), Vec3(1));

    old->setActive(true);
    // The only entry is now in use, so a copy is made and joins the list. Unlike the reused bundle
    // it arrives switched on, so callers can't count on one state for both.
    SceneObject* grown = pools->GetCash(pile);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, old);
    EXPECT_TRUE(grown->activeSelf()) << "a new copy comes in the state of its template";
    EXPECT_EQ(grown->parent(), pile);
    EXPECT_EQ(pools->CashPools.size(), 2u);
}

// A template that notes its moments and draws from the game's random stream when it is switched on.
SceneObject* Noted(const std::string& name, SceneObject* base) {
    // The tag becomes the first part of the journal's lines, as in "cash:start", which is what the
    // stock test counts.
    auto* notes = base->addComponent<testing_support::Recorder>();
    notes->tag = name;
    auto* look = base->addComponent<game::RandomObj>();
    look->rands.push_back({});
    // The object to choose from is made under the template and in the templates' scene, so that it
    // belongs to what gets copied and is not an object in play.
    look->rands.back().TheObj = world().createObjectIn(&world().templates(), "Look", base);
    return base;
}

TEST_F(Pools, AStockedPoolHandsOutItsStockWithoutCopyingThenGrows) {
    using game::PoolManager;
    // Pointers to members let one test body run against five pools that differ only in their
    // fields and their getter.
    struct Case {
        const char* name;
        ObjectRef PoolManager::*pref;
        int PoolManager::*stock;
        std::vector<ObjectRef> PoolManager::*entries;
        SceneObject* (*get)(PoolManager&, SceneObject*);
        bool comesOn;  // customers come back switched on
    };
    const Case cases[] = {
        {"cash", &PoolManager::CashPref, &PoolManager::CashStock, &PoolManager::CashPools,
         [](PoolManager& p, SceneObject* at) { return p.GetCash(at); }, false},
        {"cup", &PoolManager::CupPref, &PoolManager::CupStock, &PoolManager::CupPools,
         [](PoolManager& p, SceneObject* at) { return p.GetCup(at); }, false},
        {"crate", &PoolManager::CratePref, &PoolManager::CrateStock, &PoolManager::CratePools,
         [](PoolManager& p, SceneObject* at) { return p.GetCrate(at); }, false},
        {"pack", &PoolManager::CarCratePref, &PoolManager::CarCrateStock, &PoolManager::CarCratePools,
         [](PoolManager& p, SceneObject* at) { return p.GetCarCrate(at); }, false},
        {"customer", &PoolManager::NpcPref, &PoolManager::NpcStock, &PoolManager::NpcPool,
         [](PoolManager& p, SceneObject* at) { return p.GetNpc(at); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is shared by all recorders, so moments left by an earlier case would spoil
        // the check that it is empty.
        testing_support::Recorder::journal().clear();
        // Cups and crates get the fixture's fuller templates, since their pools also reset parts
        // such as the drink or the slot grid; the others manage with a plain object.
        SceneObject* base = std::string(c.name) == "cup"     ? CupTemplate()
                            : std::string(c.name) == "crate" ? CrateTemplate(2)
                                                             : Template(c.name);
        // Each case has a PoolManager of its own, so its child count and list hold nothing from
        // another case.
        auto* stocked = make(std::string("Pools-") + c.name)->addComponent<PoolManager>();
        stocked->*c.pref = Noted(c.name, base);
        stocked->*c.stock = 2;
        Random::instance().seed(11);
        step();
        // This is the first number drawn after stocking. Seeding again and drawing at once must
        // give the same number; a single draw made while stocking would have shifted it.
        const int drawn = Random::instance().range(0, 1 << 30);
        Random::instance().seed(11);
        EXPECT_EQ(Random::instance().range(0, 1 << 30), drawn) << "stocking draws nothing";
        EXPECT_TRUE(testing_support::Recorder::journal().empty()) << "no moment of the stock has run";

        // This is a reference to the live list, not a copy: it shows two entries now and three
        // once the pool has grown.
        const std::vector<ObjectRef>& entries = stocked->*c.entries;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(stocked->object().childCount(), 2u) << "the stock waits right under the pools";
        // The plain pointers keep the original stock and its order, to compare with what is handed
        // out later.
        std::vector<SceneObject*> stock;
        for (const ObjectRef& entry : entries) {
            EXPECT_FALSE(entry->activeSelf());
            EXPECT_EQ(entry->parent(), &stocked->object());
            stock.push_back(entry.get());
        }
        EXPECT_TRUE(world().findAll<testing_support::Recorder>().empty()) << "none is seen in play";

        SceneObject* table = make("Table");
        // Counted after the table is made, so that a difference can come only from the pool
        // copying something.
        const size_t objects = world().objectCount();
        // Entries come out in list order. Switching each one on at the end of the pass is what
        // makes the next call move on to the following entry.
        for (SceneObject* expected : stock) {
            SceneObject* taken = c.get(*stocked, table);
            ASSERT_EQ(taken, expected);
            EXPECT_EQ(taken->activeSelf(), c.comesOn) << "as a returned entry comes back";
            EXPECT_EQ(taken->parent(), table);
            taken->setActive(true);
        }
        EXPECT_EQ(world().objectCount(), objects) << "taken from stock, nothing copied";
        step();
        const auto& journal = testing_support::Recorder::journal();
        // Both stocked entries were switched on before the step, so exactly two start lines are
        // due. None may have been written during stocking, which was checked above.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(c.name) + ":start"), 2)
            << "switched on, a stocked entry starts as a new copy does";

        SceneObject* grown = c.get(*stocked, table);
        ASSERT_NE(grown, nullptr);
        // Both stocked entries are on, so the third object must be one that was not in the stock.
        EXPECT_EQ(std::find(stock.begin(), stock.end(), grown), stock.end());
        EXPECT_GT(world().objectCount(), objects) << "out of stock, the pool grows";
        EXPECT_EQ(entries.size(), 3u);
        // What this case put in play goes, so that the next case's journal is its own.
        world().destroy(table);
        // The entries taken out hang under the table and go with it; the pools' object has to be
        // destroyed separately.
        world().destroy(&stocked->object());
        step();
    }
}

TEST_F(Pools, StockIsMadeReadyForItsFirstShowingWithoutRunningIt) {
    // A customer with an icon effect (seeded from the game's stream when it is created), an animator,
    // hands and a place of its own.
    SceneObject* base = Noted("npc", Template("Npc"));
    auto* npc = base->addComponent<game::TheNpc>();
    npc->Hands = Template("Hands", base);
    auto* effect = Template("Icon", base)->addComponent<ParticleSystem>();
    // The effect would play as soon as its object comes into play, so finding it silent in stock
    // shows that the making ready did not switch it on.
    effect->playOnAwake = true;
    auto* anim = base->addComponent<Animator>();
    // The value is read back after the first showing, to show that the parameter's default
    // survives stocking.
    anim->parameters.push_back({"V", 0.5f});
    Template("Seat", base)->addComponent<game::Slot>();
    pools->NpcPref = base;
    pools->NpcStock = 1;
    Random::instance().seed(5);
    step();
    // The same check as for the plain stock: equal first draws from equal seeds mean that
    // preparing the customer, effect included, took nothing from the stream.
    const int drawn = Random::instance().range(0, 1 << 30);
    Random::instance().seed(5);
    EXPECT_EQ(Random::instance().range(0, 1 << 30), drawn) << "making it ready draws nothing";
    EXPECT_TRUE(testing_support::Recorder::journal().empty());

    ASSERT_EQ(pools->NpcPool.size(), 1u);
    SceneObject* stocked = pools->NpcPool[0].get();
    auto* stockedAnim = stocked->getComponent<Animator>();
    // The argument asks for inactive objects too, which is needed because the stocked customer is
    // still switched off.
    auto* stockedEffect = stocked->getComponentInChildren<ParticleSystem>(true);
    EXPECT_FALSE(stockedAnim->isActiveAndEnabled()) << "nothing of it runs yet";
    EXPECT_FALSE(stockedEffect->isPlaying());
    // Room made: the first cup and the first item arrive without moving the child lists.
    SceneObject* hands = stocked->getComponent<game::TheNpc>()->Hands.get();
    SceneObject* seat = &stocked->getComponentInChildren<game::Slot>(true)->object();
    const auto* handsRoom = hands->children().data();
    const auto* seatRoom = seat->children().data();
    // Storage that exists before the test has added a child shows that room was set aside in
    // advance.
    ASSERT_NE(handsRoom, nullptr);
    ASSERT_NE(seatRoom, nullptr);

    // A customer is handed out already switched on, so the next step gives its parts their first
    // pass without further help from the caller.
    SceneObject* taken = pools->GetNpc(make("Line"));
    ASSERT_EQ(taken, stocked);
    step();
    EXPECT_TRUE(stockedAnim->isActiveAndEnabled());
    EXPECT_EQ(stockedAnim->currentState(), "Idle") << "set up as a new copy's first pass would";
    EXPECT_EQ(stockedAnim->getFloat("V"), 0.5f);
    EXPECT_TRUE(stockedEffect->isPlaying());
    make("Cup")->setParent(hands);
    make("Item")->setParent(seat);
    // An address that stays the same after a child is added means that the list used its reserved
    // room and did not move.
    EXPECT_EQ(hands->children().data(), handsRoom);
    EXPECT_EQ(seat->children().data(), seatRoom);
}

// Stocked items end up anywhere: under a holder, at the top of the scene once thrown away, flying
// and fading all at once. None of that moves a list or takes a routine frame from the heap.
TEST_F(Pools, TheStockKeepsRoomForItsItemsWhereverTheyGo) {
    pools->CupPref = CupTemplate();
    pools->CupStock = 3;
    pools->CashPref = Template("Cash");
    pools->CashStock = 2;
    SceneObject* berryPref = Produce("Berry", JuiceColor::StrawBerry);
    // Two berries join three cups and two bundles of cash, which makes the stock of seven checked
    // below.
    pools->FillableStock = {{berryPref->ref(), 2}};
    // The roots there are when the pools stock up get the room beside them.
    SceneObject* holder = make("Holder");
    // The holder has a child of its own, so the room kept for items must come on top of what is
    // already there.
    make("OwnPart", holder);
    step();
    EXPECT_EQ(pools->ItemStock(), 7u);
    // Only cups and produce are collected, 3 + 2 = 5, because the second half needs a TheItem to
    // fly with; the cash just helps to fill the holder.
    std::vector<SceneObject*> items;
    for (const auto* pool : {&pools->CupPools, &pools->FillablePools})
        for (const ObjectRef& entry : *pool)
            items.push_back(entry.get());
    ASSERT_EQ(items.size(), 5u);

    // The room has to be made before the address is read, since making it may itself move the
    // list.
    pools->KeepRoomForItems(*holder);
    const auto* held = holder->children().data();
    for (const auto* pool : {&pools->CupPools, &pools->CashPools, &pools->FillablePools})
        for (const ObjectRef& entry : *pool)
            entry->setParent(holder);
    // The holder's own part and the seven stocked items.
    EXPECT_EQ(holder->childCount(), 8u);
    EXPECT_EQ(holder->children().data(), held) << "the holder's list moved";

    // The address is taken while the items still hang under the holder, so the five that become
    // roots below all arrive after it.
    const auto* roots = world().activeScene().roots().data();
    // This counts the routine frames lying ready for reuse, taken just before any item starts to
    // move.
    const size_t spare = RoutineFrames::spareCount();
    for (SceneObject* item : items) {
        item->setActive(true);
        auto* flyer = item->getComponent<game::TheItem>();
        flyer->MoveToPos({0, 0, 5});
        flyer->DestroyItem();  // lets go of its holder: a root now
    }
    EXPECT_EQ(world().activeScene().roots().data(), roots) << "the scene's roots moved";
    // Each item runs a flight and a fade at once, so five items must use up ten spare frames. A
    // smaller drop would mean that some frame was not taken from the spares.
    EXPECT_EQ(RoutineFrames::spareCount(), spare - 2 * items.size()) << "a flight's frame came from the heap";
}

TEST_F(Pools, AStockedEntryLooksLikeAReturnedOneToTheScoopPool) {
    pools->IceCreamPref = Noted("scoop", Template("Scoop"));
    pools->IceCreamStock = 1;
    step();
    ASSERT_EQ(pools->IceCreamPools.size(), 1u);
    SceneObject* stocked = pools->IceCreamPools[0].get();
    SceneObject* scoop = pools->GetIceCreamPref();
    EXPECT_EQ(scoop, stocked);
    EXPECT_FALSE(scoop->activeSelf());
    EXPECT_EQ(scoop->parent(), &pools->object()) << "where a new scoop would be made";
    // The scoop has been handed out but not switched on, so its recorder must not show up among
    // the active components yet.
    for (const auto& [type, count] : world().activeComponentCounts())
        EXPECT_NE(type, "Recorder") << "an entry waiting in stock is not counted in play";
    // Switching on and off again stands for one full use, after which the pool must find the entry
    // and not add a second.
    scoop->setActive(true);
    scoop->setActive(false);
    EXPECT_EQ(pools->GetIceCreamPref(), scoop) << "returned, it is the same entry again";
    EXPECT_EQ(pools->IceCreamPools.size(), 1u);
}

TEST_F(Pools, DestroyedEntriesArePassedOverAndDroppedFromTheList) {
    pools->CupPref = CupTemplate();
    step();
    // There is no stock, so both calls make a copy. The first comes switched on and so counts as
    // in use, which is why the second is a different cup.
    SceneObject* a = pools->GetCup(nullptr);
    SceneObject* b = pools->GetCup(nullptr);
    a->setActive(false);
    b->setActive(false);
    // The first cup stands before the second in the list, so the search has to get past it. The
    // destruction is completed only by the step below, and the pool is asked both before and after
    // that.
    world().destroy(a);
    EXPECT_EQ(pools->GetCup(nullptr), b) << "marked for destruction this frame already counts as gone";
    // The list held two cups; the search removed the destroyed one on its way to the free one,
    // without making a new copy.
    EXPECT_EQ(pools->CupPools.size(), 1u) << "dropped as soon as it is met";
    step();
    EXPECT_EQ(pools->GetCup(nullptr), b);
    EXPECT_EQ(pools->CupPools.size(), 1u);
}

TEST_F(Pools, WithoutATemplateAGrowingPoolHasNothingToGive) {
    step();
    // Callers must be ready for null here. The failed request also leaves no empty entry behind in
    // the list.
    EXPECT_EQ(pools->GetCash(nullptr), nullptr);
    EXPECT_EQ(pools->GetNpc(nullptr), nullptr);
    EXPECT_TRUE(pools->CashPools.empty());
}

TEST_F(Pools, TheFixedPoolsAreFilledAtStartAndRunOutWhenEveryEffectIsInUse) {
    pools->Fluidpref = Template("Drop");
    pools->CashSpendPref = Template("Spend");
    step();
    // Both fixed pools keep the same rules, so one body checks them in turn through the list
    // pointer and the getter chosen here.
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
            // Without this the next call would return the same effect, because an entry stays free
            // until it is switched on.
            effect->setActive(true);
            inUse.push_back(effect);
        }
        // All twenty are on, and the twenty-first request gets null instead of a copy.
        EXPECT_EQ(get(), nullptr);
        // Freeing one from the middle shows that the search looks through the list and does not
        // just try its ends.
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
        // The melons of the first pass would still be in the list, and the last check of the
        // second pass expects its own first melon, so the list starts empty.
        pools->FillablePools.clear();
        step();
        SceneObject* crate = get(nullptr);
        game::SlotManager* grid = crate->getComponent<game::Crate>()->slotman.get();
        SceneObject* melonPref = Produce("Melon", JuiceColor::WaterMellon);
        std::vector<SceneObject*> held;
        // Items go in the first and the last of the three places, with a gap between, so emptying
        // can't stop at the first free slot.
        for (int i : {0, 2}) {
            game::Slot* slot = grid->Slots[i].get();
            SceneObject* melon = pools->GetFillable(melonPref, &slot->object());
            // Slot and item point at each other. Both links are set by hand here, and both must be
            // gone when the crate is reused.
            slot->TheOwner = melon;
            melon->getComponent<game::SlotOwner>()->TargetSlot = slot;
            held.push_back(melon);
        }
        // Switching the crate off returns it with its items still inside; they are checked once it
        // has been handed out again.
        crate->setActive(false);

        SceneObject* truck = make("Truck");
        EXPECT_EQ(get(truck), crate);
        EXPECT_EQ(crate->parent(), truck);
        EXPECT_EQ(grid->GetAssignedSlots(), 0);
        for (SceneObject* melon : held) {
            EXPECT_FALSE(melon->activeSelf());
            EXPECT_EQ(melon->parent(), &pools->object());
            // An item that kept its old slot would still point into a crate that is now somebody
            // else's.
            EXPECT_FALSE(melon->getComponent<game::SlotOwner>()->TargetSlot);
        }
        // Both melons are free, and the one that was made first is found first.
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
    // From here the cup is put out of shape in each respect that is checked after reuse: its step,
    // the amount, a layer of drink and the scale.
    item->SetStep(Step::Used);
    drink->Amount = 0.7f;
    SceneObject* layer = make("Layer", cup);
    // The layer is both a child of the cup and listed in the drink, so reuse has to destroy the
    // object as well as empty the list.
    drink->Fluids.push_back(layer->ref());
    cup->setLocalScale(Vec3(0.4f));
    cup->setActive(false);

    SceneObject* tray = make("Tray");
    // The reset is complete when the call returns; the checks that follow do not need a step.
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
    // The berry is now the only free entry, so a pool that looked at the active flag alone would
    // hand it out as a banana.
    berry->setActive(false);

    SceneObject* banana = pools->GetFillable(bananaPref, nullptr);
    EXPECT_NE(banana, berry);
    EXPECT_EQ(banana->getComponent<game::JuiceShow>()->type, JuiceColor::Banana);
    banana->setActive(false);
    // With one of each free, each request finds its own kind, and the list stays at two.
    EXPECT_EQ(pools->GetFillable(berryPref, nullptr), berry);
    EXPECT_EQ(pools->GetFillable(bananaPref, nullptr), banana);
    EXPECT_EQ(pools->FillablePools.size(), 2u);
}

TEST_F(Pools, StockedTrayItemsOfSeveralKindsAreHandedOutByKindWithoutCopying) {
    SceneObject* berryPref = Produce("Berry", JuiceColor::StrawBerry);
    SceneObject* bananaPref = Produce("Banana", JuiceColor::Banana);
    // The berries come first in the stock, so the first request below, for a banana, has to pass
    // over free entries of another kind.
    pools->FillableStock = {{berryPref->ref(), 2}, {bananaPref->ref(), 1}};
    step();
    ASSERT_EQ(pools->FillablePools.size(), 3u);
    const size_t objects = world().objectCount();
    struct Case {
        SceneObject* pref;
        JuiceColor kind;
    };
    for (Case c : {Case{bananaPref, JuiceColor::Banana}, Case{berryPref, JuiceColor::StrawBerry},
                   Case{berryPref, JuiceColor::StrawBerry}}) {
        SceneObject* item = pools->GetFillable(c.pref, nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->activeSelf()) << "stock comes back as a returned entry does";
        EXPECT_EQ(item->getComponent<game::JuiceShow>()->type, c.kind);
        // The second berry request depends on this: the first berry must be in use for the other
        // one to be found.
        item->setActive(true);
    }
    EXPECT_EQ(world().objectCount(), objects) << "every one from stock";
    SceneObject* grown = pools->GetFillable(bananaPref, nullptr);
    ASSERT_NE(grown, nullptr);
    EXPECT_GT(world().objectCount(), objects) << "the one stocked banana is out: the pool grows";
    // Three from stock and one banana made on demand.
    EXPECT_EQ(pools->FillablePools.size(), 4u);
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
    // The car is moved while it is switched off, so that the place it has when reused differs from
    // both its first parent and the one asked for.
    car->setParent(elsewhere);

    // A customer is moved to the new parent, from the queue to the road.
    EXPECT_EQ(pools->GetNpc(road), npc);
    EXPECT_TRUE(npc->activeSelf());
    EXPECT_EQ(npc->parent(), road);
    EXPECT_EQ(pools->GetNpcCar(road), car);
    EXPECT_TRUE(car->activeSelf());
    // The parent passed in counts only when a car is newly made. A reused one stays where it was,
    // here under Elsewhere and not Road.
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
    // The spout lies straight along z from the drop, while the end lies along x. Facing the spout
    // turns forward to a z near 1; facing the end would give about 0.
    EXPECT_GT(math::Rotate(drop->rotation(), {0, 0, 1}).z, 0.9f) << "it faces the first of its path";
    int frames = 0;
    // The limit keeps a drop that never switches off from hanging the test; the check after the
    // loop then fails instead.
    while (drop->activeSelf() && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_LT(math::Distance(drop->position(), end), 0.1f);
    // Switching itself off at the end of the hop is all it takes to be free again.
    EXPECT_EQ(pools->GetFluidObj(), drop);
}

TEST_F(Pools, ADropThatRunsOutOfTimeStopsShortOfItsEnd) {
    pools->Fluidpref = Template("Drop");
    step();
    SceneObject* drop = pools->GetFluidObj();
    drop->setActive(true);
    // There is no path, and the end is much too far away for the time allowed, so time must end
    // the hop.
    pools->MoveObj(drop, {}, 0.1f, {100, 0, 0}, 0, 0.1f);
    step(7);
    EXPECT_FALSE(drop->activeSelf());
    // The drop is not carried to its end when time runs out: it is switched off with more than 90
    // units still to go.
    EXPECT_GT(math::Distance(drop->position(), {100, 0, 0}), 90.0f);
}

}  // namespace
