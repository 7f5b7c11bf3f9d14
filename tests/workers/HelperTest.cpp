// The hired carrier: which grid it walks to, its three-second rounds at either end, how it takes
// from a grid and hands over at a station, the door on its way, cash piles turned into coins for the
// player, and the workers' upgrade levels.

#include "workers/WorkersFixture.h"

#include "core/CashMan.h"
#include "core/CashUi.h"
#include "core/TotalCash.h"
#include "platform/math/Random.h"
#include "platform/ui/Text.h"
#include "stations/CashStack.h"

#include <gmock/gmock.h>

#include <set>

using namespace platform;
using game::Helper;

namespace {

// Adds nothing to the workers' fixture; it names the suite and serves as the base of CashSweep.
class Carriers : public testing_support::WorkersFixture {};

// The two grids are equally far from the carrier, 4 units to either side, so only their order in
// SlotTargets can decide. Three rounds show that the choice doesn't drift to the second one.
TEST_F(Carriers, WithEveryGridEmptyItGoesToTheFirstAndWaitsThereInThreeSecondRounds) {
    game::SlotManager* first = Tray({4, 0, 0}, 3, 0);
    game::SlotManager* second = Tray({-4, 0, 0}, 3, 0);
    game::StackRemover* station = Station({0, 0, 6});
    Helper* carrier = Carrier();
    carrier->SlotTargets = {first, second};
    carrier->stackremover = station;

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_GE(StepUntil([&] { return carrier->SlotTarget.get() != nullptr; }), 0);
        EXPECT_EQ(carrier->SlotTarget.get(), first);
        ASSERT_GE(StepUntil([&] { return DistanceTo(*carrier, first->object()) < 1; }), 0);
        // Counts the frames from coming within one unit until the target changes to the station:
        // three seconds are 180 frames, give or take two.
        const int stood = StepUntil([&] { return carrier->Target.get() == &station->object(); });
        EXPECT_NEAR(stood / 60.0, 3.0, 2 / 60.0) << "one round at the grid";
        ASSERT_GE(StepUntil([&] { return DistanceTo(*carrier, station->object()) < 1; }), 0);
        // The round at the station ends with an empty target, and that is what lets the next pass
        // of the loop see a new choice.
        const int waited = StepUntil([&] { return !carrier->Target; });
        EXPECT_NEAR(waited / 60.0, 3.0, 2 / 60.0) << "one round at the station, with nothing to give";
    }
}

// The tray is half a unit away, within reach from the start, so the frames counted here measure
// the taking and not the walk.
TEST_F(Carriers, ItTakesFromTheLastPlaceEvery300MsUntilFullButStillWaitsOutItsRound) {
    game::SlotManager* tray = Tray({0, 0, 0.5f}, 4, 4);
    Helper* carrier = Carrier();
    // Set before the first frame, because the stack gets its size when the carrier starts.
    carrier->StartCapacitySize = 2;
    carrier->SlotTargets = {tray};
    carrier->stackremover = Station({0, 0, 8});
    step();  // starts with its capacity
    ASSERT_EQ(carrier->TheStack->MaxSize, 2);
    // The owners are noted before anything is taken, since a place loses its owner once the
    // carrier has the item.
    SceneObject* last = tray->Slots[3]->TheOwner.get();
    SceneObject* third = tray->Slots[2]->TheOwner.get();

    step(3);  // chooses, sets off, takes at once
    ASSERT_EQ(Held(*carrier), 1);
    EXPECT_EQ(carrier->TheStack->Stacks[0].get(), last);
    // 15 frames are 0.25 s, short of the interval; the 4 after them make 19 frames, about 0.32 s,
    // just past the 18 that 0.3 s takes.
    step(15);
    EXPECT_EQ(Held(*carrier), 1) << "0.25 s later";
    step(4);
    ASSERT_EQ(Held(*carrier), 2);
    EXPECT_EQ(carrier->TheStack->Stacks[1].get(), third);

    step(60);
    EXPECT_EQ(Held(*carrier), 2) << "a full stack takes no more";
    EXPECT_EQ(tray->GetAssignedSlots(), 2);
    EXPECT_EQ(carrier->Target.get(), &tray->object()) << "still in its round";
    const int rest = StepUntil([&] { return carrier->Target.get() != &tray->object(); });
    // 82 = 3 + 15 + 4 + 60, the frames already run since the carrier started; together with the
    // rest they make about 180.
    EXPECT_NEAR((rest + 82) / 60.0, 3.0, 3 / 60.0) << "leaves three seconds after it arrived";
}

