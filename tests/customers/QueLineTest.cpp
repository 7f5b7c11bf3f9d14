// The walk-in line: where and how often customers appear, how they move up the line, how long the
// head waits, how leavers step out and walk through the door to the end point, and that a customer
// taken again from the pool starts its visit afresh.

#include "customers/QueueFixture.h"

#include "customers/Chair.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace platform;
using game::Emotion;

namespace {

// Steps a line of places by hand and follows single customers from spawning to the pool. Places
// are held with plain objects where a test needs the line to spawn nobody or to stop a customer
// from moving up.
class QueLineTest : public testing_support::QueueFixture {
protected:
    SceneObject* Blocker() { return make("Blocker"); }

    // The customer standing at the head place, once one has spawned into a one-place line.
    SceneObject* HeadCustomer() {
        step(2);  // it spawns, then starts with its look
        EXPECT_EQ(queue->npcs.size(), 1u);
        // Fatal assertions need a function returning void, so a missing customer is noted above
        // and handed back as null for the caller to assert on.
        return queue->npcs.empty() ? nullptr : Customer(queue->npcs.front());
    }

    // A customer that has left goes back to its pool switched off but still exists, so its
    // position and state can be read afterwards.
    bool Gone(SceneObject* npc) { return !npc->activeSelf(); }

