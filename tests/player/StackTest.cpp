// Carried stacks: how items stand in the column, when it is full and says so, how the top item goes
// to each kind of receiver (and what happens to one the receiver will not take), and the sway of the
// column behind a moving carrier.

#include "stations/StationFixture.h"

#include "customers/Chair.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/render/Camera.h"
#include "player/Player.h"
#include "player/Stack.h"
#include "progression/Level.h"
#include "stations/Crate.h"
#include "stations/Cup.h"
#include "stations/StackRemover.h"
#include "support/TaskReports.h"

#include <gmock/gmock.h>

#include <cmath>

#include <functional>

using namespace platform;
using game::RemoverType;
using game::Stack;
using game::StackRemover;
using game::Step;
using game::TheItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Who carries the stack: the user's character, a worker's character, or a worker without one.
enum class Carrier { User, NpcCharacter, Worker };

// Holds what the carrying tests share: a cafe with a level, a main camera, and builders for the
// carrier, the items and the receiver. A test builds these, lets a frame pass so that they start,
// then hands items over with AddStack and RemoveStack and looks at parents, lists and positions.
// Builders may be called repeatedly in one test, and earlier carriers and receivers then stay in
// the scene.
class Carrying : public testing_support::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        cafe = make("Cafe");
        cafe->addComponent<game::Level>();
        auto* camera = make("MainCamera")->addComponent<Camera>();
        camera->isMain = true;
        // Items thrown away fly toward the main camera, so its place sets the direction of their
        // flight and the distances the throwing test measures.
        camera->object().setPosition({0, 15, -11});
    }

    // A stack on a carrier standing in the cafe; it starts with the next frame.
    Stack* Column(Carrier who = Carrier::User) {
        // The member points at the newest carrier only, so after a second call it no longer
        // reaches the one before.
        carrier = make("Carrier", cafe);
        // A worker gets no Player component at all, which is a different case from a character
        // whose type is Npc: the first keeps a refused item, the second throws it away.
        if (who != Carrier::Worker) {
            auto* player = carrier->addComponent<game::Player>();
            player->type = who == Carrier::User ? game::Type::Player : game::Type::Npc;
            player->FullObj = make("FullObj", carrier);
        }
        SceneObject* anchor = make("Stack", carrier);
        anchor->setLocalPosition({0, 1, 0.5f});
        auto* stack = anchor->addComponent<Stack>();
        // With room for three, the third item is the one that fills the stack.
        stack->MaxSize = 3;
        stack->MaxObj = make("MaxObj", anchor);
        // The marker starts switched off, so finding it on later shows that the stack itself did
        // it.
        stack->MaxObj->setActive(false);
        auto* sound = make("Sound", anchor)->addComponent<AudioSource>();
        sound->setClip(AudioClip::named("StackPop"));
        stack->StackSound = sound;
        return stack;
    }
    static SceneObject* Item(Step step = Step::Empty, const std::string& name = "Cup") {
        SceneObject* item = make(name);
        // The step is written straight into the field, so no step change is carried out and the
        // item simply starts at that step.
        item->addComponent<TheItem>()->ActiveStep = step;
        item->addComponent<game::SlotOwner>();
        return item;
    }
    StackRemover* Receiver(RemoverType type, Step accepts = Step::Empty) {
        SceneObject* station = make("Station");
        station->setPosition({3, 0, 3});
        auto* receiver = station->addComponent<StackRemover>();
        receiver->TheType = type;
        receiver->TargetStep = accepts;
        receiver->StackPos = make("Mouth", station);
        receiver->StackPos->setLocalPosition({0, 1, 0});
        // All receivers of a test write into the same list, in the order their events fire. A test
        // that builds several or makes several offers clears it first, or older entries would be
        // compared too.
        receiver->SuccessaddAction.addListener([this] { fired.push_back("SuccessaddAction"); });
        receiver->addAction.addListener([this] { fired.push_back("addAction"); });
        return receiver;
    }
    // This is a running total, so callers compare two readings. The cast to a reference throws if
    // the device in use is not the fake one.
    static int Pops() { return dynamic_cast<FakeHaptics&>(Haptics::device()).pops; }
    // Drops the height, so that items at different levels of the column can be compared by their
    // horizontal offset alone.
    static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
    // Frames until the object is switched off, or -1 if it is still on after `limit`.
    static int FramesUntilOff(SceneObject* item, int limit) {
        // Each round steps before it looks, so the smallest answer is 1. Only the object's own
        // switch is read: hiding a parent does not count as switching the item off.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!item->activeSelf()) return i;
        }
        return -1;
    }

    SceneObject* cafe = nullptr;
    SceneObject* carrier = nullptr;
    std::vector<std::string> fired;
};

