// Stack receivers: when they are full and say so, how they take items and packs, how they line them
// up, what they save, and what comes back after a restart.

#include "stations/StationFixture.h"

#include "platform/prefs/Prefs.h"
#include "stations/Dustbin.h"
#include "stations/OffloadPoint.h"
#include "stations/StackRemover.h"

#include <gmock/gmock.h>

using namespace platform;
using game::StackRemover;
using game::Step;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Puts bare receivers and loose items on the station fixture, which gives a test a fresh game
// manager, pools, notices and an emptied pref store. A test sets the receiver's public fields
// between Receiver() and the first step(), since the receiver starts in that frame. It then drives
// the receiver through AddStack, IsFull and the removals, and reads back Stacks, parents, the
// saved count and the notice texts. step() advances the clock at 60 frames to the second, so
// durations appear below as frame counts.
class Receivers : public testing_support::StationFixture {
protected:
    // The count is saved under the object's name plus "Count", so two receivers in one test need
    // different names to keep their counts apart. Standing off the origin, the receiver shows up
    // any mix-up of local and world positions.
    StackRemover* Receiver(const std::string& name = "Shelf") {
        SceneObject* shelf = make(name);
        shelf->setPosition({2, 1, 0});
        auto* receiver = shelf->addComponent<StackRemover>();
        receiver->prefname = name + "Count";
        return receiver;
    }
    // The item starts without a parent, so a parent found later is the receiver's doing, and a
    // refused item can be checked for null.
    static SceneObject* Item(const std::string& name = "Cup") {
        SceneObject* item = make(name);
        item->addComponent<game::TheItem>();
        item->addComponent<game::SlotOwner>();
        return item;
    }
    // Asks the receiver once a frame for `seconds`.
    static void KeepAsking(StackRemover* receiver, float seconds) {
        // At 60 frames a second, 5 s makes 300 asks. The answer can be dropped, because the asking
        // itself keeps the notice alive.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            receiver->IsFull();
            step();
        }
    }
};

