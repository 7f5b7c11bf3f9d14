/*
 * Exercises an item's flight to a fixed point or to an object that may move, its throw toward the
 * camera, and the steps of a cup. Point flights hold StackMoving and target flights hold IsMoving,
 * and the tests watch these flags frame by frame to learn when a flight lands. A target flight
 * replaces whatever is running, while a second point flight is ignored until the first has ended.
 * Landing has consequences: dustbins and animals switch the item off, and a slot grid saves its
 * count.
 */
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "player/TheItem.h"
#include "stations/Cup.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/StackRemover.h"
#include "support/EngineFixture.h"

#include <cmath>

using namespace platform;
using game::RemoverType;
using game::Step;
using game::TheItem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ItemFlight : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Saved values outlive the world of a test, so they are cleared before and after; a grid's
        // count would otherwise show up in the next test.
        PrefStore::instance().reset();
        item = make("Crate")->addComponent<TheItem>();
        step();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        EngineFixture::TearDown();
    }

    // Steps until the flag drops; the number of frames, or -1 if it is still set after `limit`.
    int framesWhile(const bool& flag, int limit = 600) {
        // The flag is taken by reference and read anew after each step, so callers must pass the
        // item's own field. A copy would never drop.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!flag) return i;
        }
        return -1;
    }

    TheItem* item = nullptr;
};

TEST_F(ItemFlight, AnItemAtItsGoalStillHopsInPlaceForMoreThanHalfTheDuration) {
    const Vec3 goal{2, 1, 3};
    item->object().setPosition(goal);
    item->MoveToPos(goal);  // the call takes the first step
    float highest = 0;
    // Starts at 1 for the step taken inside MoveToPos. The loop adds 28 more and leaves with 29
    // behind it.
    int steps = 1;
    for (; steps < 29; ++steps) {
        step();
        highest = std::max(highest, item->object().position().y - goal.y);
    }
    EXPECT_TRUE(item->StackMoving) << "29 steps are less than half of the duration";
    EXPECT_GT(highest, 0.3f) << "it hops while it waits out the time";
    EXPECT_GT(framesWhile(item->StackMoving, 3), 0) << "done once half of the duration is past";
    EXPECT_EQ(item->object().position(), goal) << "it lands exactly on the point";
}

TEST_F(ItemFlight, AFarGoalIsReachedOnlyOnceWithinTheArrivalRadius) {
    // Steps grow by 1/60 unit each frame: 20 units take about 48 frames, well past half the duration.
    const Vec3 goal{20, 0, 0};
    item->MoveToPos(goal);
    // With the step from the call that makes 32, which cover about 32 * 33 / 2 / 60 = 8.8 of the
    // 20 units. Time alone would allow landing by now, distance does not.
    step(31);
    ASSERT_TRUE(item->StackMoving) << "half the duration has passed but the goal is still far";
    EXPECT_GT(math::Distance(item->object().position(), goal), item->MinDist);
    Vec3 before = item->object().position();
    while (item->StackMoving) {
        before = item->object().position();
        step();
    }
    EXPECT_LT(math::Distance(before, goal), 20.0f);
    EXPECT_EQ(item->object().position(), goal);
}

TEST_F(ItemFlight, AMovingGoalIsFollowedAndLandedOnWhereItIsNow) {
    SceneObject* car = make("Car");
    car->setPosition({0, 0, 6});
    item->MoveToTarget(car);
    EXPECT_TRUE(item->IsMoving);
    EXPECT_FALSE(item->StackMoving);
    int frames = 0;
    while (item->IsMoving && frames < 600) {
        // The car moves before the item does, so on the landing frame both end at the same place
        // and the positions can be compared exactly.
        car->setPosition(car->position() + Vec3(3 * kFrame, 0, 0));  // 3 units a second along x
        step();
        ++frames;
    }
    ASSERT_FALSE(item->IsMoving);
    EXPECT_GT(car->position().x, 1.0f) << "the car moved well away from where the flight began";
    EXPECT_EQ(item->object().position(), car->position());
    EXPECT_TRUE(item->object().activeSelf());
}