TEST_F(Carrying, ItemsStandOneOverAnotherHalfAUnitApartAndTheUpperOnesHangInTheFreeHolder) {
    Stack* stack = Column();
    // The stack starts on this frame, and the holder is looked up only after that.
    step();
    SceneObject* holder = stack->StacksParent.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "stackparent");
    EXPECT_EQ(holder->parent(), cafe) << "the holder stays put in the level";
    std::vector<SceneObject*> items = {Item(), Item(), Item()};
    for (size_t i = 0; i < items.size(); ++i) {
        stack->AddStack(items[i]);
        // Straight after the call every item is still a child of the anchor, at local heights 0,
        // 0.5 and 1. The upper ones are found in the holder only after frames have passed.
        EXPECT_EQ(items[i]->parent(), &stack->object());
        EXPECT_EQ(items[i]->localPosition(), Vec3(0, 0.5f * static_cast<float>(i), 0));
        EXPECT_NEAR(items[i]->localEulerAngles().x, 90, 0.01f) << "items lie tilted";
    }
    step(30);
    EXPECT_EQ(items[0]->parent(), &stack->object()) << "the bottom item rides on the anchor";
    // Starts at 1 because the bottom item never leaves the anchor. The anchor is at height 1, so
    // the third item is expected at 1 + 2 * 0.5 = 2 in world space.
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->parent(), holder);
        EXPECT_LT(math::Distance(items[i]->position(),
                                 stack->object().position() + Vec3(0, 0.5f * static_cast<float>(i), 0)),
                  1e-4f)
            << "at rest the column stands straight, item " << i;
    }
}

TEST_F(Carrying, TakingAnItemEndsItsFlightAndFreesTheSeatItWasOn) {
    Stack* stack = Column();
    SceneObject* seat = make("Seat");
    auto* chair = seat->addComponent<game::Chair>();
    chair->Chairobj = make("ChairModel", seat);
    chair->NotUsedTrans = make("FreePose");
    chair->NotUsedTrans->setPosition({4, 0, 2});
    auto* slot = seat->addComponent<game::Slot>();
    step();
    SceneObject* cup = Item(Step::Used);
    // The cup holds the seat's slot, and slot and chair sit on the same object. Taking the cup
    // therefore has to clear the link and also move the chair model to the pose in NotUsedTrans.
    cup->getComponent<game::SlotOwner>()->TargetSlot = slot;
    TheItem* flier = cup->getComponent<TheItem>();
    flier->MoveToTarget(make("FarAway"));
    step(5);
    // Without a flight under way here, the checks that it was ended would pass without proving
    // anything.
    ASSERT_TRUE(flier->IsMoving);
    stack->AddStack(cup);
    EXPECT_FALSE(flier->IsMoving);
    EXPECT_EQ(flier->routineCount(), 0u) << "its flight is over";
    EXPECT_EQ(cup->getComponent<game::SlotOwner>()->TargetSlot.get(), nullptr);
    EXPECT_EQ(chair->Chairobj->position(), Vec3(4, 0, 2)) << "the chair is pushed back to free";
    // The place is noted right after the cup was taken. A routine that survived would move the cup
    // away from it during the next half second.
    const Vec3 held = cup->position();
    step(30);
    EXPECT_LT(math::Distance(cup->position(), held), 1e-4f) << "the flight does not carry it off";
}

