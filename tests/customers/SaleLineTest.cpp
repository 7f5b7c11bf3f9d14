// The counter serving a real walk-in line: a sale at the head moves all five behind it up in the
// same frame, a buyer without a seat waits with its cup (or leaves with it) as the counter requires,
// a customer standing up pays what its table's pile has room for, and a chair goes through its poses
// as its seat is reserved, used, left with a cup and cleared.

#include "customers/QueueFixture.h"

#include "core/Timer.h"
#include "customers/Chair.h"
#include "player/Stack.h"
#include "stations/CashStack.h"
#include "stations/StackRemover.h"
#include "stations/TheCash.h"

#include <gmock/gmock.h>

using namespace platform;
using game::Emotion;

namespace {

class SaleLine : public testing_support::QueueFixture {
protected:
    // The base set-up has to run first because it creates the pools that are written to here.
    // Tests that loop over cases call this again for each case, so everything a case needs from
    // the pools is rebuilt here.
    void SetUp() override {
        QueueFixture::SetUp();
        SceneObject* bundle = Template("CashBundle");
        bundle->addComponent<game::TheCash>();
        bundle->addComponent<game::SlotOwner>();
        pools->CashPref = bundle;
    }

    // The grid sits on the pile's own object, and `places` is the number of bundles it can hold,
    // so GetAssignedSlots() on it reads as the number of bundles paid in.
    game::CashStack* Pile(SceneObject* parent, int places) {
        SceneObject* holder = make("Pile", parent);
        auto* pile = holder->addComponent<game::CashStack>();
        pile->slotman = Grid(holder, places);
        return pile;
    }

    // The line's counter with `cups` full cups on its shelf, a sale gauge and a pile of 40.
    game::Counter* Selling(int cups) {
        // Line() must have run before this, since it creates the counter and sets `queue`.
        game::Counter* counter = queue->TheCounter.get();
        counter->stacks = make("Shelf", &counter->object())->addComponent<game::StackRemover>();
        counter->stacks->CanLerp = false;
        auto* gauge = make("Gauge", &counter->object())->addComponent<game::Timer>();
        gauge->AutoReset = false;
        counter->TheTimer = gauge;
        counter->cashstack = Pile(&counter->object(), 40);
        for (int i = 0; i < cups; ++i)
            counter->stacks->AddStack(CupWith(1));
        return counter;
    }

    // A table of `seats` seats at z = -3 with chairs whose poses stand 1, 2 and 3 units up.
    game::DiningTable* Table(int seats, int pilePlaces) {
        // Also needs Line() first: the table is only known to the queue through the push at the
        // end. Pass a small `pilePlaces` to test a pile that runs out of room.
        SceneObject* tableObj = make("Table");
        tableObj->setPosition({0, 0, -3});
        auto* table = tableObj->addComponent<game::DiningTable>();
        table->Seats = Grid(make("Seats", tableObj), seats);
        for (const Ref<game::Slot>& seat : table->Seats->Slots) {
            auto* chair = seat->object().addComponent<game::Chair>();
            chair->Chairobj = make("Model", &seat->object());
            float up = 1;
            // The order of this list fixes the heights the tests compare with: not used is 1, in
            // use is 2, used is 3.
            for (ObjectRef* pose : {&chair->NotUsedTrans, &chair->UsingTrans, &chair->UsedTrans}) {
                *pose = make("Pose", &seat->object());
                (*pose)->setLocalPosition({0, up++, 0});
            }
        }
        table->cashstack = Pile(tableObj, pilePlaces);
        queue->tables.push_back(table);
        return table;
    }
    // Subtracting the seat's height leaves just the pose's own offset, so the result is 1, 2 or 3
    // once the model stands in a pose.
    static float Pose(const game::Slot* seat) {
        const auto* chair = seat->getComponent<game::Chair>();
        return chair->Chairobj->position().y - seat->object().position().y;
    }