// The cups fill places 0 and 1, the flying item place 2 and the customer place 3. Taking runs from
// the last place down, so the carrier meets both of the things it must leave before it gets to a
// cup.
TEST_F(Carriers, ItPassesOverItemsInTheAirAndCustomersOnTheGrid) {
    game::SlotManager* tray = Tray({0, 0, 0.5f}, 4, 2);
    SceneObject* flying = world().copy(*cupPref, nullptr);
    flying->getComponent<game::TheItem>()->IsMoving = true;
    Put(tray, 2, flying);
    SceneObject* customer = make("Customer");
    customer->addComponent<game::TheNpc>();
    customer->addComponent<game::SlotOwner>();
    Put(tray, 3, customer);
    SceneObject* second = tray->Slots[1]->TheOwner.get();
    Helper* carrier = Carrier();
    carrier->SlotTargets = {tray};

    step(3);
    ASSERT_EQ(Held(*carrier), 1);
    EXPECT_EQ(carrier->TheStack->Stacks[0].get(), second);
    // Time enough for the cup in place 0 as well. Held stays at 2 because the other two places are
    // passed over on every try, not just on the first.
    step(60);
    EXPECT_EQ(Held(*carrier), 2);
    EXPECT_EQ(tray->Slots[2]->TheOwner.get(), flying);
    EXPECT_EQ(tray->Slots[3]->TheOwner.get(), customer);
}

// The gauge takes one second, so 59 frames leave it short and the 60th fills it and hands over the
// first item.
TEST_F(Carriers, AtAStationWithAGaugeItGivesNothingUntilTheGaugeIsFullThenOneItemEvery100Ms) {
    game::StackRemover* station = Station({0, 0, 0.5f}, 1);
    Helper* carrier = Carrier();
    carrier->SlotTargets = {Tray({0, 0, 20}, 2, 0)};
    carrier->stackremover = station;
    // Lets the components start before the stack is loaded by hand.
    step();
    for (int i = 0; i < 4; ++i)
        carrier->TheStack->AddStack(world().copy(*cupPref, nullptr));
    // Sends the carrier straight to the station beside it; the empty tray 20 units off plays no
    // part in the timing.
    carrier->Target = station->object().ref();

    step(59);
    EXPECT_EQ(station->Stacks.size(), 0u);
    EXPECT_FALSE(station->TheTimer->IsFilled());
    step(1);
    EXPECT_TRUE(station->TheTimer->IsFilled());
    EXPECT_EQ(station->Stacks.size(), 1u) << "from the first full frame";
    // 0.1 s is 6 frames. After the first item, 5 frames are too few and 7 bring the second; 23
    // frames in all, about 0.38 s, are enough for the third and fourth.
    step(5);
    EXPECT_EQ(station->Stacks.size(), 1u);
    step(2);
    EXPECT_EQ(station->Stacks.size(), 2u);
    step(16);
    EXPECT_EQ(station->Stacks.size(), 4u);
    EXPECT_EQ(Held(*carrier), 0);
}