TEST_F(Carrying, AtCapacityTheStackShowsItsMarkerAndFloatsMaxUntilItIsNoLongerFull) {
    // The second round runs with the first stack still in the scene. That one holds two of three
    // items by then, so it raises no notice that the empty list expected for UseMax off would trip
    // over.
    for (bool useMax : {true, false}) {
        SCOPED_TRACE(useMax);
        Stack* stack = Column();
        stack->UseMax = useMax;
        StackRemover* bin = Receiver(RemoverType::Dustbin);
        step();
        EXPECT_FALSE(carrier->getComponent<game::Player>()->FullObj->activeSelf()) << "hidden at start";
        stack->AddStack(Item());
        stack->AddStack(Item());
        EXPECT_FALSE(stack->IsFull());
        EXPECT_FALSE(stack->MaxObj->activeSelf());
        stack->AddStack(Item());
        // The marker answers within the call that fills the stack, while the notice is looked for
        // only after a frame.
        EXPECT_TRUE(stack->MaxObj->activeSelf());
        EXPECT_TRUE(stack->IsFull());
        step();
        // Without UseMax the stack still counts as full and still shows its marker; only the
        // floating notice is left out.
        if (!useMax) {
            EXPECT_THAT(Notices(), IsEmpty());
            continue;
        }
        SceneObject* notice = stack->Notification.get();
        ASSERT_NE(notice, nullptr);
        EXPECT_THAT(Notices(), ElementsAre("Max"));
        // Five seconds is far longer than the 0.2 s a notice has left after each extension, so it
        // survives only by being extended again and again.
        step(300);
        EXPECT_EQ(stack->Notification.get(), notice) << "one notice, extended every frame";
        EXPECT_NEAR(notice->getComponent<game::NotificationUi>()->AliveTime, Time::time() + 0.2f, 1e-3f);

        // The dustbin takes the top item, which leaves two of three, and the marker goes off
        // without waiting for a frame.
        stack->RemoveStack(bin);
        EXPECT_FALSE(stack->MaxObj->activeSelf());
        // The last extension leaves 0.2 s, about 12 frames. After 6 frames the notice is still
        // there, and after 6 + 9 = 15 frames, or 0.25 s, it has run out.
        step(6);
        EXPECT_THAT(Notices(), ElementsAre("Max")) << "a tenth of a second after it stopped being full";
        step(9);
        EXPECT_THAT(Notices(), IsEmpty());
    }
}

TEST_F(Carrying, AnItemOfTheWrongStepIsThrownAwayByACharactersStackAndKeptByAnyoneElses) {
    struct Case {
        Carrier who;
        bool thrown;
    };
    for (Case c :
         {Case{Carrier::User, true}, Case{Carrier::NpcCharacter, true}, Case{Carrier::Worker, false}}) {
        SCOPED_TRACE(static_cast<int>(c.who));
        fired.clear();
        Stack* stack = Column(c.who);
        StackRemover* counter = Receiver(RemoverType::Normal, Step::Straw);
        step();
        // The item below has the step the counter wants and the top one has not. This shows that
        // the offer looks at the top item only and does not search the column for a match.
        SceneObject* below = Item(Step::Straw);
        SceneObject* wrong = Item(Step::Empty);
        stack->AddStack(below);
        stack->AddStack(wrong);
        step();
        // Scale and distance are read before the offer, because the throw changes both and the
        // scale has to come back exactly.
        const Vec3 scale = wrong->localScale();
        const Vec3 camera = Camera::main()->object().position();
        const float before = math::Distance(wrong->position(), camera);
        stack->RemoveStack(counter);
        // Both events fire even though the item is refused, so they tell of an offer made from a
        // stack that holds something, not of an item accepted.
        EXPECT_THAT(fired, ElementsAre("SuccessaddAction", "addAction"));
        EXPECT_THAT(counter->Stacks, IsEmpty()) << "the receiver takes nothing";
        if (!c.thrown) {
            EXPECT_THAT(stack->Stacks, ElementsAre(below->ref(), wrong->ref()));
            // Longer than the 181 frames a throw may take, so an item that was thrown away after
            // all would be off by now.
            step(200);
            EXPECT_TRUE(wrong->activeSelf());
            continue;
        }
        EXPECT_THAT(stack->Stacks, ElementsAre(below->ref())) << "only the top item goes";
        step(60);
        EXPECT_EQ(wrong->parent(), nullptr);
        // At 5 units a second the item comes about 5 units closer in these 60 frames; asking for
        // more than 4 leaves some slack.
        EXPECT_LT(math::Distance(wrong->position(), camera), before - 4) << "it drifts toward the camera";
        EXPECT_LT(wrong->localScale().x, scale.x) << "and shrinks";
        const int frames = FramesUntilOff(wrong, 200);
        EXPECT_GT(frames, 0);
        // Three seconds are 180 frames, and one more is allowed. The 60 frames already stepped
        // count toward it.
        EXPECT_LE(60 + frames, 181) << "gone within 3 s";
        EXPECT_EQ(wrong->localScale(), scale) << "back at full size for its pool";
        EXPECT_TRUE(below->activeSelf());
    }
}

