// Dining tables and chairs: the chair's poses through a seat's life, "COLLECT CASH" over a table's
// pile, the drinking sound that lasts while it is renewed, and seats that come back after a restart
// with their used cups and chairs turned out, but never with a cup for a customer who sat there.

#include "customers/CustomersFixture.h"

#include "platform/prefs/Prefs.h"
#include "progression/Level.h"

#include <gmock/gmock.h>

using namespace platform;
using game::Step;

namespace {

class Seating : public testing_support::CustomersFixture {};

// Drives the chair by hand, without a walking customer. Using(), Used() and NotUsed() are each
// checked with no step after them, so the model has to move within the call itself.
TEST_F(Seating, AChairGoesThroughFreeReservedInUseUsedAndFreeAgain) {
    game::DiningTable* table = Table(2);
    game::Slot& seat = *table->Seats->Slots[0];
    auto* chair = seat.getComponent<game::Chair>();
    // Height 7 matches none of the poses, so reading 1 after the step proves the chair placed its
    // model itself.
    chair->Chairobj->setLocalPosition({0, 7, 0});
    step();
    EXPECT_FLOAT_EQ(ChairPose(seat), 1) << "free before its first frame";
    EXPECT_NEAR(math::Angle(chair->Chairobj->rotation(), chair->NotUsedTrans->rotation()), 0, 0.01f);

    seat.TheOwner = make("Customer");  // reserved: on its way
    step();
    EXPECT_FLOAT_EQ(ChairPose(seat), 1);
    chair->Using();
    EXPECT_FLOAT_EQ(ChairPose(seat), 2);
    EXPECT_NEAR(math::Angle(chair->Chairobj->rotation(), chair->UsingTrans->rotation()), 0, 0.01f);
    chair->Used();
    EXPECT_FLOAT_EQ(ChairPose(seat), 3);
    chair->NotUsed();
    EXPECT_FLOAT_EQ(ChairPose(seat), 1);
    EXPECT_FLOAT_EQ(ChairPose(*table->Seats->Slots[1]), 1) << "the other chair never moved";
}

TEST_F(Seating, AFullTablePileShowsOneCollectCashWhileCustomersFindItFull) {
    game::DiningTable* table = Table(1);
    step();
    // Two calls in the same frame must share one notice.
    table->ShowCollectNotification();
    table->ShowCollectNotification();
    EXPECT_THAT(Notices(), testing::ElementsAre("COLLECT CASH"));
    // 240 frames are 4 s, longer than the 3 s a notice lasts unrenewed. The 24 frames afterwards
    // are 0.4 s, just past the 0.3 s it outlives the last call.
    for (int i = 0; i < 240; ++i) {
        table->ShowCollectNotification();
        step();
    }
    EXPECT_THAT(Notices(), testing::ElementsAre("COLLECT CASH")) << "kept alive past its own 3 s";
    step(24);
    EXPECT_THAT(Notices(), testing::IsEmpty()) << "gone 0.3 s after the last customer found it full";
}

TEST_F(Seating, DrinkingSoundsWhileRenewedAndStopsAboutASecondAfterTheLastSip) {
    game::DiningTable* table = Table(1);
    table->DrinkingSound = Sound(&table->object(), "Drinking");
    table->DrinkingSound->loop = true;
    table->EnjoySound = Sound(&table->object(), "Success");
    step();
    for (int i = 0; i < 150; ++i) {
        // Renewed at frames 0, 20 and so on up to 140, so the gap between two calls is a third of
        // a second and the sound must bridge it.
        if (i % 20 == 0) table->PlayDrinkSound();
        step();
        ASSERT_TRUE(table->DrinkingSound->isPlaying()) << i;
    }
    // After 150 frames the sound has run for about 2.5 s; had the call at frame 140 restarted it,
    // the time would be below 0.2 s.
    EXPECT_GT(table->DrinkingSound->playTime(), 2.4f) << "renewing does not restart it";
    int stoppedAfter = 0;
    // Ten frames have already passed since the last renewal, so the bounds of 30 and 120 mean 40
    // to 130 frames after it. The cap of 300 ends the loop if the sound never stops.
    while (table->DrinkingSound->isPlaying() && stoppedAfter < 300) {
        step();
        ++stoppedAfter;
    }
    EXPECT_GE(stoppedAfter, 30);
    EXPECT_LE(stoppedAfter, 120);

    table->PlayEnjoySound();
    // Ten frames bring the chime to about 0.17 s, so a time under 0.01 s can only come from a
    // restart.
    step(10);
    table->PlayEnjoySound();
    EXPECT_LT(table->EnjoySound->playTime(), 0.01f) << "the chime starts from the beginning";
}

// A cafe numbered 1 with one table of two seats whose grid restores used cups.
class SeatsAfterARestart : public testing_support::CustomersFixture {
protected:
    // Called once before and once after Restart() with the same settings, so both cafes use the
    // same saved entry. The grid is fully set up before the step, which is where the seats are
    // restored.
    game::DiningTable* Cafe() {
        cafe = make("Cafe");
        cafe->addComponent<game::Level>()->WhichLevel = 1;
        game::DiningTable* table = Table(2);
        table->object().setParent(cafe);
        table->Seats->prefname = "Seats";
        table->Seats->ObjPref = CupTemplate();
        table->Seats->TargetStep = Step::Used;
        pools->CupPref = table->Seats->ObjPref;
        step();
        return table;
    }
    // Only the scene goes; the prefs are left alone and are all that the next Cafe() has to
    // restore from.
    void Restart() {
        world().destroy(cafe);
        step();
    }
    SceneObject* cafe = nullptr;
};

TEST_F(SeatsAfterARestart, ACustomerSeatedLeavesItsSeatFreeAndAUsedCupComesBackWithItsChairTurnedOut) {
    game::DiningTable* before = Cafe();
    SceneObject* customer = make("Customer");
    // This component is what marks the owner as a customer, and so keeps it out of the saved
    // count.
    customer->addComponent<game::TheNpc>();
    before->Seats->Slots[0]->TheOwner = customer;
    SceneObject* used = world().copy(*before->Seats->ObjPref, &before->Seats->Slots[1]->object());
    before->Seats->Slots[1]->TheOwner = used;
    before->Seats->_Refresh();
    // Read back from the grid after its first frame instead of assuming it is still the name given
    // in Cafe().
    const std::string key = before->Seats->prefname;
    EXPECT_EQ(Prefs::getInt(key), 1) << "the seated customer is no cup";
    Restart();

    game::DiningTable* after = Cafe();
    ASSERT_EQ(after->Seats->prefname, key);
    // What is saved is a number of cups, not their seats: the cup stood on the second seat and
    // comes back on the first.
    const game::Slot& first = *after->Seats->Slots[0];
    ASSERT_NE(first.TheOwner.get(), nullptr);
    EXPECT_EQ(first.TheOwner->getComponent<game::TheItem>()->ActiveStep, Step::Used);
    EXPECT_FLOAT_EQ(ChairPose(first), 3) << "its chair stays turned out after its first frame";
    EXPECT_FLOAT_EQ(first.TheOwner->position().y - first.object().position().y, 0.5f) << "at the cup place";
    EXPECT_EQ(after->Seats->Slots[1]->TheOwner.get(), nullptr);
    EXPECT_FLOAT_EQ(ChairPose(*after->Seats->Slots[1]), 1);
}

TEST_F(SeatsAfterARestart, OnlyCustomersAreLeftOutOfTheCountAndAGridWithoutTemplateCountsEveryOwner) {
    game::DiningTable* table = Cafe();
    for (const Ref<game::Slot>& seat : table->Seats->Slots) {
        SceneObject* customer = make("Customer");
        customer->addComponent<game::TheNpc>();
        seat->TheOwner = customer;
    }
    table->Seats->Save();
    EXPECT_EQ(Prefs::getInt(table->Seats->prefname), 0);
    // The same two customers count 0 while the grid has a template and 2 once it has none, so the
    // template decides whether customers are left out.
    table->Seats->ObjPref.reset();
    table->Seats->Save();
    EXPECT_EQ(Prefs::getInt(table->Seats->prefname), 2) << "a line's places count who stands there";
}

}  // namespace