    // Keeps the counter selling while stepping, as a person standing at it does.
    template <class Done>
    bool SellUntil(game::Counter* counter, Done done, float seconds) {
        // StepUntil evaluates its condition before each step, so putting the call inside the
        // condition renews the selling every frame. It also returns without another step once
        // `done` holds, which lets a test check the very frame of the sale.
        return StepUntil(
            [&] {
                counter->ActivateSelling(true);
                return done();
            },
            seconds);
    }
    // For checking that nothing more happens: it runs the full number of frames whatever the
    // counter does, for example 120 frames for 2 s.
    void Sell(game::Counter* counter, int frames) {
        for (int i = 0; i < frames; ++i) {
            counter->ActivateSelling(true);
            step();
        }
    }
};

TEST_F(SaleLine, ASaleWithSixInLineMovesEveryoneBehindTheBuyerUpInTheSameFrame) {
    Line(6);
    game::Counter* counter = Selling(1);
    Table(4, 8);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Being in the list is not enough, as customers join it while still walking. Each must
            // also stand within 0.1 of its target place, so that the positions noted later are
            // settled ones.
            if (queue->npcs.size() < 6) return false;
            for (const ObjectRef& npc : queue->npcs)
                if (math::Distance(npc->position(), Target(npc.get())->object().position()) > 0.1f)
                    return false;
            return true;
        },
        15));
    // Copied out because the sale takes the buyer off queue->npcs, which would shift every index.
    // Here line[0] stays the buyer and line[1] the one behind it.
    std::vector<SceneObject*> line;
    for (const ObjectRef& npc : queue->npcs)
        line.push_back(npc.get());
    SceneObject* buyer = line[0];
    // Stops once the counter has picked a cup but before it is handed over, so the positions noted
    // next are those just before the sale.
    ASSERT_TRUE(SellUntil(
        counter, [&] { return counter->TargetCup.get() != nullptr; }, 1));
    std::vector<int> before;
    for (SceneObject* npc : line)
        before.push_back(Visit(npc)->CurrentPos);
    ASSERT_TRUE(SellUntil(
        counter, [&] { return Visit(buyer)->TheCup.get() != nullptr; }, 1.5f));
    EXPECT_EQ(queue->npcs.size(), 5u) << "the buyer left the line";
    EXPECT_EQ(queue->Seatnpcs.size(), 1u);
    // Starts at 1 to skip the buyer. A customer noted at place 3, say, must now be at place 2,
    // with no step run since the buyer got its cup.
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_EQ(Visit(line[i])->CurrentPos, before[i] - 1) << "customer " << i << " moved up with the sale";
    EXPECT_EQ(Place(0)->TheOwner.get(), line[1]);
    EXPECT_EQ(Place(5)->TheOwner.get(), nullptr) << "the tail is free for the next";
    // One cup sold brings four bundles, well within the pile's 40 places.
    EXPECT_EQ(counter->cashstack->slotman->GetAssignedSlots(), 4);
}

TEST_F(SaleLine, WithSeatsFullABuyerWaitsWithItsCupForTheFirstSeatToFreeOrLeavesWithItAtOnce) {
    // Each pass builds its own scene and takes it down again, so the second starts with an empty
    // line and pile.
    for (bool require : {true, false}) {
        SCOPED_TRACE(require);
        SetUp();
        Line(1);
        // Two cups, so that a second sale to the waiting buyer would be possible and would show up
        // in the checks below.
        game::Counter* counter = Selling(2);
        counter->RequireSeat = require;
        game::DiningTable* table = Table(1, 8);
        game::Slot* seat = table->Seats->Slots[0].get();
        // The only seat is taken before the first step, so the buyer cannot be given it.
        seat->TheOwner = make("SomeoneSitting");
        step(2);
        ASSERT_EQ(queue->npcs.size(), 1u);
        SceneObject* buyer = Customer(queue->npcs.front());
        ASSERT_TRUE(SellUntil(
            counter, [&] { return Visit(buyer)->TheCup.get() != nullptr; }, 3));
        SceneObject* cup = Visit(buyer)->TheCup.get();
        EXPECT_THAT(Shown(buyer), testing::ElementsAre(Emotion::TheEmotion::Seat));
        if (!require) {
            EXPECT_THAT(queue->Finishednpcs, testing::ElementsAre(buyer->ref())) << "out at once";
            EXPECT_EQ(Place(0)->TheOwner.get(), nullptr);
            step(60);
            EXPECT_EQ(Visit(buyer)->TheCup.get(), cup) << "its cup goes with it";
            // The `continue` skips the TearDown at the end of the loop, so this branch needs its
            // own.
            TearDown();
            continue;
        }
        // Two more seconds of selling to a buyer that already has its cup: still four bundles
        // rather than eight, and one of the two cups left on the shelf.
        Sell(counter, 120);
        EXPECT_EQ(Place(0)->TheOwner.get(), buyer) << "it waits at the counter with its cup";
        EXPECT_EQ(Visit(buyer)->TheCup.get(), cup);
        EXPECT_EQ(counter->cashstack->slotman->GetAssignedSlots(), 4) << "and has paid once";
        EXPECT_EQ(counter->stacks->Stacks.size(), 1u);
        // A single step after the seat is released is enough for the waiting buyer to own it and
        // change its icon from Seat to Drool.
        seat->TheOwner.reset();
        step();
        EXPECT_EQ(seat->TheOwner.get(), buyer) << "the first seat to free is its";
        EXPECT_THAT(queue->Seatnpcs, testing::ElementsAre(buyer->ref()));
        EXPECT_THAT(Shown(buyer), testing::ElementsAre(Emotion::TheEmotion::Drool));
        EXPECT_FALSE(counter->CustomerBuy);
        TearDown();
    }
    // The framework calls TearDown once more after the body, so a fresh scene is set up for it to
    // take down.
    SetUp();
}