TEST_F(Carriers, ItStaysAtTheStationInThreeSecondRoundsWhileItsStackStillHoldsItems) {
    game::StackRemover* station = Station({0, 0, 0.5f});
    // With room for one, the station takes the first of the two cups and refuses the second, which
    // leaves the carrier with something in its stack.
    station->UseMax = true;
    station->MaxSize = 1;
    station->CanShowStuck = false;
    Helper* carrier = Carrier();
    carrier->SlotTargets = {Tray({0, 0, 20}, 2, 0)};
    carrier->stackremover = station;
    step();
    for (int i = 0; i < 2; ++i)
        carrier->TheStack->AddStack(world().copy(*cupPref, nullptr));
    carrier->Target = station->object().ref();

    // Seven seconds cover two full rounds and part of a third, so a carrier that left on time
    // alone would be gone by now.
    step(60 * 7);
    EXPECT_EQ(Held(*carrier), 1) << "the full station keeps refusing";
    EXPECT_EQ(carrier->Target.get(), &station->object());
    // Room for the last cup: the stack empties, and the carrier may leave when the current round
    // is over.
    station->MaxSize = 5;
    const int left = StepUntil([&] { return carrier->Target.get() != &station->object(); });
    EXPECT_EQ(Held(*carrier), 0);
    // At worst the cup goes at the very start of a round, which then runs its 180 frames, plus one
    // to change the target.
    EXPECT_LE(left, 3 * 60 + 1) << "the round after the last hand-over ends it";
}

// The straight way from (0, 0) to the grid at (8, 0) passes the door at (4, 4) no nearer than 4
// units, so coming within 0.1 of it proves the detour.
TEST_F(Carriers, ItWalksThroughItsDoorFirstButATargetReachedOnTheWayCountsAsArrived) {
    SceneObject* doorway = make("Door");
    doorway->setPosition({4, 0, 4});
    auto* door = doorway->addComponent<game::Door>();
    game::SlotManager* far = Tray({8, 0, 0}, 2, 1);
    Helper* carrier = Carrier();
    carrier->SlotTargets = {far};
    carrier->Thedoor = door;
    // Starts above any distance in this scene, so the first measurement replaces it.
    float nearestDoor = 100;
    // The condition is also the probe: whenever it is asked, it first updates the smallest
    // distance to the door.
    ASSERT_GE(StepUntil([&] {
                  nearestDoor = std::min(nearestDoor, DistanceTo(*carrier, *doorway));
                  return DistanceTo(*carrier, far->object()) < 1;
              }),
              0);
    EXPECT_LT(nearestDoor, 0.1f);
    EXPECT_TRUE(door->IsOpen);
    EXPECT_FALSE(carrier->MoveToDoor);

    // Standing by a grid, with the door still to pass: it takes at once and never walks.
    TearDown();
    // The objects of the first half belong to the world that was just reset, so doorway and
    // carrier are assigned anew and the old grid isn't used again.
    SetUp();
    doorway = make("Door");
    doorway->setPosition({4, 0, 4});
    game::SlotManager* near = Tray({0, 0, 0.5f}, 2, 1);
    carrier = Carrier();
    carrier->SlotTargets = {near};
    carrier->Thedoor = doorway->addComponent<game::Door>();
    step(30);
    EXPECT_TRUE(carrier->MoveToDoor);
    EXPECT_EQ(carrier->object().position(), Vec3(0));
    EXPECT_EQ(Held(*carrier), 1);
}