TEST_F(Receivers, WithoutUseMaxAReceiverIsNeverFullAndNeverStuck) {
    StackRemover* receiver = Receiver();
    receiver->MaxSize = 1;
    step();
    // Three items against a MaxSize of 1, then a full mark of 5 s: both grounds for being full are
    // present, and neither counts while UseMax is off.
    for (int i = 0; i < 3; ++i)
        receiver->AddStack(Item());
    receiver->AddFullTimestamp(5);
    EXPECT_FALSE(receiver->IsFull());
    step();
    EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(Receivers, AFullReceiverShowsStuckWhileItIsAskedAndThenLetsItGo) {
    StackRemover* receiver = Receiver();
    receiver->UseMax = true;
    receiver->MaxSize = 2;
    step();
    receiver->AddStack(Item());
    EXPECT_FALSE(receiver->IsFull());
    receiver->AddStack(Item());
    EXPECT_TRUE(receiver->IsFull());
    // Kept for the comparison after the five seconds: the text alone could not tell one lasting
    // notice from a string of new ones that also say STUCK.
    SceneObject* shown = receiver->Notification.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_THAT(Notices(), ElementsAre("STUCK"));
    KeepAsking(receiver, 5);
    EXPECT_EQ(receiver->Notification.get(), shown) << "asked every frame, the one notice lives on";
    EXPECT_THAT(Notices(), ElementsAre("STUCK"));
    // 8 frames are about 0.13 s, just over the 0.1 s a notice outlives the last ask. The receiver
    // stays full all the while; the missing asks end the notice.
    step(8);
    EXPECT_THAT(Notices(), IsEmpty()) << "a tenth of a second after the last ask";
    EXPECT_TRUE(receiver->IsFull());
    EXPECT_NE(receiver->Notification.get(), nullptr) << "asked again, a new notice";
}

TEST_F(Receivers, AReceiverThatMayNotShowStuckIsFullQuietly) {
    StackRemover* receiver = Receiver();
    receiver->UseMax = true;
    receiver->MaxSize = 1;
    receiver->CanShowStuck = false;
    step();
    receiver->AddStack(Item());
    EXPECT_TRUE(receiver->IsFull());
    step();
    EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(Receivers, AFullTimestampMakesAReceiverFullForItsTime) {
    StackRemover* receiver = Receiver();
    receiver->UseMax = true;
    step();
    receiver->AddStack(Item());
    receiver->AddStack(Item());
    // By count there is still room, so the full answers in the loop come from this mark alone.
    receiver->AddFullTimestamp(4);
    int fullFrames = 0;
    // 300 frames are 5 s and the mark covers the first 4, so 4 * 60 = 240 answers are true, give
    // or take one frame for rounding at the end.
    for (int i = 0; i < 300; ++i) {
        if (receiver->IsFull()) ++fullFrames;
        step();
    }
    EXPECT_NEAR(fullFrames, 240, 1) << "full for 4 s of the 5 asked, with 2 of 5 places taken";
}

TEST_F(Receivers, ATakenItemJoinsTheColumnUnderTheStackPlaceAndTheCountIsSaved) {
    StackRemover* receiver = Receiver();
    SceneObject* place = make("Place", &receiver->object());
    receiver->StackPos = place;
    step();
    // Moves the clock on by half a second, so the timestamp checked below is the time of the add
    // and not that of the start.
    step(30);
    SceneObject* a = Item();
    SceneObject* b = Item();
    receiver->AddStack(a);
    receiver->AddStack(b);
    EXPECT_FLOAT_EQ(receiver->AddedTimestamp, Time::time());
    EXPECT_EQ(a->parent(), place);
    EXPECT_NEAR(b->eulerAngles().x, 90, 0.01f);
    EXPECT_EQ(Prefs::getInt("ShelfCount"), 2);
    step(90);
    // The place has no offset of its own, so the receiver's transform gives the foot of the
    // column: a comes to rest at (2, 1, 0) and b, one step of 0.5 higher, at (2, 1.5, 0).
    EXPECT_EQ(a->position(), receiver->object().transformPoint({0, 0, 0}));
    EXPECT_EQ(b->position(), receiver->object().transformPoint({0, 0.5f, 0}));

    StackRemover* unplaced = Receiver("Bare");
    step();
    SceneObject* c = Item();
    unplaced->AddStack(c);
    EXPECT_EQ(unplaced->StackPos.get(), &unplaced->object()) << "no stack place: its own";
    EXPECT_EQ(c->parent(), &unplaced->object());
}

TEST_F(Receivers, WithoutLerpTheColumnIsPlacedAtOnce) {
    StackRemover* receiver = Receiver();
    receiver->CanLerp = false;
    step();
    SceneObject* a = Item();
    // Sends the item off to a far point before it is taken. The add has to end that flight, or the
    // item would be carried away from its place in the column.
    a->getComponent<game::TheItem>()->MoveToPos({9, 9, 9});
    receiver->AddStack(a);
    receiver->AddStack(Item());
    EXPECT_EQ(a->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(receiver->Stacks[1]->localPosition(), Vec3(0, 0.5f, 0));
    EXPECT_FALSE(a->getComponent<game::TheItem>()->StackMoving) << "a flight under way gives way";
}

TEST_F(Receivers, ReverseAddPutsTheNewestAtTheBottomAndLinesUpAgainHalfASecondLater) {
    StackRemover* receiver = Receiver();
    receiver->CanLerp = false;
    receiver->ReverseAdd = true;
    step();
    SceneObject* a = Item("A");
    SceneObject* b = Item("B");
    SceneObject* c = Item("C");
    receiver->AddStack(a);
    receiver->AddStack(b);
    receiver->AddStack(c);
    // Each add goes in at index 0 and pushes the rest up: A, then B A, then C B A. A ends at index
    // 2, and 2 * 0.5 gives its height of 1.
    ASSERT_EQ(receiver->Stacks.size(), 3u);
    EXPECT_EQ(receiver->Stacks[0].get(), c);
    EXPECT_EQ(receiver->Stacks[1].get(), b);
    EXPECT_EQ(receiver->Stacks[2].get(), a);
    EXPECT_EQ(a->localPosition(), Vec3(0, 1, 0)) << "lined up at once";
    // Knocks A out of place by hand so that the second lining up can be seen. 27 frames are 0.45
    // s, too early for it; 5 more make 0.53 s.
    a->setLocalPosition({5, 5, 5});
    step(27);
    EXPECT_EQ(a->localPosition(), Vec3(5, 5, 5));
    step(5);
    EXPECT_EQ(a->localPosition(), Vec3(0, 1, 0)) << "and again 0.5 s later";
}

// Here Stacks holds packs and not cups. With 4 places to a pack, cups 0 to 3 fill the first and
// cup 4 opens the second.
TEST_F(Receivers, InPackModeANewPackIsTakenWhenTheTopOneIsFull) {
    pools->CarCratePref = PackTemplate(4);
    StackRemover* receiver = Receiver();
    receiver->PackHolderPref = pools->CarCratePref;
    receiver->UseMax = true;
    receiver->MaxSize = 2;
    step();
    std::vector<SceneObject*> cups;
    for (int i = 0; i < 5; ++i) {
        cups.push_back(Item());
        receiver->AddStack(cups.back());
        if (i < 4) {
            EXPECT_FALSE(receiver->IsFull()) << i;
        }
    }
    ASSERT_EQ(receiver->Stacks.size(), 2u);
    SceneObject* first = receiver->Stacks[0].get();
    SceneObject* second = receiver->Stacks[1].get();
    EXPECT_EQ(pools->CarCratePools.size(), 2u);
    EXPECT_TRUE(cups[3]->isChildOf(*first));
    EXPECT_TRUE(cups[4]->isChildOf(*second));
    EXPECT_EQ(Prefs::getInt("ShelfCount"), 2) << "packs are counted";
    // Being full takes both MaxSize packs and a top pack without a free place. Five cups in 2 * 4
    // places leave three free, which the loop below fills.
    EXPECT_FALSE(receiver->IsFull()) << "two packs of two, but the top one has room";
    for (int i = 0; i < 3; ++i)
        receiver->AddStack(Item());
    EXPECT_TRUE(receiver->IsFull());
    step(120);
    EXPECT_EQ(first->position(), receiver->object().transformPoint({0, 0, 0}));
    EXPECT_EQ(second->position(), receiver->object().transformPoint({0, 0.5f, 0})) << "on top of the first";
}

TEST_F(Receivers, APackWithoutPlacesTakesNothingAndDoesNotHang) {
    pools->CarCratePref = PackTemplate(0);
    StackRemover* receiver = Receiver();
    receiver->PackHolderPref = pools->CarCratePref;
    step();
    SceneObject* cup = Item();
    receiver->AddStack(cup);
    EXPECT_EQ(cup->parent(), nullptr);
    // Another empty pack would not help, as it has no places either. The bound shows that AddStack
    // gives up instead of drawing pack after pack from the pool.
    EXPECT_LE(pools->CarCratePools.size(), 2u);
}

TEST_F(Receivers, RemovingSavesTheNewCount) {
    StackRemover* receiver = Receiver();
    step();
    SceneObject* a = Item();
    SceneObject* b = Item();
    SceneObject* c = Item();
    for (SceneObject* item : {a, b, c})
        receiver->AddStack(item);
    // Taking from the middle closes the gap: a b c becomes a c, so c moves down to index 1.
    receiver->RemoveSpecificStack(b);
    EXPECT_EQ(Prefs::getInt("ShelfCount"), 2);
    EXPECT_EQ(receiver->Stacks[1].get(), c);
    receiver->RemoveSpecificStack(b);
    EXPECT_EQ(receiver->Stacks.size(), 2u) << "what it does not hold changes nothing";
    receiver->RemoveLastStack();
    EXPECT_EQ(receiver->Stacks.back().get(), a);
    EXPECT_EQ(Prefs::getInt("ShelfCount"), 1);
}

TEST_F(Receivers, ADustbinKeepsWhatItTakesUnderItself) {
    StackRemover* receiver = Receiver("Bin");
    receiver->TheType = game::RemoverType::Dustbin;
    // A stack place is set, yet the cup must end up under the receiver's own object: for a
    // dustbin, StackPos does not become the parent.
    receiver->StackPos = make("Mouth", &receiver->object());
    receiver->object().addComponent<game::Dustbin>();
    step();
    SceneObject* cup = Item();
    receiver->AddStack(cup);
    EXPECT_EQ(cup->parent(), &receiver->object());
}

TEST_F(Receivers, AfterARestartAReceiverHoldsWhatItSavedUpToItsSize) {
    SceneObject* cup = CupTemplate();
    struct Case {
        const char* name;
        int saved;
        int maxSize;
        int shown;
    };
    const Case cases[] = {{"Three", 3, 5, 3}, {"Nine", 9, 6, 6}};
    std::vector<StackRemover*> receivers;
    for (const Case& c : cases) {
        StackRemover* receiver = Receiver(c.name);
        receiver->ObjPref = cup;
        receiver->MaxSize = c.maxSize;
        receiver->TargetStep = Step::Straw;
        // Must be stored before step(), because the restore happens at start. With 9 saved and a
        // size of 6, six items come back and the saved count drops to 6. UseMax is not set here,
        // so MaxSize limits the restore even without it.
        Prefs::setInt(receiver->prefname, c.saved);
        receivers.push_back(receiver);
    }
    StackRemover* packs = Receiver("Packs");
    packs->ObjPref = cup;
    packs->PackHolderPref = PackTemplate(2);
    Prefs::setInt(packs->prefname, 3);
    step();
    for (size_t i = 0; i < receivers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        StackRemover* receiver = receivers[i];
        ASSERT_EQ(static_cast<int>(receiver->Stacks.size()), cases[i].shown);
        for (const ObjectRef& entry : receiver->Stacks) {
            EXPECT_EQ(entry->parent(), &receiver->object());
            EXPECT_EQ(entry->getComponent<game::TheItem>()->ActiveStep, Step::Straw);
            // The template has its filling switched off, so finding it on shows that the restore
            // handed out a filled cup.
            EXPECT_TRUE(entry->getComponent<game::Cup>()->CreamFillObj->activeSelf());
        }
        EXPECT_EQ(Prefs::getInt(receiver->prefname), cases[i].shown);
    }
    EXPECT_TRUE(packs->Stacks.empty()) << "a receiver of packs does not restore at start";
}

class Lid : public testing_support::EngineFixture {};

TEST_F(Lid, OpenedTheLidStaysOpenForASecondThenSwingsShutAndStopsTicking) {
    SceneObject* bin = make("Bin");
    auto* dustbin = bin->addComponent<game::Dustbin>();
    SceneObject* lid = make("Lid", bin);
    SceneObject* open = make("Open", bin);
    open->setLocalEulerAngles({-100, 0, 0});
    dustbin->LidTrans = lid;
    dustbin->OpenTrans = open;
    step();
    dustbin->OpenLid();
    // 55 frames are 0.92 s, still inside the open second. The 10 after that make 1.08 s, enough to
    // flip IsOpen while the lid still has its way back to go.
    step(55);
    EXPECT_TRUE(dustbin->IsOpen);
    EXPECT_LT(math::Angle(lid->localRotation(), open->localRotation()), 1.0f);
    step(10);
    EXPECT_FALSE(dustbin->IsOpen);
    step(60);
    EXPECT_LT(math::Angle(lid->localRotation(), math::kIdentity), 1.0f);
    EXPECT_TRUE(dustbin->tickEnabled());
    // Closing began near frame 60, so its 3 s end near frame 240, and this brings the total to
    // 250. Ticking thus outlasts the swing, which was over by frame 125.
    step(125);
    EXPECT_FALSE(dustbin->tickEnabled()) << "3 s after it began to close";
    // Opening has to switch ticking back on, since a lid that no longer ticks could not move or
    // time its closing.
    dustbin->OpenLid();
    EXPECT_TRUE(dustbin->tickEnabled());
}

class Offload : public testing_support::EngineFixture {};

// CanUse is a claim as well as a question: a yes makes the asker the holder, and an ask by the
// holder starts the second anew.
TEST_F(Offload, AHeldPointRefusesOthersUntilItsHolderStopsAskingForASecond) {
    auto* point = make("Dock")->addComponent<game::OffloadPoint>();
    SceneObject* a = make("A");
    SceneObject* b = make("B");
    step();
    EXPECT_TRUE(point->CanUse(a));
    // 120 frames are twice the holding time, so A keeps the point by asking again, and B's refused
    // asks in between do not cost A its hold.
    for (int i = 0; i < 120; ++i) {
        EXPECT_TRUE(point->CanUse(a));
        EXPECT_FALSE(point->CanUse(b));
        step();
    }
    int waited = 0;
    // The cap of 300 frames lets a point that is not released fail the check below instead of
    // hanging the run.
    while (!point->CanUse(b) && waited < 300) {
        step();
        ++waited;
    }
    EXPECT_NEAR(waited, 60, 2) << "B, asking all along, gets it a second after A's last ask";
    EXPECT_FALSE(point->CanUse(a));
    EXPECT_EQ(point->theowner.get(), b);
}

}  // namespace