TEST_F(SaleLine, ACustomerStandingUpPaysWhatItsTablesPileHasRoomForUpToFour) {
    struct Case {
        int room;
        int paid;
    };
    // The payment is four bundles or the room left, whichever is less. With room for 2 of 6, four
    // places are filled beforehand and two are paid, which makes 6; with room for 6, none are
    // filled and four are paid.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{6, 4}}) {
        SCOPED_TRACE(c.room);
        SetUp();
        Line(1);
        game::DiningTable* table = Table(1, 6);
        for (int i = 0; i < 6 - c.room; ++i)
            table->cashstack->slotman->Slots[static_cast<size_t>(i)]->TheOwner = make("Bundle");
        step(2);
        SceneObject* npc = Customer(queue->npcs.front());
        // Handing the cup over directly skips the counter, so no sale is needed and the table's
        // pile is the only one involved.
        Visit(npc)->Finished(CupWith(1));
        ASSERT_TRUE(StepUntil([&] { return Visit(npc)->TheCup.get() == nullptr; }, 40)) << "drunk up";
        EXPECT_EQ(table->cashstack->slotman->GetAssignedSlots(), 6 - c.room + c.paid);
        EXPECT_THAT(Shown(npc), testing::ElementsAre(Emotion::TheEmotion::Happy))
            << "it leaves pleased anyway";
        // The notice belongs to a pile with no room at all; a payment cut short to two bundles
        // raises none.
        if (c.room == 0)
            EXPECT_THAT(Notices(), testing::ElementsAre("COLLECT CASH"));
        else
            EXPECT_THAT(Notices(), testing::IsEmpty());
        TearDown();
    }
    SetUp();
}

TEST_F(SaleLine, AChairIsFreeWhileItsSeatIsReservedTurnsOutInUseStaysOutWithTheCupAndTucksInWhenCleared) {
    Line(1);
    game::DiningTable* table = Table(1, 8);
    game::Slot* seat = table->Seats->Slots[0].get();
    step(2);
    EXPECT_EQ(Pose(seat), 1) << "free";
    SceneObject* npc = Customer(queue->npcs.front());
    Visit(npc)->Finished(CupWith(1));
    // One step gives the customer its seat while it is still on its way, so ownership alone must
    // not turn the chair out.
    step();
    EXPECT_EQ(seat->TheOwner.get(), npc);
    EXPECT_EQ(Pose(seat), 1) << "reserved while it walks there";
    ASSERT_TRUE(StepUntil([&] { return Pose(seat) == 2; }, 3)) << "in use once it sits";
    ASSERT_TRUE(StepUntil([&] { return Visit(npc)->TheCup.get() == nullptr; }, 35));
    EXPECT_EQ(Pose(seat), 3) << "turned out with the used cup left on it";
    // The seat's owner has changed from the customer to the cup it left, which is what keeps the
    // chair turned out for the next 120 frames.
    SceneObject* cup = seat->TheOwner.get();
    ASSERT_NE(cup, nullptr);
    step(120);
    EXPECT_EQ(Pose(seat), 3);
    auto* carried = make("Carrier")->addComponent<game::Stack>();
    // The seat is released before the cup goes to the carrier, and the pose is read with no step
    // in between, so the chair must move back within these calls.
    seat->TheOwner.reset();
    carried->AddStack(cup);
    EXPECT_EQ(Pose(seat), 1) << "free again once the cup is taken";
}

}  // namespace