TEST_F(Carrying, ARefusedItemIsStillThrownAwayWhenTheStackIsPutAwayMeanwhile) {
    Stack* stack = Column();
    StackRemover* counter = Receiver(RemoverType::Normal, Step::Straw);
    step();
    SceneObject* wrong = Item(Step::Used);
    stack->AddStack(wrong);
    stack->RemoveStack(counter);
    step(10);
    // The item has already left the stack when the anchor is switched off, so its shrinking has to
    // go on without the stack being active. The time limit stays the same as for an undisturbed
    // throw.
    stack->object().setActive(false);  // the player leaves the hands-only area
    const int frames = FramesUntilOff(wrong, 200);
    EXPECT_GT(frames, 0) << "not left floating half-shrunk";
    EXPECT_LE(10 + frames, 181);
}

TEST_F(Carrying, ARightItemGoesIntoTheReceiverAndOneOfferedToAFullReceiverStays) {
    Stack* stack = Column();
    StackRemover* counter = Receiver(RemoverType::Normal, Step::Straw);
    counter->UseMax = true;
    // Room for one makes the first offer succeed and the second meet a full receiver, with an item
    // of the right step both times.
    counter->MaxSize = 1;
    step();
    SceneObject* first = Item(Step::Straw);
    SceneObject* second = Item(Step::Straw);
    stack->AddStack(first);
    stack->AddStack(second);
    step();
    stack->RemoveStack(counter);
    // The item added last is given first, and it hangs from the receiver's StackPos as soon as the
    // call returns.
    EXPECT_THAT(counter->Stacks, ElementsAre(second->ref()));
    EXPECT_EQ(second->parent(), counter->StackPos.get());
    EXPECT_THAT(stack->Stacks, ElementsAre(first->ref()));

    fired.clear();
    stack->RemoveStack(counter);
    // Being full is treated differently from a wrong step: the user's stack would throw a wrong
    // item away, but it keeps one that the counter has no room for.
    EXPECT_THAT(stack->Stacks, ElementsAre(first->ref())) << "a full counter does not cost the cup";
    EXPECT_THAT(counter->Stacks, ElementsAre(second->ref()));
    EXPECT_THAT(fired, ElementsAre("SuccessaddAction", "addAction"));
    EXPECT_THAT(Notices(), ElementsAre("STUCK")) << "the receiver says why";
    step(200);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->parent(), &stack->object());
}

TEST_F(Carrying, DustbinsAndAnimalsHaveTheTopItemThrownInUnlessAnAnimalIsFull) {
    struct Case {
        RemoverType type;
        bool full;
        bool thrown;
    };
    for (Case c : {Case{RemoverType::Dustbin, false, true}, Case{RemoverType::Animal, false, true},
                   Case{RemoverType::Animal, true, false}}) {
        // Two of the cases share a type, so the last digit carries the full flag to tell them
        // apart in a failure message.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.full);
        fired.clear();
        Stack* stack = Column();
        StackRemover* target = Receiver(c.type, Step::Straw);
        // UseMax is on in all three cases, so the timestamp alone separates the full animal from
        // the hungry one.
        target->UseMax = true;
        if (c.full) target->AddFullTimestamp(10);
        step();
        // The step differs from the one the receiver was given, yet the item is thrown in: for
        // dustbins and animals the step does not decide.
        SceneObject* item = Item(Step::Used);
        stack->AddStack(item);
        stack->RemoveStack(target);
        EXPECT_THAT(fired, ElementsAre("SuccessaddAction", "addAction")) << "both lists, whatever the step";
        if (!c.thrown) {
            EXPECT_THAT(stack->Stacks, ElementsAre(item->ref()));
            step(120);
            EXPECT_TRUE(item->activeSelf());
            continue;
        }
        EXPECT_THAT(stack->Stacks, IsEmpty());
        // The new parent is the receiver itself and not its StackPos, though StackPos is where the
        // flight ends.
        EXPECT_EQ(item->parent(), &target->object()) << "it rides with the receiver at once";
        EXPECT_TRUE(item->getComponent<TheItem>()->IsMoving);
        const int frames = FramesUntilOff(item, 240);
        EXPECT_GT(frames, 0) << "thrown in and gone";
        EXPECT_LT(math::Distance(item->position(), target->StackPos->position()), 1e-4f);
    }
}