// Each grid that must not be picked lacks exactly one condition: the empty one is active but holds
// nothing, and the hidden one holds two items but is inactive.
TEST_F(Carriers, ARandomPickFallsOnlyOnActiveGridsThatHoldSomething) {
    game::SlotManager* empty = Tray({10, 0, 0}, 2, 0);
    game::SlotManager* stocked = Tray({-10, 0, 0}, 2, 1);
    game::SlotManager* hidden = Tray({0, 0, 10}, 2, 2);
    hidden->object().setActive(false);
    game::SlotManager* alsoStocked = Tray({0, 0, -10}, 2, 2);
    Helper* carrier = Carrier();
    carrier->SlotTargets = {empty, stocked, hidden, alsoStocked};
    // Fixed seeds make the picks repeatable, and three of them keep the result from resting on one
    // lucky sequence.
    for (uint64_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        Random::instance().seed(seed);
        std::multiset<const game::SlotManager*> picks;
        for (int i = 0; i < 40; ++i) {
            // With both references cleared the carrier has to choose again in the next frame;
            // otherwise it would keep its first grid and walk there.
            carrier->SlotTarget.reset();
            carrier->Target.reset();
            step();
            picks.insert(carrier->SlotTarget.get());
        }
        EXPECT_EQ(picks.count(empty) + picks.count(hidden), 0u);
        // An even split of 40 picks would give 20 to each, so more than 5 is a loose bound that
        // only shows both grids get their turn.
        EXPECT_GT(picks.count(stocked), 5u);
        EXPECT_GT(picks.count(alsoStocked), 5u);
    }
}

// It has a station but no grids. Eight seconds are longer than two rounds, so a delayed start
// would show as well.
TEST_F(Carriers, ACarrierWithoutGridsStandsIdle) {
    Helper* carrier = Carrier({2, 0, 3});
    carrier->stackremover = Station({0, 0, 6});
    step(60 * 8);
    EXPECT_EQ(carrier->object().position(), Vec3(2, 0, 3));
    EXPECT_FALSE(carrier->Target);
    EXPECT_FALSE(carrier->SlotTarget);
}

// The cart case carries no items, which shows that pushing alone is enough for a grip.
TEST_F(Carriers, ItsHandsGripTheStackOnlyWhileItCarriesOrPushesACart) {
    struct Case {
        bool cart;
        int items;
        bool gripped;
    };
    for (Case c : {Case{false, 0, false}, Case{false, 1, true}, Case{true, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.cart << " " << c.items);
        SetUp();
        Helper* carrier = Carrier();
        carrier->UseHandcart = c.cart;
        step();
        for (int i = 0; i < c.items; ++i)
            carrier->TheStack->AddStack(world().copy(*cupPref, nullptr));
        // The items were added after the previous frame, so another one is needed before the hands
        // are checked.
        step();
        const auto* ik = carrier->Anim->object().getComponent<game::IKControl>();
        // The expected grips sit on the stack's own object, while the hands that reach for them
        // belong to the animated model.
        const auto* grips = carrier->TheStack->object().getComponent<game::IkTargets>();
        EXPECT_EQ(ik->RH.get(), c.gripped ? grips->RH.get() : nullptr);
        EXPECT_EQ(ik->LH.get(), c.gripped ? grips->LH.get() : nullptr);
        TearDown();
    }
    // gtest calls TearDown once more after the body, so the last case's scene is replaced by a new
    // one for it to take down.
    SetUp();
}

// The wallet with its coin counter and the icon template, as in the game scene.
class CashSweep : public Carriers {
protected:
    void SetUp() override {
        Carriers::SetUp();
        cash = gm->object().addComponent<game::CashMan>();
        // The wallet is handed to the game manager, as the camera and joystick are in build.
        gm->cashman = cash;
        SceneObject* counter = make("CoinCounter");
        SceneObject* coin = make("Coin", counter);
        coin->setPosition({540, 1800, 0});
        counter->addComponent<game::TotalCash>()->CashTarget = coin;
        cash->spawnParent = make("UI");
        // Kept as a template and not a scene object: the test counts live icons with findAll and
        // expects none at the end, so the pattern itself must not be among them.
        SceneObject* icon = Template("CashUi");
        icon->addComponent<game::CashUi>()->ChangesText = Template("Amount", icon)->addComponent<Text>();
        cash->CashUiPref = icon;
    }
    game::CashMan* cash = nullptr;
};

// Twenty bundles at 10 coins each make 200. The wallet's total, the icons and the pool are
// followed through a whole sweep and a second payment.
TEST_F(CashSweep, APileOfTwentySweptPaysTwoHundredAsTenCoinIconsAndLeavesTheCashPoolNoLarger) {
    game::CashStack* pile = Pile(nullptr, 20);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(pile->AddCash(nullptr));
    step(90);  // every bundle has landed
    // One pooled bundle for each of the twenty paid; the size is kept to compare with after the
    // second payment.
    const size_t pool = pools->CashPools.size();
    ASSERT_EQ(pool, 20u);
    // Half a unit from the pile, so the sweep begins without a walk.
    Helper* carrier = Carrier(pile->object().position() + Vec3(0, 0, 0.5f));
    carrier->SlotTargets = {pile->slotman};

    step(3);
    EXPECT_EQ(Bundles(pile), 19);
    const std::vector<game::CashUi*> icons = world().findAll<game::CashUi>();
    ASSERT_EQ(icons.size(), 1u) << "one icon a bundle";
    EXPECT_EQ(icons[0]->ChangeAmount, 10);
    // Five frames are about 0.08 s, so the second bundle isn't due yet.
    step(5);
    EXPECT_EQ(Bundles(pile), 19) << "one bundle every 0.1 s";
    ASSERT_GE(StepUntil([&] { return Bundles(pile) == 0; }), 0);
    EXPECT_EQ(Held(*carrier), 0) << "cash never rides in the stack";
    // The total is read only after the last icon has gone, so no coins are still on their way.
    ASSERT_GE(StepUntil([&] { return world().findAll<game::CashUi>().empty(); }), 0);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 200);
    // An inactive bundle is free to be paid out again, which the second payment below relies on.
    for (const ObjectRef& bundle : pools->CashPools)
        EXPECT_FALSE(bundle->activeSelf()) << "back in the pool";

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(pile->AddCash(nullptr));
    EXPECT_EQ(pools->CashPools.size(), pool) << "the swept bundles are the next ones paid";
}