    // Steps until `npc` has left the world, noting how near it came to `point`.
    float NearestApproachUntilGone(SceneObject* npc, Vec3 point, float seconds) {
        float nearest = std::numeric_limits<float>::max();
        StepUntil(
            [&] {
                // The distance is noted before the check for leaving, so the last frame counts.
                // Running out of time still returns the nearest approach, so a caller that needs
                // the customer gone checks that itself.
                nearest = std::min(nearest, math::Distance(npc->position(), point));
                return Gone(npc);
            },
            seconds);
        return nearest;
    }
};

TEST_F(QueLineTest, CustomersAppearOnTheTailUntilTheGuidedStepsAreOverAndTheFirstFiveSecondsHavePassed) {
    struct Case {
        const char* what;
        bool tutorialDone;
        float heldFor;  // seconds the tail is taken before it frees
        bool atSpawnPoint;
    };
    // Each of the first two cases misses just one condition: the first has waited out 6 s with the
    // guided steps undone, the second has them done but spawns on its second frame.
    for (Case c : {Case{"during the guided steps", false, 6, false}, Case{"in the first 5 s", true, 0, false},
                   Case{"afterwards", true, 6, true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.tutorialDone) TutorialDone();
        Line(3);
        Place(2)->TheOwner = Blocker();
        step(static_cast<int>(c.heldFor * 60) + 1);
        EXPECT_TRUE(queue->npcs.empty()) << "nobody spawns while the tail is taken";
        Place(2)->TheOwner.reset();
        step();
        ASSERT_EQ(queue->npcs.size(), 1u);
        SceneObject* npc = Customer(queue->npcs.front());
        const Vec3 from = c.atSpawnPoint ? queue->SpawnPos->position() : Place(2)->object().position();
        // Customers walk 2 units a second, so one frame is 1/30 of a unit; the spawning frame
        // already includes that first step.
        EXPECT_LE(math::Distance(npc->position(), from), 2 * kDt + 1e-4f) << "it walked one frame from there";
        EXPECT_EQ(Visit(npc)->type, game::TheNpc::npctype::icecream);
        TearDown();
    }
}

TEST_F(QueLineTest, SpawnsAreAtLeastASecondApart) {
    Line(6);
    std::vector<float> spawnedAt;
    size_t count = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        step();
        // The list grows on the frame of a spawn; following its size each frame also keeps the
        // count right if somebody leaves.
        if (queue->npcs.size() > count) spawnedAt.push_back(Time::time());
        count = queue->npcs.size();
    }
    ASSERT_GE(spawnedAt.size(), 4u) << "the tail frees as soon as a customer moves up";
    for (size_t i = 1; i < spawnedAt.size(); ++i)
        EXPECT_GE(spawnedAt[i] - spawnedAt[i - 1], 1.0f) << i;
}

TEST_F(QueLineTest, AWalkerMovesItsGoalUpAsPlacesFreeButTakesTheHeadOnlyFromPlaceOne) {
    TutorialDone();
    Line(5);
    SceneObject* blockers[] = {Blocker(), Blocker(), Blocker()};
    for (int i = 0; i < 3; ++i)
        Place(i)->TheOwner = blockers[i];
    // With places 0 to 2 taken and the tail held past the first five seconds, the customer can
    // only go for place 3 once the tail frees.
    Place(4)->TheOwner = Blocker();
    step(6 * 60);
    Place(4)->TheOwner.reset();
    step();
    ASSERT_EQ(queue->npcs.size(), 1u);
    // A stamp this far ahead holds back further spawns, so nobody steps into the places left
    // behind while they are checked.
    queue->Spawntimestamp = 1e9f;
    SceneObject* npc = Customer(queue->npcs.front());
    EXPECT_EQ(Target(npc), Place(3));
    for (int freed : {2, 1}) {
        Place(freed)->TheOwner.reset();
        step();
        EXPECT_EQ(Target(npc), Place(freed));
        EXPECT_EQ(Visit(npc)->CurrentPos, freed);
        EXPECT_EQ(Place(freed)->TheOwner.get(), npc);
        EXPECT_EQ(Place(freed + 1)->TheOwner.get(), nullptr) << "the place it left is free";
    }
    Place(0)->TheOwner.reset();
    const Vec3 one = Place(1)->object().position();
    for (int frame = 0; frame < 15 * 60 && math::Distance(npc->position(), one) >= 0.1f; ++frame) {
        // The head is free from here on, yet CurrentPos must stay 1 until the customer comes
        // within 0.1 of that place; the loop looks again on each frame of the walk.
        ASSERT_EQ(Visit(npc)->CurrentPos, 1) << "still walking at x " << npc->position().x;
        step();
    }
    ASSERT_LT(math::Distance(npc->position(), one), 0.1f);
    EXPECT_EQ(Visit(npc)->CurrentPos, 0) << "on arriving at place 1 it moves up to the head";
    EXPECT_EQ(Target(npc), Place(0));
}

TEST_F(QueLineTest, OnlyTheFirstCustomerEverToReachTheCounterShowsTheSmoothie) {
    Line(2);
    ASSERT_TRUE(StepUntil([&] { return queue->npcs.size() == 2; }, 3));
    SceneObject* first = Customer(queue->npcs[0]);
    SceneObject* second = Customer(queue->npcs[1]);
    EXPECT_EQ(Counted(first, Emotion::TheEmotion::Smoothie)->enables, 1);
    EXPECT_TRUE(Visit(first)->OnCounter);
    // Nobody serves the first customer, so it gives up after 15 s and the second moves up; 17 s
    // cover both the wait and the walk.
    ASSERT_TRUE(StepUntil([&] { return Visit(second)->CurrentPos == 0 && Visit(second)->OnCounter; }, 17));
    step(30);
    EXPECT_EQ(Counted(second, Emotion::TheEmotion::Smoothie)->enables, 0);
    EXPECT_TRUE(queue->smoothieiconshown);
}

TEST_F(QueLineTest, AOnePlaceLineGivesEveryCustomerTheHeadAtOnceAndNeverShowsTheSmoothie) {
    Line(1);
    SceneObject* first = HeadCustomer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Visit(first)->CurrentPos, 0);
    EXPECT_EQ(Target(first), Place(0));
    // The line holds one customer both before and after the change, so the size alone proves
    // nothing; 18 s cover the first one's 15 s wait and the next spawn.
    ASSERT_TRUE(StepUntil([&] { return queue->npcs.size() == 1 && Customer(queue->npcs[0]) != first; }, 18));
    SceneObject* second = Customer(queue->npcs[0]);
    EXPECT_EQ(Visit(second)->CurrentPos, 0);
    step(60);
    for (SceneObject* npc : {first, second})
        EXPECT_EQ(Counted(npc, Emotion::TheEmotion::Smoothie)->enables, 0);
    EXPECT_FALSE(queue->smoothieiconshown);
}

TEST_F(QueLineTest, TheHeadWaitsExactlyFifteenSecondsAndLeavesWithTheMoodOfTheDrawnNumber) {
    const Emotion::TheEmotion byNumber[] = {Emotion::TheEmotion::Angry, Emotion::TheEmotion::Sad,
                                            Emotion::TheEmotion::Cry};
    bool seen[3] = {};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Line(1);
        SceneObject* npc = HeadCustomer();
        ASSERT_NE(npc, nullptr);
        game::TheNpc* visit = Visit(npc);
        visit->waittimestamp = 15.0f - Time::deltaTime();
        // Taking a frame off 15 and adding it back need not give 15 exactly in float; without
        // that, the next call would not test the boundary.
        ASSERT_EQ(visit->waittimestamp + Time::deltaTime(), 15.0f);
        visit->AddWaitTime();
        EXPECT_FALSE(visit->finished) << "exactly 15 s stays";
        EXPECT_EQ(queue->npcs.size(), 1u);
        // Seeding, drawing once and seeding again shows which number the visit is about to draw
        // without using it up, so the expected mood can be looked up.
        Random::instance().seed(seed);
        const int drawn = Random::instance().range(0, 3);
        Random::instance().seed(seed);
        // This call takes the wait one frame past 15 s, which is what ends it.
        visit->AddWaitTime();
        EXPECT_TRUE(visit->finished);
        EXPECT_TRUE(queue->npcs.empty());
        ASSERT_EQ(queue->Finishednpcs.size(), 1u);
        EXPECT_EQ(Shown(npc), std::vector{byNumber[drawn]});
        EXPECT_EQ(Place(0)->TheOwner.get(), nullptr);
        seen[drawn] = true;
        queue->object().setActive(false);  // its customers go back to the pool with it
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "every mood drawn among the seeds";
}