TEST_F(Carrying, AnEmptyStackFiresOnlyAddAction) {
    for (RemoverType type : {RemoverType::Normal, RemoverType::Dustbin, RemoverType::Animal}) {
        SCOPED_TRACE(static_cast<int>(type));
        fired.clear();
        Stack* stack = Column();
        StackRemover* target = Receiver(type);
        step();
        // Switched on by hand over an empty stack, so that finding it off shows the marker is
        // refreshed even when there is nothing to give.
        stack->MaxObj->setActive(true);  // left over from when it was full
        stack->RemoveStack(target);
        EXPECT_THAT(fired, ElementsAre("addAction"));
        EXPECT_FALSE(stack->MaxObj->activeSelf()) << "the marker is refreshed on every offer";
    }
}

TEST_F(Carrying, OnlyTheUsersCharacterFeelsThePopButEveryStackSounds) {
    struct Case {
        Carrier who;
        int pops;
    };
    for (Case c : {Case{Carrier::User, 4}, Case{Carrier::NpcCharacter, 0}, Case{Carrier::Worker, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.who));
        Stack* stack = Column(c.who);
        // The counter accepts the step of both items, so one is handed over properly and the other
        // goes into the bin. Both ways of giving are covered.
        StackRemover* counter = Receiver(RemoverType::Normal, Step::Fill);
        StackRemover* bin = Receiver(RemoverType::Dustbin);
        step();
        // The device keeps counting across the cases, hence the difference: two takes and two
        // gives make 4 for the user.
        const int before = Pops();
        stack->AddStack(Item(Step::Fill));
        EXPECT_TRUE(stack->StackSound->isPlaying());
        stack->StackSound->stop();
        stack->AddStack(Item(Step::Fill));
        stack->RemoveStack(counter);
        EXPECT_TRUE(stack->StackSound->isPlaying());
        // Silenced here, so the sound found at the next check can come only from the throw into
        // the bin.
        stack->StackSound->stop();
        stack->RemoveStack(bin);
        EXPECT_TRUE(stack->StackSound->isPlaying());
        EXPECT_EQ(Pops() - before, c.pops) << "two takes and two gives";
    }
}

TEST_F(Carrying, OnlyTheUsersOwnCarryingOfCupsAndCratesCountsTowardTheTasks) {
    enum class Kind { Cup, Crate, Produce };
    const struct {
        Carrier who;
        Kind kind;
        float cups, crates;
    } cases[] = {
        {Carrier::User, Kind::Cup, 1, 0},           {Carrier::User, Kind::Crate, 0, 1},
        {Carrier::User, Kind::Produce, 0, 0},       {Carrier::NpcCharacter, Kind::Cup, 0, 0},
        {Carrier::NpcCharacter, Kind::Crate, 0, 0}, {Carrier::Worker, Kind::Cup, 0, 0},
    };
    testing_support::TaskReports reports(*gm);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Stack* stack = Column(c.who);
        step();
        // All kinds carry the same name, so only the added component can tell a cup from a crate.
        // Produce gets neither and must count as nothing.
        SceneObject* item = Item(Step::Empty, "Item");
        if (c.kind == Kind::Cup) item->addComponent<game::Cup>();
        if (c.kind == Kind::Crate) item->addComponent<game::Crate>();
        // The reports live through all the cases and add up, so each case compares against the
        // totals just before its own AddStack.
        const float cups = reports.Of(game::TaskType::CarryCups);
        const float crates = reports.Of(game::TaskType::CarryCrate);
        stack->AddStack(item);
        EXPECT_FLOAT_EQ(reports.Of(game::TaskType::CarryCups) - cups, c.cups);
        EXPECT_FLOAT_EQ(reports.Of(game::TaskType::CarryCrate) - crates, c.crates);
    }
}

