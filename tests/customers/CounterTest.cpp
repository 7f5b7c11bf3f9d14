// The counter: the cup is chosen on a frame of its own and the gauge fills for 1 / (cashier speed +
// 1) s, a sale pays as many bundles as the pile has room for up to four, a full pile stops sales
// under "COLLECT CASH", selling ends 0.1 s after the last person stood there, and a buyer without a
// seat waits (or leaves) as the counter requires.

#include "customers/CustomersFixture.h"

#include "platform/prefs/Prefs.h"
#include "support/TaskReports.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"
#include "workers/UpgradeStat.h"

#include <gmock/gmock.h>

using namespace platform;
using game::Step;

namespace {

// Adds a cashier of a chosen speed to the counter fixture. Tests that leave it out get the 1 s
// sale: one frame to choose the cup, 60 to fill the gauge and one to sell, which is where their 62
// frames come from.
class Counters : public testing_support::CustomersFixture {
protected:
    void CashierAt(int speed) {
        SceneObject* panel = make("Upgrades");
        auto* upgrades = panel->addComponent<game::UpgradeManager>();
        upgrades->UpgradeHud = panel->addComponent<game::UpgradeHud>();
        upgrades->UpgradeHud->Cashierupgrade = panel->addComponent<game::UpgradeStat>();
        // Stored as the panel's control stores it; every refresh of the panel reads it back.
        game::UpgradeStat* cashier = upgrades->UpgradeHud->Cashierupgrade.get();
        cashier->PrefName = "Cashier";
        Prefs::setInt(game::UpgradeKey(game::SpawnedLevelNumber(), "Cashier", game::UpgradeKind::Speed),
                      speed);
        // The name and the stored speed must both be in place before this, as the refresh looks
        // the speed up under that name.
        cashier->RefreshAll();
        gm->upgradeManager = upgrades;
    }
};

TEST_F(Counters, TheFirstFrameChoosesTheCupAndTheGaugeTakesOneOverTheCashierSpeedPlusOne) {
    struct Case {
        int speed;
        int gaugeFrames;  // 60 frames a second
    };
    // Gauge frames are 60 / (speed + 1): speed 3 gives 15, so with the choosing and the selling
    // frame a sale takes 17.
    for (Case c : {Case{0, 60}, Case{1, 30}, Case{3, 15}, Case{5, 10}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        CashierAt(c.speed);
        BuildCounter(2, 8);
        game::TheNpc* npc = Buyer();
        step();
        SceneObject* top = shelf->Stacks.back().get();

        Frame();
        EXPECT_EQ(counter->TargetCup.get(), top) << "the cup added last is chosen";
        EXPECT_EQ(gauge->TheTime, 0) << "the gauge starts only on the next frame";

        Frames(c.gaugeFrames);
        EXPECT_FLOAT_EQ(gauge->MaxTime, 1.0f / static_cast<float>(c.speed + 1));
        EXPECT_TRUE(gauge->IsFilled());
        EXPECT_EQ(shelf->Stacks.size(), 2u) << "full only now: the sale comes on the next frame";
        EXPECT_EQ(sales, 0);

        Frame();
        EXPECT_EQ(sales, 1);
        EXPECT_EQ(npc->TheCup.get(), top);
        EXPECT_EQ(top->parent(), npc->Hands.get());
        EXPECT_EQ(top->getComponent<game::TheItem>()->ActiveStep, Step::Straw);
        EXPECT_EQ(shelf->Stacks.size(), 1u);
        EXPECT_EQ(Bundles(counter->cashstack.get()), 4);
        TearDown();
    }
    // Each case builds and takes down its own world; this last one is there for the TearDown the
    // test framework calls after the body.
    SetUp();
}

TEST_F(Counters, TheCashiersStoredLevelTimesTheSaleAndARaiseMidSaleTakesHoldOnTheNextFrame) {
    // A stored level below 0 reads as 0: a 1 s sale, never a division by zero.
    CashierAt(-1);
    game::UpgradeStat& cashier = *gm->upgradeManager->UpgradeHud->Cashierupgrade;
    BuildCounter(2, 8);
    Buyer();
    step();
    Frame();  // chooses the cup
    Frames(30);
    EXPECT_FLOAT_EQ(gauge->MaxTime, 1);
    EXPECT_FALSE(gauge->IsFilled());

    Prefs::setInt(game::UpgradeKey(game::SpawnedLevelNumber(), "Cashier", game::UpgradeKind::Speed), 4);
    // The raise starts from the 4 stored a moment ago, not from the -1 the panel read earlier,
    // which is why the speed becomes 5 and the gauge 1 / 6 s.
    cashier.UpgradeSpeed();
    EXPECT_EQ(cashier.Speed, 5);
    Frame();
    EXPECT_FLOAT_EQ(gauge->MaxTime, 1.0f / 6) << "the gauge shortens from the next frame";
    EXPECT_TRUE(gauge->IsFilled()) << "half a second already worked fills a 1/6 s gauge";
}

TEST_F(Counters, ASalePaysWhatThePileHasRoomForUpToFourAndAFullPileSellsNothing) {
    struct Case {
        int room;
        int paid;
    };
    // With 8 places, room 7 means one bundle lies there already and the sale adds four, making 5;
    // room 1 means seven lie there and the one paid fills the pile.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{7, 4}}) {
        SCOPED_TRACE(c.room);
        SetUp();
        BuildCounter(1, 8);
        game::CashStack* pile = counter->cashstack.get();
        for (int i = 0; i < 8 - c.room; ++i)
            pile->slotman->Slots[i]->TheOwner = make("Bundle");
        game::TheNpc* npc = Buyer();
        testing_support::TaskReports reports(*gm);
        // Read before the frames run, so the check below sees only this sale's step even if the
        // total did not begin at 0.
        const float sold = reports.Of(game::TaskType::Sell);
        step();
        Frames(70);
        EXPECT_EQ(Bundles(pile), 8 - c.room + c.paid);
        EXPECT_EQ(sales, c.paid > 0 ? 1 : 0) << "one sale is one call of the sell list";
        EXPECT_FLOAT_EQ(reports.Of(game::TaskType::Sell) - sold, c.paid > 0 ? 1 : 0)
            << "and one step of the tasks";
        EXPECT_EQ(npc->TheCup.get() != nullptr, c.paid > 0);
        if (c.room == 0) {
            EXPECT_THAT(Notices(), testing::ElementsAre("COLLECT CASH")) << "one notice, kept alive";
            EXPECT_EQ(counter->TargetCup.get(), nullptr) << "no cup is chosen while the pile is full";
            EXPECT_EQ(shelf->Stacks.size(), 1u);
            // Selling runs on for 0.1 s, 6 frames, and the notice for half a second, 30 more; 40
            // frames leave four to spare.
            Frames(40, false);
            EXPECT_THAT(Notices(), testing::IsEmpty()) << "gone half a second after selling stopped";
        } else {
            EXPECT_THAT(Notices(), testing::IsEmpty());
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Counters, OnlyAPersonSellingMakesTheSaleRing) {
    for (bool person : {true, false}) {
        SCOPED_TRACE(person);
        SetUp();
        BuildCounter(1, 8);
        Buyer();
        step();
        // Stops on the very frame of the sale, so the sound is looked at just as it starts.
        Frames(62, true, person);
        EXPECT_EQ(sales, 1);
        EXPECT_EQ(counter->SellSound->isPlaying(), person);
        TearDown();
    }
    SetUp();
}

TEST_F(Counters, SteppingOffStopsSellingTheGaugeEmptiesLaterAndTheChosenCupStaysChosen) {
    BuildCounter(2, 8);
    Buyer();
    step();
    Frames(20);
    SceneObject* chosen = counter->TargetCup.get();
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(gauge->object().activeSelf()) << "shown while selling to a buyer with cups on the shelf";
    const float filled = gauge->TheTime;

    // Six frames are 0.1 s: the gauge still gains while nobody asks to sell, and the two frames
    // after them fall outside that window.
    Frames(6, false);
    const float afterBreak = gauge->TheTime;
    EXPECT_GT(afterBreak, filled) << "selling lasts 0.1 s after the last person stood there";
    Frames(2, false);
    EXPECT_FALSE(gauge->object().activeSelf());
    EXPECT_EQ(gauge->TheTime, afterBreak) << "no longer selling";

    int emptyAfter = 0;
    while (gauge->TheTime > 0 && emptyAfter < 200) {
        Frame(false);
        ++emptyAfter;
    }
    // The bounds are 30 and 90 frames less six, because part of the idle time ran before the
    // counting began.
    EXPECT_GE(emptyAfter, 24) << "the gauge keeps its fill at least half a second";
    EXPECT_LE(emptyAfter, 84) << "and empties by about 1.5 s";
    EXPECT_EQ(counter->TargetCup.get(), chosen);

    // Only the place is emptied. The counter keeps its chosen cup, which then goes to whoever
    // stands there next.
    counter->SellSlot->TheOwner.reset();
    Buyer();
    Frames(62);
    EXPECT_EQ(sales, 1);
    EXPECT_EQ(shelf->Stacks.size(), 1u);
    EXPECT_NE(shelf->Stacks[0].get(), chosen) << "the next buyer got the cup chosen before";
}

TEST_F(Counters, TheGaugeShowsOnlyWhileSellingWithCupsToABuyerAtTheCounter) {
    BuildCounter(1, 8);
    game::TheNpc* npc = Buyer();
    npc->OnCounter = false;
    step();
    Frame();
    EXPECT_FALSE(gauge->object().activeSelf()) << "the buyer has not arrived";
    npc->OnCounter = true;
    Frame();
    EXPECT_TRUE(gauge->object().activeSelf());
    Frames(70);
    EXPECT_TRUE(shelf->Stacks.empty());
    // With a buyer standing there again, only the empty shelf is left to hide the gauge.
    Buyer();
    Frame();
    EXPECT_FALSE(gauge->object().activeSelf()) << "no cups left";
}

TEST_F(Counters, ACupStillHeldByASlotGridIsNotSoldUntilItIsFree) {
    BuildCounter(1, 8);
    game::TheNpc* npc = Buyer();
    SceneObject* tray = make("Tray");
    game::SlotManager* grid = Grid(tray, 1);
    SceneObject* cup = shelf->Stacks.back().get();
    // Only the cup's side of the link is set; a target slot is enough to mark the cup as held,
    // though the slot itself is given no owner.
    cup->getComponent<game::SlotOwner>()->TargetSlot = grid->Slots[0];
    step();
    Frames(90);
    EXPECT_EQ(sales, 0);
    EXPECT_EQ(npc->TheCup.get(), nullptr);
    cup->getComponent<game::SlotOwner>()->TargetSlot.reset();
    // The gauge filled long before, within the 90 frames, so the sale needs just one frame once
    // the cup is free.
    Frame();
    EXPECT_EQ(sales, 1);
    EXPECT_EQ(npc->TheCup.get(), cup);
}

TEST_F(Counters, ABuyerWithoutASeatWaitsWithItsCupWhenTheCounterRequiresOneAndLeavesOtherwise) {
    for (bool require : {true, false}) {
        SCOPED_TRACE(require);
        SetUp();
        // Two cups and 16 places leave enough for a second sale after the first four bundles, so a
        // single payment is not owed to a full pile or an empty shelf.
        BuildCounter(2, 16);
        counter->RequireSeat = require;
        game::DiningTable* table = Table(1);
        line->tables.push_back(table);
        table->Seats->Slots[0]->TheOwner = make("Seated");
        SceneObject* buyer = Buyer()->object().ref().get();
        step();
        Frames(62);
        auto* npc = buyer->getComponent<game::TheNpc>();
        ASSERT_EQ(sales, 1);
        EXPECT_NE(npc->TheCup.get(), nullptr);
        EXPECT_TRUE(seatIcon->activeSelf()) << "Seat shows while no seat is free";
        if (!require) {
            EXPECT_EQ(counter->SellSlot->TheOwner.get(), nullptr) << "it left at once, cup in hand";
            EXPECT_TRUE(npc->finished);
            EXPECT_EQ(counter->TargetCup.get(), nullptr);
            // The checks below are about a buyer that waits, so this case takes its world down
            // here before it skips them.
            TearDown();
            continue;
        }
        Frames(120);
        EXPECT_EQ(counter->SellSlot->TheOwner.get(), buyer) << "it waits at the counter";
        EXPECT_FALSE(npc->finished);
        EXPECT_EQ(sales, 1) << "it pays once, however long it waits";
        EXPECT_EQ(Bundles(counter->cashstack.get()), 4);
        EXPECT_EQ(shelf->Stacks.size(), 1u);
        table->Seats->Slots[0]->TheOwner.reset();
        ASSERT_TRUE(line->SeatAvailable());
        // The line sends a buyer holding its cup on the frame a seat frees.
        SceneObject* cup = npc->TheCup.get();
        // The test calls neither ActivateSelling nor Buy for this frame, so the freed seat alone
        // sends the buyer off.
        step();
        EXPECT_EQ(counter->SellSlot->TheOwner.get(), nullptr);
        EXPECT_TRUE(npc->finished);
        EXPECT_EQ(npc->TheCup.get(), cup);
        EXPECT_EQ(gauge->TheTime, 0) << "ready for the next buyer";
        EXPECT_FALSE(counter->CustomerBuy);
        EXPECT_EQ(counter->TargetCup.get(), nullptr);
        TearDown();
    }
    SetUp();
}

}  // namespace