TEST_F(QueLineTest, StandingAtTheCounterEveryFrameKeepsTheHeadWaitingForever) {
    Line(1);
    SceneObject* npc = HeadCustomer();
    ASSERT_NE(npc, nullptr);
    for (int frame = 0; frame < 40 * 60; ++frame) {
        // Called before each step, as by somebody standing at the counter, so the wait never
        // builds up to 15 s over the 40 s.
        queue->StopWaitTime();
        step();
    }
    EXPECT_FALSE(Visit(npc)->finished);
    EXPECT_EQ(queue->npcs.size(), 1u);
    EXPECT_TRUE(queue->BuyerOnCounter());
    step(16 * 60);
    EXPECT_TRUE(Visit(npc)->finished) << "once nobody stands there it gives up";
}

TEST_F(QueLineTest, ALeaverDriftsTowardTheExitPointForHalfASecond) {
    Line(1);
    queue->QueExitPos = make("QueExit");
    queue->QueExitPos->setPosition({0, 0, 10});
    SceneObject* npc = HeadCustomer();
    ASSERT_NE(npc, nullptr);
    queue->NpcFinished(npc, Emotion::TheEmotion::Sad);
    EXPECT_NEAR(npc->position().z, 2 * kDt, 1e-5f) << "the first drift step runs at once";
    float peak = 0;
    int peakFrame = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        step();
        // The strict comparison keeps the first frame with the greatest z, which marks the end of
        // the drift. Thirty frames of 1/30 unit make the expected 1.0.
        if (npc->position().z > peak) peak = npc->position().z, peakFrame = frame;
    }
    EXPECT_NEAR(peak, 1.0f, 0.05f);
    EXPECT_GE(peakFrame, 29);
    EXPECT_LE(peakFrame, 31);
    EXPECT_LT(npc->position().x, -1.5f) << "it walked on toward the end point meanwhile";
}

TEST_F(QueLineTest, ALeaverWalksThroughTheDoorWhenThereIsOneElseStraightToTheEndPoint) {
    for (bool withDoor : {true, false}) {
        SCOPED_TRACE(withDoor);
        SetUp();
        Line(1);
        SceneObject* doorObj = make("Door");
        doorObj->setPosition({-5, 0, 4});
        auto* door = doorObj->addComponent<game::Door>();
        // The door stands there in both cases and only the line's reference differs, so the second
        // case also shows that an unassigned door is not used.
        if (withDoor) queue->TheDoor = door;
        SceneObject* npc = HeadCustomer();
        ASSERT_NE(npc, nullptr);
        Place(0)->TheOwner = Blocker();  // no more customers
        Visit(npc)->Exit(Emotion::TheEmotion::Angry);
        const float nearest = NearestApproachUntilGone(npc, Vec3{-5.5f, 0, 4}, 20);
        EXPECT_TRUE(Gone(npc)) << "it vanished at the end point";
        EXPECT_LT(math::Distance(npc->position(), queue->EndPos->position()), 0.1f);
        if (withDoor) {
            EXPECT_LE(nearest, 1.0f) << "via the point half a unit toward -x of the door";
            EXPECT_TRUE(door->IsOpen);
        } else {
            EXPECT_GT(nearest, 3.0f) << "on the straight line to the end point";
            EXPECT_FALSE(door->IsOpen);
        }
        TearDown();
    }
}

TEST_F(QueLineTest, TwoLeaversReachingTheEndInOneFrameVanishOneFrameApart) {
    Line(1);
    Place(0)->TheOwner = Blocker();
    step();
    SceneObject* a = pools->GetNpc(&queue->object());
    SceneObject* b = pools->GetNpc(&queue->object());
    for (SceneObject* npc : {a, b}) {
        // 0.05 from the end point is inside the 0.1 at which a leaver counts as arrived, so both
        // are due in the same frame.
        npc->setPosition(queue->EndPos->position() + Vec3{0.05f, 0, 0});
        queue->Finishednpcs.push_back(npc->ref());
    }
    // One frame takes one leaver off the list, the one put there first; the other waits for the
    // next frame although it stands just as near.
    step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    step();
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(queue->Finishednpcs.empty());
}