TEST_F(Carrying, TheColumnTrailsBehindAFastCarrierAndSettlesOverTheBottomItemWhenItStops) {
    Stack* stack = Column();
    step();
    std::vector<SceneObject*> items = {Item(), Item(), Item()};
    for (SceneObject* item : items)
        stack->AddStack(item);
    step();
    // Read after a frame, once the column is being moved by the stack. These heights must hold
    // through the walk, since the chase is horizontal only.
    const float heights[] = {items[1]->position().y, items[2]->position().y};
    // Walking along +x at the player's 5 units per second for a second.
    float trail = 0;
    float bend = 0;
    for (int i = 0; i < 60; ++i) {
        // Each frame moves the carrier 5 / 60 of a unit, 5 units in all. Every upper item chases
        // the one below it, so the lag adds up toward the top.
        carrier->setPosition(carrier->position() + Vec3(5.0f / 60, 0, 0));
        step();
        trail = items[0]->position().x - items[2]->position().x;
        const Vec3 toBelow = math::Normalized(items[1]->position() - items[2]->position());
        // A value of 1 means that the top item faces the item below exactly, which is how an item
        // is turned while it is more than 0.1 behind.
        bend = glm::dot(items[2]->forward(), toBelow);
    }
    EXPECT_GT(trail, 0.25f) << "the top item trails behind";
    EXPECT_NEAR(bend, 1, 1e-3f) << "and leans toward the item below";
    EXPECT_NEAR(items[1]->position().y, heights[0], 1e-4f) << "items keep their heights";
    EXPECT_NEAR(items[2]->position().y, heights[1], 1e-4f);

    step(15);  // a quarter of a second after stopping
    for (SceneObject* item : {items[1], items[2]})
        EXPECT_LT(math::Distance(Flat(item->position()), Flat(items[0]->position())), 0.02f);
    // Turning back is slower than catching up: about 1/12 of the remaining angle goes each frame,
    // so even 90 degrees would be down to roughly 0.04 after 90 frames.
    step(90);
    EXPECT_LT(math::Angle(items[2]->rotation(), items[0]->rotation()), 1.0f) << "and straightens up";
}

// The bottom item is laid down only when it is not lying already: whatever turns it, it lies down
// again on the next frame, exactly as laid down the first time.
TEST_F(Carrying, TheBottomItemLiesDownAgainWhateverTurnedIt) {
    Stack* stack = Column();
    step();
    SceneObject* bottom = Item();
    stack->AddStack(bottom);
    stack->AddStack(Item());
    step();
    const Quat lying = bottom->localRotation();
    EXPECT_LT(math::Angle(lying, math::Euler({90, 0, 0})), 1e-3f);
    // The last turn is only half a degree off lying, so small deviations have to be noticed as
    // well as large ones.
    const Quat turns[] = {math::kIdentity, math::Euler({0, 45, 0}), math::Euler({90, 0, 0.5f})};
    for (const Quat& turn : turns) {
        bottom->setLocalRotation(turn);
        step();
        // Compared exactly, not within a tolerance: laying the item down again must set the same
        // rotation and not merely come near it.
        EXPECT_EQ(bottom->localRotation(), lying);
    }
}