TEST_F(ItemFlight, ASecondPointFlightIsIgnoredWhileTheFirstIsUnderWay) {
    const Vec3 first{3, 0, 0};
    item->MoveToPos(first);
    step(5);
    // Called while StackMoving is set, so it neither redirects the flight nor waits its turn: the
    // item lands on the first point and stays there.
    item->MoveToPos({-3, 0, 0});
    EXPECT_GT(framesWhile(item->StackMoving), 0);
    EXPECT_EQ(item->object().position(), first);
    // At rest again, a new point flight is taken.
    item->MoveToPos({-3, 0, 0});
    EXPECT_GT(framesWhile(item->StackMoving), 0);
    EXPECT_EQ(item->object().position(), Vec3(-3, 0, 0));
}

TEST_F(ItemFlight, AFlightToATargetReplacesAnyFlightWhereItIs) {
    SceneObject* a = make("A");
    a->setPosition({4, 0, 0});
    SceneObject* b = make("B");
    b->setPosition({0, 0, -4});

    item->MoveToPos({-4, 0, 0});
    step(10);
    item->MoveToTarget(a);
    EXPECT_FALSE(item->StackMoving) << "the point flight was abandoned";
    EXPECT_TRUE(item->IsMoving);
    step(10);
    item->MoveToTarget(b);
    // The flag looks the same whether one or two flights are running, so the routine count is what
    // shows that the flight to A has ended.
    EXPECT_EQ(item->routineCount(), 1u) << "only the newest flight runs";
    EXPECT_GT(framesWhile(item->IsMoving), 0);
    EXPECT_EQ(item->object().position(), b->position());
    EXPECT_FALSE(item->StackMoving);
}

TEST_F(ItemFlight, ThrownToADustbinOrAnAnimalTheItemRidesWithItAndIsSwitchedOffOnArrival) {
    for (RemoverType type : {RemoverType::Normal, RemoverType::Dustbin, RemoverType::Animal}) {
        SCOPED_TRACE(static_cast<int>(type));
        SceneObject* bin = make("Bin");
        bin->setPosition({0, 0, 5});
        // The receiver sits on the parent of the flight's goal, so the item has to find it from
        // the mouth upward. It then joins the bin, not the mouth.
        bin->addComponent<game::StackRemover>()->TheType = type;
        SceneObject* mouth = make("Mouth", bin);
        mouth->setLocalPosition({0, 1, 0});
        SceneObject* thing = make("Thing");
        thing->setPosition({1, 0, 0});
        auto* thrown = thing->addComponent<TheItem>();
        step();

        thrown->MoveToTarget(mouth);
        const bool keeps = type != RemoverType::Normal;
        EXPECT_EQ(thing->parent(), keeps ? bin : nullptr);
        // The call already takes a small first step, which the tolerance allows for.
        EXPECT_NEAR(math::Distance(thing->position(), {1, 0, 0}), 0, 0.05f)
            << "joining the receiver keeps the world position";
        EXPECT_GT(framesWhile(thrown->IsMoving), 0);
        EXPECT_EQ(thing->activeSelf(), !keeps);
        EXPECT_EQ(thing->position(), mouth->position());
    }
}

TEST_F(ItemFlight, ThrownAwayWhileTheWorldIsHiddenItIsPutAwayWhenTheWorldShowsAgain) {
    SceneObject* cafe = make("Cafe");
    SceneObject* bin = make("Bin", cafe);
    bin->setPosition({0, 0, 9});
    bin->addComponent<game::StackRemover>()->TheType = RemoverType::Dustbin;
    SceneObject* thing = make("Thing", cafe);
    auto* thrown = thing->addComponent<TheItem>();
    step();
    thrown->MoveToTarget(bin);
    step(5);
    cafe->setActive(false);
    step(2);
    // Hiding the world cuts the flight off without clearing the flag, and that leaves a mark that
    // something is still to be finished.
    EXPECT_TRUE(thrown->IsMoving) << "cut off, the flight has not landed";
    cafe->setActive(true);
    // No step lies between showing the world and these checks: the item is put in its final place
    // and switched off as part of becoming active again.
    EXPECT_FALSE(thrown->IsMoving);
    EXPECT_FALSE(thing->activeSelf()) << "the dustbin keeps it";
    EXPECT_EQ(thing->position(), bin->position());
    step(3);
    EXPECT_FALSE(thing->activeSelf());
}