TEST_F(QueLineTest, ACustomerTakenAgainFromThePoolThatOnceGaveUpGivesUpAgainAndLeavesThroughTheDoor) {
    Line(1);
    queue->TheDoor = make("Door")->addComponent<game::Door>();
    queue->TheDoor->object().setPosition({-5, 0, 4});
    const Vec3 doorPoint{-5.5f, 0, 4};
    SceneObject* npc = HeadCustomer();
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Visit(npc)->finished; }, 16));
    // With the head taken, nobody new is drawn from the pool while this customer walks out, so it
    // is the one that comes back.
    Place(0)->TheOwner = Blocker();
    NearestApproachUntilGone(npc, doorPoint, 20);
    ASSERT_TRUE(Gone(npc));
    Place(0)->TheOwner.reset();
    ASSERT_EQ(HeadCustomer(), npc) << "the same customer comes back from the pool";
    // Fourteen seconds stay under a fresh wait of 15, while a wait carried over from the first
    // visit would have run out long before.
    step(14 * 60);
    EXPECT_FALSE(Visit(npc)->finished) << "it waits its 15 s again";
    EXPECT_FALSE(Visit(npc)->ReachedDoor);
    ASSERT_TRUE(StepUntil([&] { return Visit(npc)->finished; }, 1.5f));
    Place(0)->TheOwner = Blocker();
    EXPECT_LE(NearestApproachUntilGone(npc, doorPoint, 20), 1.0f) << "out through the door again";
}

TEST_F(QueLineTest, ACustomerThatLeftWithItsCupComesBackEmptyHanded) {
    Line(1);
    SceneObject* npc = HeadCustomer();
    ASSERT_NE(npc, nullptr);
    SceneObject* cup = CupWith(1);
    Visit(npc)->AddCup(cup);
    // It leaves with the cup still in its hand, so its return to the pool has to clear the cup
    // reference, the cup itself and the raised hands.
    queue->NpcFinished(npc, Emotion::TheEmotion::Seat);
    Place(0)->TheOwner = Blocker();
    ASSERT_TRUE(StepUntil([&] { return Gone(npc); }, 15));
    Place(0)->TheOwner.reset();
    ASSERT_EQ(HeadCustomer(), npc);
    EXPECT_FALSE(Visit(npc)->TheCup);
    EXPECT_FALSE(cup->activeSelf()) << "the cup went back to its pool";
    EXPECT_FALSE(Visit(npc)->Anim->getComponent<game::IKControl>()->enabled()) << "hands down";
    step(60);
    EXPECT_GT(Visit(npc)->waittimestamp, 0.9f) << "it waits as a customer without a cup";
}

TEST_F(QueLineTest, TablesThatAreNotActiveOfferNoSeat) {
    Line(1);
    SceneObject* tableObj = make("Table");
    auto* table = tableObj->addComponent<game::DiningTable>();
    table->Seats = Grid(make("Seats", tableObj), 2);
    queue->tables.push_back(table);
    // Both seats are free, so the table's being switched off is the only ground for refusal.
    tableObj->setActive(false);
    SceneObject* npc = HeadCustomer();
    EXPECT_FALSE(queue->SeatAvailable());
    // A refusal must change nothing: the customer stays in the list and on its place, and none is
    // added to the seated ones.
    EXPECT_FALSE(queue->GetSeat(npc, Emotion::TheEmotion::Drool));
    EXPECT_EQ(queue->npcs.size(), 1u);
    EXPECT_TRUE(queue->Seatnpcs.empty());
    EXPECT_EQ(Place(0)->TheOwner.get(), npc);
    tableObj->setActive(true);
    EXPECT_TRUE(queue->SeatAvailable());
}