// An item at rest is not written again every frame; whatever moves the carrier, the holder or the
// item itself, each frame's chase comes out exactly as writing it afresh would give.
TEST_F(Carrying, TheColumnChasesExactlyAsIfEveryItemWereWrittenEveryFrame) {
    Stack* stack = Column();
    step();
    std::vector<SceneObject*> items = {Item(), Item(), Item()};
    for (SceneObject* item : items)
        stack->AddStack(item);
    step(3);
    SceneObject* top = items[2];
    SceneObject* holder = top->parent();
    ASSERT_NE(holder, nullptr);
    // The twin shares the top item's parent, so the expected pose goes through the same conversion
    // from world to local space. That is what makes an exact comparison possible below.
    SceneObject* twin = make("Twin", holder);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one column and their changes add up: the holder stays turned
    // for the later ones. Two seconds of frames follow each change.
    const Case cases[] = {
        {"the column rests", [] {}},
        {"the carrier walks off",
         [&] {
             // A jump of about 1.58 units, well over 0.1, so the top item first faces the one
             // below and later changes over to straightening up.
             carrier->setPosition(carrier->position() + Vec3{1.5f, 0, 0.5f});
         }},
        {"the holder moves",
         [&] {
             // Moves the upper items in world space while their local positions stay as they were,
             // so a check of local values alone would miss it.
             holder->setPosition(holder->position() + Vec3{0, 0, 0.01f});
         }},
        {"the holder turns",
         [&] {
             holder->setRotation(math::Euler({0, 20, 0}));
         }},
        {"the top item is nudged",
         [&] {
             // A thousandth of a unit: an item must not be taken for resting merely because it is
             // close to its goal.
             top->setPosition(top->position() + Vec3{0.001f, 0, 0});
         }},
        {"the top item is turned",
         [&] {
             top->setLocalRotation(math::Euler({0, 0, 3}));
         }},
    };
    const float dt = 1.0f / 60;
    for (const Case& c : cases) {
        c.change();
        for (int frame = 0; frame < 120; ++frame) {
            // The top item's own pose is read before the frame, as the chase starts from it. The
            // item below is read after the frame, because it has already made its move when the
            // top one follows.
            const Vec3 from = top->position();
            const Quat turned = top->rotation();
            step();
            const Vec3 below = items[1]->position();
            const Vec3 target{below.x, from.y, below.z};
            const Vec3 q = math::Lerp(from, target, stack->SwaySpeed * dt);
            twin->setPosition(q);
            // The gap is measured after the move, not before it. Within 0.1 the item turns by 5 /
            // 60 of the way toward the bottom item's rotation, starting from its rotation before
            // the frame.
            if (math::Distance(q, target) > 0.1f)
                twin->lookAt(below);
            else
                twin->setRotation(math::Slerp(turned, items[0]->rotation(), 5 * dt));
            ASSERT_EQ(top->localPosition(), twin->localPosition()) << c.what << ", frame " << frame;
            ASSERT_EQ(top->localRotation(), twin->localRotation()) << c.what << ", frame " << frame;
        }
    }
}

TEST_F(Carrying, RefreshPutsTheColumnStraightOverTheAnchorAfterTheCarrierWasMoved) {
    Stack* stack = Column();
    step();
    for (int i = 0; i < 3; ++i)
        stack->AddStack(Item());
    step(2);
    carrier->setPosition({-6, 0, 4});  // through a portal
    // No frame passes between the move and the checks, so Refresh alone must do the work. The
    // upper items hang in the holder, which stays in the level and does not travel with the
    // carrier.
    stack->Refresh();
    for (size_t i = 1; i < stack->Stacks.size(); ++i)
        EXPECT_LT(math::Distance(stack->Stacks[i]->position(),
                                 stack->object().position() + Vec3(0, 0.5f * static_cast<float>(i), 0)),
                  1e-4f);
}

TEST_F(Carrying, DestroyLastStackThrowsTheTopItemAwayAndLeavesAnEmptyStackAlone) {
    Stack* stack = Column();
    step();
    SceneObject* bottom = Item();
    SceneObject* top = Item();
    stack->AddStack(bottom);
    stack->AddStack(top);
    stack->DestroyLastStack();
    // The item leaves the list at once, but its object lives on until the throw has ended.
    EXPECT_THAT(stack->Stacks, ElementsAre(bottom->ref()));
    EXPECT_GT(FramesUntilOff(top, 181), 0);
    stack->DestroyLastStack();
    // One item was left, so this second call meets an empty stack and must change nothing.
    stack->DestroyLastStack();
    EXPECT_THAT(stack->Stacks, IsEmpty());
    EXPECT_GT(FramesUntilOff(bottom, 181), 0);
}

}  // namespace