TEST_F(ItemFlight, AnItemLandingInASlotGridSavesTheGridsOccupiedCount) {
    SceneObject* tray = make("Tray");
    auto* grid = tray->addComponent<game::SlotManager>();
    grid->prefname = "1_0_0__SavedSlots_Tray0";
    std::vector<game::Slot*> slots;
    for (int i = 0; i < 3; ++i) {
        SceneObject* place = make("Slot", tray);
        place->setLocalPosition({static_cast<float>(i), 0, 0});
        slots.push_back(place->addComponent<game::Slot>());
        grid->Slots.push_back(slots.back());
    }
    // One slot is taken by something at rest and one is reserved for the flying item, so the count
    // saved on landing is 2 out of 3.
    slots[0]->TheOwner = make("Resting");
    // As a pack receives an item: the slot is the item's before the item gets there.
    slots[2]->TheOwner = item->object().ref();
    item->object().setPosition({0, 0, -5});
    item->MoveToTarget(&slots[2]->object());
    step(5);
    EXPECT_EQ(Prefs::getInt(grid->prefname), 0) << "nothing is written while the item is in the air";
    EXPECT_GT(framesWhile(item->IsMoving), 0);
    EXPECT_EQ(Prefs::getInt(grid->prefname), 2);
    EXPECT_EQ(grid->AssignedSlots_, 2);
    EXPECT_TRUE(item->object().activeSelf());
}

TEST_F(ItemFlight, AGoalDestroyedInFlightLeavesTheItemWhereItIs) {
    SceneObject* car = make("Car");
    car->setPosition({0, 0, 10});
    item->MoveToTarget(car);
    step(5);
    world().destroy(car);
    step(2);  // freed at the end of the frame
    // Read only after the goal is really gone, since the item may still move during the frame in
    // which the car is destroyed.
    const Vec3 where = item->object().position();
    EXPECT_FALSE(item->IsMoving);
    step(10);
    EXPECT_EQ(item->object().position(), where);
    EXPECT_EQ(item->routineCount(), 0u);
}

TEST_F(ItemFlight, APointFlightGivesWayWhenSomeonePlacesTheItemAndClearsItsFlag) {
    item->MoveToPos({5, 0, 0});
    step(5);
    // Clearing the flag is the whole signal. The routine is not stopped here; it sees the change
    // on its next frame and ends without moving the item from its new place.
    item->StackMoving = false;
    item->object().setLocalPosition({0, 0.5f, 0});
    step();
    EXPECT_EQ(item->routineCount(), 0u);
    step(60);
    EXPECT_EQ(item->object().position(), Vec3(0, 0.5f, 0));
}

TEST_F(ItemFlight, AFlightWithoutDurationLandsAtOnce) {
    item->duration = 0;
    item->MoveToPos({1, 2, 3});
    // Checked without a step in between: with no duration the landing happens inside the call.
    EXPECT_FALSE(item->StackMoving);
    EXPECT_EQ(item->object().position(), Vec3(1, 2, 3));
}

TEST_F(ItemFlight, StoppingRoutinesLeavesTheItemWhereItIs) {
    SceneObject* car = make("Car");
    car->setPosition({0, 0, 10});
    item->MoveToTarget(car);
    step(5);
    item->StopCorutines();
    // Stopping clears the flag but does not finish the flight, so the item stays in mid-air and
    // not at the car.
    EXPECT_FALSE(item->IsMoving);
    const Vec3 where = item->object().position();
    step(30);
    EXPECT_EQ(item->object().position(), where);
}