TEST_F(QueLineTest, ASeatedBuyerDrinksItsCupEmptyThenLeavesTheUsedCupOnTheSeatAndWalksOut) {
    Line(1);
    SceneObject* tableObj = make("Table");
    tableObj->setPosition({0, 0, -3});
    auto* table = tableObj->addComponent<game::DiningTable>();
    table->Seats = Grid(make("Seats", tableObj), 1);
    game::Slot* seat = table->Seats->Slots[0].get();
    auto* chair = seat->object().addComponent<game::Chair>();
    chair->Chairobj = make("Model");
    // Each pose has its own z, so the model's z alone tells which one the chair was put in: 1 in
    // use, 2 used.
    for (auto [pose, z] : {std::pair{&chair->UsingTrans, 1.0f}, {&chair->UsedTrans, 2.0f}}) {
        *pose = make("Pose");
        (*pose)->setPosition({0, 0, z});
    }
    queue->tables.push_back(table);
    SceneObject* npc = HeadCustomer();
    ASSERT_NE(npc, nullptr);
    SceneObject* cup = CupWith(1);
    Visit(npc)->Finished(cup);
    EXPECT_EQ(Shown(npc), std::vector{Emotion::TheEmotion::Drool});
    EXPECT_EQ(seat->TheOwner.get(), npc);
    EXPECT_EQ(Place(0)->TheOwner.get(), nullptr) << "the head place frees for the next";
    Place(0)->TheOwner = Blocker();
    ASSERT_TRUE(StepUntil([&] { return Visit(npc)->Anim->currentState() == "Sit"; }, 3));
    const float satAt = Time::time();
    EXPECT_EQ(cup->getComponent<game::TheItem>()->ActiveStep, game::Step::Drinking);
    EXPECT_EQ(chair->Chairobj->position().z, 1.0f) << "the chair takes its in-use pose";
    // A hundred sips of 0.01 empty the cup, and at 0.3 s each they take 30 s; the limit of 35 s
    // leaves room around that.
    ASSERT_TRUE(StepUntil([&] { return Visit(npc)->TheCup.get() == nullptr; }, 35));
    EXPECT_GE(Time::time() - satAt, 29.5f) << "a sip of 0.01 every 0.3 s";
    EXPECT_LE(Time::time() - satAt, 32.0f);
    // The link is kept on both sides: the seat names the cup as its owner and the cup names the
    // seat as its slot.
    EXPECT_EQ(seat->TheOwner.get(), cup) << "the used cup keeps the seat";
    EXPECT_EQ(cup->parent(), &seat->object());
    EXPECT_EQ(cup->getComponent<game::TheItem>()->ActiveStep, game::Step::Used);
    EXPECT_EQ(cup->getComponent<game::SlotOwner>()->TargetSlot.get(), seat);
    EXPECT_EQ(chair->Chairobj->position().z, 2.0f);
    EXPECT_EQ(Shown(npc), std::vector{Emotion::TheEmotion::Happy});
    ASSERT_EQ(queue->Finishednpcs.size(), 1u);
    step(30);
    EXPECT_NE(Visit(npc)->Anim->currentState(), "Sit") << "it stood up and walks";
}

// A customer standing on its place is not written there again every frame; whatever moves it, its
// place or what it hangs from, each frame's step still comes out exactly as writing it would give.
TEST_F(QueLineTest, AStandingCustomerStepsExactlyAsIfPutOnItsPlaceEveryFrame) {
    Line(1);
    SceneObject* npc = HeadCustomer();
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->parent(), nullptr);
    // The twin hangs from the same parent, so its world position is turned into a local one by the
    // same sums and the two can be compared exactly.
    SceneObject* twin = make("Twin", npc->parent());
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"it stands", [] {}},
        {"it is nudged by less than a step",
         [&] {
             npc->setPosition(npc->position() + Vec3{0.01f, 0, 0.005f});
         }},
        {"what it hangs from moves by less than a step, its place staying where it was",
         [&] {
             const Vec3 place = Place(0)->object().position();
             npc->parent()->setPosition(npc->parent()->position() + Vec3{0, 0, 0.02f});
             Place(0)->object().setPosition(place);
         }},
        {"it is pushed aside",
         [&] {
             npc->setPosition(npc->position() + Vec3{0.3f, 0, 0.1f});
         }},
        {"what it hangs from turns",
         [&] {
             npc->parent()->setRotation(math::Euler({0, 30, 0}));
         }},
        {"its place moves",
         [&] {
             Place(0)->object().setPosition(Place(0)->object().position() + Vec3{0.01f, 0, 0});
         }},
    };
    // Nothing is put back between cases, so each change acts on what the earlier ones left; the
    // place, for one, is moved after the parent has turned.
    for (const Case& c : cases) {
        c.change();
        for (int frame = 0; frame < 30; ++frame) {
            const Vec3 from = npc->position();
            const Vec3 goal = Place(0)->object().position();
            step();
            twin->setPosition(math::MoveTowards(from, goal, 2 * kDt));
            ASSERT_EQ(npc->localPosition(), twin->localPosition()) << c.what << ", frame " << frame;
        }
        EXPECT_LT(math::Distance(npc->position(), Place(0)->object().position()), 1e-4f) << c.what;
    }
}

}  // namespace