TEST_F(Carriers, TheWorkersLevelsSizeEveryCarriersStackAndSpeedAtOnce) {
    Helper* small = Carrier({0, 0, 0});
    small->StartCapacitySize = 2;
    Helper* big = Carrier({0, 0, 0});
    big->StartCapacitySize = 4;
    big->StartMoveSeed = 3;
    WorkerLevels(0, 0);
    step();
    EXPECT_EQ(small->TheStack->MaxSize, 2);
    EXPECT_EQ(big->TheStack->MaxSize, 4);

    // No frame runs before the checks, so the new levels must reach both carriers within this
    // call. Each level adds one to the carrier's own start value: capacities 2 + 1 and 4 + 1,
    // speeds 2 + 2 and 3 + 2.
    WorkerLevels(1, 2);
    EXPECT_EQ(small->TheStack->MaxSize, 3);
    EXPECT_EQ(big->TheStack->MaxSize, 5);
    EXPECT_FLOAT_EQ(small->MoveSeed, 4);
    EXPECT_FLOAT_EQ(big->MoveSeed, 5);

    // Walking a straight line for one second at start speed 2 + 2.
    game::SlotManager* far = Tray({0, 0, 30}, 2, 0);
    small->SlotTargets = {far};
    step(2);  // chooses, then sets off
    const float from = small->object().position().z;
    // 60 frames at 4 units a second cover 4 units.
    step(60);
    EXPECT_NEAR(small->object().position().z - from, 4, 0.01f);
    // 2 / 2.5 + 0.5 = 1.3: the animator gets a scaled value and not the 4 units a second the
    // carrier walks at.
    EXPECT_FLOAT_EQ(small->Anim->getFloat("V"), 2 / 2.5f + 0.5f);
    // The 30 units take about 7.5 s at this speed, one of which has passed, so it arrives well
    // within these eight seconds and the check falls inside its three-second round there.
    step(60 * 8);
    EXPECT_EQ(small->Anim->getFloat("V"), 0) << "standing at the grid";
}

}  // namespace