TEST_F(ItemFlight, ThrowingAnItemAwayShrinksItTowardTheCameraThenSwitchesItOff) {
    SceneObject* eye = make("Camera");
    eye->setPosition({0, 10, 0});
    eye->addComponent<Camera>()->isMain = true;
    SceneObject* cart = make("Cart");
    item->object().setParent(cart);
    item->object().setLocalScale(Vec3(2));
    step();

    item->DestroyItem();
    EXPECT_EQ(item->object().parent(), nullptr);
    step(60);
    EXPECT_TRUE(item->object().activeSelf());
    // The call takes a step of its own, so 61 steps of 5 / 60 give about 5.08, inside the
    // tolerance. The same 61 steps bring each scale component from 2 down to about 0.83.
    EXPECT_NEAR(item->object().position().y, 5.0f, 0.2f) << "5 units a second toward the camera";
    // The scale vector shrinks by 2 a second along itself: (2, 2, 2) is 3.46 long.
    EXPECT_NEAR(item->object().localScale().x, (std::sqrt(12.0f) - 61 * 2 * kFrame) / std::sqrt(3.0f), 0.01f);
    // Together with the 60 frames above this makes 185, just past the three seconds a throw may
    // last.
    step(125);
    EXPECT_FALSE(item->object().activeSelf());
    EXPECT_EQ(item->object().localScale(), Vec3(2)) << "the pool gets it back at its own size";
}

// The steps of a cup and its look: body, straw, used cup, solid filling.
class CupSteps : public ItemFlight {
protected:
    void SetUp() override {
        ItemFlight::SetUp();
        cup = item->object().addComponent<game::Cup>();
        // Pairs each name with a pointer to the cup's field, so the loop fills the fields
        // themselves with new child objects.
        for (auto [name, part] : {std::pair{"Body", &cup->CupModel}, std::pair{"Straw", &cup->Straw},
                                  std::pair{"Trash", &cup->Trash}, std::pair{"Cream", &cup->CreamFillObj}})
            *part = make(name, &item->object());
    }
    std::string look() const {
        std::string s;
        // The digits stand for body, straw, crumpled cup and filling, in this order; \"1001\" is a
        // body with its filling.
        for (const ObjectRef* part : {&cup->CupModel, &cup->Straw, &cup->Trash, &cup->CreamFillObj})
            s += (*part)->activeSelf() ? '1' : '0';
        return s;
    }
    game::Cup* cup = nullptr;
};

TEST_F(CupSteps, NextStepWalksTheLifeOfACupAndStopsAtUsed) {
    // The filling is shown before the first step, because moving to Fill does not switch it on by
    // itself but leaves it as it is.
    cup->Fill();
    const std::pair<Step, const char*> expected[] = {
        {Step::Fill, "1001"},      // the filling is left as it was
        {Step::Straw, "1101"},     // straw in, filling still there
        {Step::Drinking, "1100"},  // drunk: the filling is gone
        {Step::Used, "0010"},      // only the crumpled cup
        {Step::Used, "0010"},
    };
    for (auto [want, shown] : expected) {
        item->NextStep();
        EXPECT_EQ(item->ActiveStep, want);
        EXPECT_EQ(look(), shown) << static_cast<int>(want);
    }
}

TEST_F(CupSteps, SettingTheStepItIsAtReturnsFalseAndDoesNotRedraw) {
    ASSERT_TRUE(item->SetStep(Step::Used));
    EXPECT_EQ(look(), "0010");
    cup->CupModel->setActive(true);  // something else showed the body
    EXPECT_FALSE(item->SetStep(Step::Used));
    EXPECT_EQ(look(), "1010") << "no redraw";
    // A real change of step redraws all the parts: the crumpled cup goes and only the body is
    // left.
    EXPECT_TRUE(item->SetStep(Step::Empty));
    EXPECT_EQ(item->ActiveStep, Step::Empty);
    EXPECT_EQ(look(), "1000");
}

}  // namespace
