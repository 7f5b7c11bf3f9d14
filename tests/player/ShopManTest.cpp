// The player's work at stations: taking from trays while standing on them, collecting cash, giving
// to receivers whose gauge must fill first, the cart parked while the hands work and taken back,
// the hands' grips, action areas, and what the colliders the mover touches do.

#include "support/GameFixture.h"

#include "core/ActionArea.h"
#include "core/CashMan.h"
#include "core/SavedKeys.h"
#include "core/Timer.h"
#include "customers/Counter.h"
#include "customers/Door.h"
#include "customers/DoorObj.h"
#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "player/IKControl.h"
#include "player/PlayerMarkers.h"
#include "player/TheItem.h"
#include "progression/Level.h"
#include "progression/SpendMoney.h"
#include "stations/CashStack.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/StackRemover.h"
#include "stations/TheCash.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

using namespace platform;
using game::Slot;
using game::SlotManager;
using game::Stack;

namespace {

// One simulated frame. Timed events can be seen only at frame ends, so the upper bounds below
// allow an extra frame.
constexpr float kFrame = 1.0f / 60.0f;

// Sets up a player with a cart, a wallet and grip targets, and offers builders for stations. A
// station is a parent object carrying the behaviour, with its collider on a child pad, so the
// player's contact has to lead from the pad up to the station.
class AtStations : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The store is a single shared instance, so it is emptied before anything is built; coins
        // left by another test would spoil the exact totals checked below.
        PrefStore::instance().reset();
        build();
        gameplayWorld->addComponent<game::Level>();
        gm->cashman = make("Wallet")->addComponent<game::CashMan>();
        // Both stacks get the same small capacity, which the tests count on when they fill the
        // hands or expect the cart to stop at three cups.
        player->HandStack->MaxSize = 3;
        cartStack()->MaxSize = 3;
        // The hands grip through the animated model's IK.
        SceneObject* model = make("Model", &player->object());
        player->Anim = model->addComponent<Animator>();
        ik = model->addComponent<game::IKControl>();
        // Cart and hands have separate targets, so comparing the IK's current target with one of
        // them shows which grip is in use.
        auto* cartGrip = player->TheHandCart->object().addComponent<game::IkTargets>();
        cartGrip->RH = make("CartRH", &player->TheHandCart->object());
        cartGrip->LH = make("CartLH", &player->TheHandCart->object());
        auto* handsGrip = player->HandStack->object().addComponent<game::IkTargets>();
        handsGrip->RH = make("HandsRH", &player->HandStack->object());
        handsGrip->LH = make("HandsLH", &player->HandStack->object());
        step(10);  // settle on the floor
        press();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        GameFixture::TearDown();
    }

    Stack* cartStack() const { return player->TheHandCart->TheStack.get(); }
    SceneObject* cart() const { return &player->TheHandCart->object(); }

    // A thin floor pad centred at `at`, under `parent`, that the player walks onto.
    static SceneObject* Pad(SceneObject* parent, Vec3 at, Vec3 size = {3, 0.04f, 3}) {
        SceneObject* pad = make("Pad", parent);
        // Raised by half its height so that the underside rests at the given point and the top is
        // a step of only 0.04 with the default size.
        pad->setPosition(at + Vec3(0, size.y / 2, 0));
        pad->addComponent<BoxCollider>()->size = size;
        return pad;
    }
    // A grid of `count` places over a pad at `at`, the first `filled` of them holding what `fill`
    // makes.
    template <class Make>
    static SlotManager* Grid(SceneObject* station, Vec3 at, int count, int filled, Make fill,
                             float lift = 0) {
        // The station moves before its children are made: the pad is placed in world space and
        // would be carried off if the station moved afterwards.
        station->setPosition(at);
        Pad(station, at + Vec3(0, lift, 0));
        auto* grid = station->addComponent<SlotManager>();
        for (int i = 0; i < count; ++i) {
            SceneObject* place = make("Slot", station);
            // Places run along x, 0.3 apart: five of them span -0.6 to 0.6, and the eighth of a
            // cash pile lies at 1.5, the edge of the default pad.
            place->setLocalPosition({0.3f * static_cast<float>(i) - 0.6f, 0.5f, 0});
            auto* slot = place->addComponent<Slot>();
            grid->Slots.emplace_back(slot);
            if (i < filled) {
                SceneObject* owner = fill(i);
                owner->setParent(place, false);
                // Occupancy is a link in both directions, from place to occupant and back.
                // Whatever `fill` returns must therefore carry a SlotOwner, since the next line
                // uses it without a check.
                slot->TheOwner = owner;
                owner->getComponent<game::SlotOwner>()->TargetSlot = slot;
            }
        }
        return grid;
    }
    static SceneObject* Cup(int i) {
        SceneObject* cup = make("Cup" + std::to_string(i));
        cup->addComponent<game::TheItem>();
        cup->addComponent<game::SlotOwner>();
        return cup;
    }
    static SceneObject* Bundle(int i) {
        SceneObject* bundle = make("Bundle" + std::to_string(i));
        bundle->addComponent<game::TheCash>();
        bundle->addComponent<game::SlotOwner>();
        return bundle;
    }
    // Has a SlotOwner like a cup or a bundle but neither TheItem nor TheCash, so a grid of these
    // tells whether taking looks at the kind of occupant.
    static SceneObject* Customer(int i) {
        SceneObject* customer = make("Customer" + std::to_string(i));
        customer->addComponent<game::TheNpc>();
        customer->addComponent<game::SlotOwner>();
        return customer;
    }
    SlotManager* Tray(Vec3 at, int filled) { return Grid(make("Tray"), at, 5, filled, Cup); }
    // A cash pile; inside a hands-only area when `hands` is given.
    SlotManager* Pile(Vec3 at, int filled, SceneObject* hands = nullptr) {
        SceneObject* pile = make("CashPile", hands);
        // The pile's pad stands a little proud of a hands-only floor, so the ray meets it first.
        SlotManager* grid = Grid(pile, at, 8, filled, Bundle, hands ? 0.04f : 0);
        pile->addComponent<game::CashStack>()->slotman = grid;
        return grid;
    }
    // A hands-only floor area centred at `at`.
    SceneObject* HandsArea(Vec3 at, Vec3 size = {6, 0.04f, 6}) {
        SceneObject* area = make("HandsArea");
        // The marker sits on the pad's parent. A pile built under this object has the area among
        // its ancestors too, so standing on the pile's pad can still count as being in the area.
        area->addComponent<game::HandsArea>();
        Pad(area, at, size);
        return area;
    }

    void Walk(float h, float v) { input().setScriptedJoystick(Vec2(h, v)); }
    void Stop() { input().setScriptedJoystick(Vec2(0, 0)); }
    // Steps until the player stands within 0.1 of `where` on the ground (walking toward it).
    void WalkTo(Vec3 where, const std::function<void()>& each = {}) {
        // Gives up after 600 frames, 10 s, without failing, so callers check whatever depends on
        // arrival. At 5 units a second a frame covers about 0.083, less than the 0.2 width of the
        // target zone, so the player cannot step across it unnoticed.
        for (int i = 0; i < 600; ++i) {
            // Runs ahead of the distance check and the step, so a contact renewed here is in force
            // for the frame about to be simulated.
            if (each) each();
            Vec3 d = where - player->object().position();
            d.y = 0;
            if (math::Length(d) < 0.1f) break;
            d = math::Normalized(d);
            Walk(d.x, d.z);
            step();
        }
        // Clears the joystick without stepping, so the first standing frame is the caller's next
        // step.
        Stop();
    }
    // Gives the names in stacking order, oldest first. An empty reference becomes "?" so that it
    // shows up in a comparison and does not shorten the list.
    static std::vector<std::string> Names(const Stack& stack) {
        std::vector<std::string> names;
        for (const ObjectRef& item : stack.Stacks)
            names.push_back(item ? item->name() : "?");
        return names;
    }

    game::IKControl* ik = nullptr;
};

// --- trays

TEST_F(AtStations, MovingOverATrayTakesNothingStandingTakesOneEvery0_3SFromTheLastOccupiedPlace) {
    // Four cups in five places: the last place is empty, so the search from the end has to pass it
    // before it finds Cup3.
    SlotManager* tray = Tray({0, 0, 3}, 4);
    Walk(0, 1);
    std::vector<float> takes;
    for (int i = 0; i < 60 * 2; ++i) {
        step();
        EXPECT_TRUE(cartStack()->Stacks.empty()) << "the player is still moving, frame " << i;
        // The pad reaches from z = 1.5 to 4.5, so beyond 5 the whole of it has been crossed on the
        // move.
        if (player->object().position().z > 5) break;
    }
    // Back onto the tray, and stand.
    WalkTo({0, 0, 3});
    // The clock starts on arrival, before any standing frame, so the first entry measures the
    // delay from standing still to the first cup.
    float last = Time::time();
    size_t held = 0;
    for (int i = 0; i < 60 * 2; ++i) {
        step();
        if (cartStack()->Stacks.size() != held) {
            held = cartStack()->Stacks.size();
            takes.push_back(Time::time() - last);
            last = Time::time();
        }
    }
    EXPECT_THAT(Names(*cartStack()), ::testing::ElementsAre("Cup3", "Cup2", "Cup1"))
        << "until the cart is full";
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_LT(takes[0], 2 * kFrame) << "the first cup comes at once";
    for (size_t i = 1; i < takes.size(); ++i) {
        EXPECT_GE(takes[i], 0.3f - 1e-4f);
        EXPECT_LE(takes[i], 0.3f + kFrame + 1e-4f);
    }
    EXPECT_EQ(tray->Slots[0]->TheOwner->name(), "Cup0") << "the full cart leaves the first cup";
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(tray->Slots[static_cast<size_t>(i)]->TheOwner);
    for (const ObjectRef& cup : cartStack()->Stacks)
        EXPECT_FALSE(cup->getComponent<game::SlotOwner>()->TargetSlot) << "a carried cup belongs to no place";
}

TEST_F(AtStations, CustomersInTheirPlacesAreNeverTaken) {
    SlotManager* line = Grid(make("Line"), {0, 0, 3}, 3, 3, Customer);
    WalkTo({0, 0, 3});
    // A second is long enough for several takes at 0.3 s apart, had the occupants been takeable.
    step(60);
    EXPECT_TRUE(cartStack()->Stacks.empty());
    for (const auto& place : line->Slots)
        EXPECT_TRUE(place->TheOwner) << "every customer keeps its place";
}

TEST_F(AtStations, AStandingPlayerEmptiesATraySkipsACupInTheAirAndTakesOnlyFromPlacesItFreed) {
    SlotManager* tray = Tray({0, 0, 3}, 3);
    // The cup in the last place would normally go first; marked as moving, it must be passed over
    // without holding up the two before it.
    tray->Slots[2]->TheOwner->getComponent<game::TheItem>()->IsMoving = true;
    // A place filled at start does not tell its item where it sits; it must still be freed.
    tray->Slots[0]->TheOwner->getComponent<game::SlotOwner>()->TargetSlot.reset();
    WalkTo({0, 0, 3});
    step(60);
    EXPECT_THAT(Names(*cartStack()), ::testing::ElementsAre("Cup1", "Cup0"));
    EXPECT_FALSE(tray->Slots[0]->TheOwner);
    tray->Slots[2]->TheOwner->getComponent<game::TheItem>()->IsMoving = false;
    // Half a second exceeds the 0.3 s between takes, and also leaves time for a wrong second take
    // from a place already freed.
    step(30);
    EXPECT_THAT(Names(*cartStack()), ::testing::ElementsAre("Cup1", "Cup0", "Cup2"))
        << "a landed cup can be taken, and no cup was taken twice";
}

// --- cash

TEST_F(AtStations, InAHandsOnlyAreaCashComesEvery0_1SWhileWalkingAndWithFullHands) {
    // The area runs from z = 0 to 8 and the pile's pad from 2.5 to 5.5, so the player is inside
    // the area before, during and after crossing the pile.
    SceneObject* hands = HandsArea({0, 0, 4}, {4, 0.04f, 8});
    SlotManager* pile = Pile({0, 0, 4}, 8, hands);
    for (int i = 0; i < 3; ++i)
        player->HandStack->AddStack(Cup(10 + i));
    ASSERT_TRUE(player->HandStack->IsFull());
    Walk(0, 1);
    std::vector<float> collected;
    int lastFree = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        // Collection is seen from the pile's side, by counting freed places, because the full
        // hands do not change. All eight places start filled, which is why the last count begins
        // at 0.
        int free = 0;
        for (auto& slot : pile->Slots)
            free += slot->TheOwner ? 0 : 1;
        if (free != lastFree) {
            collected.push_back(Time::time());
            lastFree = free;
        }
    }
    // A pad 3 units deep at 5 units a second gives 0.6 s, room for about six bundles at 0.1 s;
    // asking for three leaves slack at the edges.
    ASSERT_GE(collected.size(), 3u) << "the walk crosses the pile in about 0.6 s";
    for (size_t i = 1; i < collected.size(); ++i) {
        EXPECT_GE(collected[i] - collected[i - 1], 0.1f - 1e-4f);
        EXPECT_LE(collected[i] - collected[i - 1], 0.1f + kFrame + 1e-4f);
    }
    EXPECT_EQ(player->HandStack->Stacks.size(), 3u) << "cash goes to the wallet, not into the hands";
}

TEST_F(AtStations, ACollectedBundleLeavesItsPlaceHopsToThePlayerAndPaysOneAfterASecond) {
    SlotManager* pile = Pile({0, 0, 3}, 2);
    // The bundle in the last place is followed, as that is the one collected first. The pointer is
    // kept because the place lets go of it.
    SceneObject* bundle = pile->Slots[1]->TheOwner.get();
    auto* cash = bundle->getComponent<game::TheCash>();
    WalkTo({0, 0, 3});
    step();
    EXPECT_FALSE(pile->Slots[1]->TheOwner);
    EXPECT_FALSE(bundle->getComponent<game::SlotOwner>()->TargetSlot);
    EXPECT_TRUE(cash->Moving);
    const float taken = Time::time();
    // The limit of 3 s ends the loop if the bundle never arrives, and the check after it then
    // fails.
    while (bundle->activeSelf() && Time::time() < taken + 3)
        step();
    EXPECT_FALSE(bundle->activeSelf()) << "the bundle goes back to its pool";
    // The hop's first step ran in the frame it was collected in.
    EXPECT_GT(Time::time() - taken, 1.0f - kFrame);
    EXPECT_FALSE(cash->Moving);
    EXPECT_EQ(Prefs::getInt(game::keys::TotalCoins), 1) << "paid on arrival";
    // Twelve frames are 0.2 s, enough for a bundle that set off 0.1 s later to land and pay its
    // coin.
    step(12);
    EXPECT_EQ(Prefs::getInt(game::keys::TotalCoins), 2) << "the second bundle, 0.1 s behind";
}

TEST_F(AtStations, InCartModeCashComesOnlyWhileStandingAndAHoppingBundleIsSkipped) {
    SlotManager* pile = Pile({0, 0, 3}, 3);
    pile->Slots[2]->TheOwner->getComponent<game::TheCash>()->Moving = true;
    Walk(0, 1);
    // Walks from z = 0 across the pad and off its far side without standing, so any bundle missing
    // afterwards was taken in motion.
    for (int i = 0; i < 60 && player->object().position().z < 5; ++i)
        step();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pile->Slots[static_cast<size_t>(i)]->TheOwner) << "walked over";
    WalkTo({0, 0, 3});
    step(30);
    EXPECT_FALSE(pile->Slots[0]->TheOwner);
    EXPECT_FALSE(pile->Slots[1]->TheOwner);
    EXPECT_TRUE(pile->Slots[2]->TheOwner) << "still in the air: left in its place";
    pile->Slots[2]->TheOwner->getComponent<game::TheCash>()->Moving = false;
    // Two frames suffice, because the 0.1 s since the last collection ran out long ago; nothing
    // but the flag was holding this bundle back.
    step(2);
    EXPECT_FALSE(pile->Slots[2]->TheOwner) << "landed, it is collected";
    EXPECT_TRUE(cartStack()->Stacks.empty());
}

// --- receivers

TEST_F(AtStations, AReceiverWithAGaugeTakesNothingUntilItIsFullThenOneItemEvery0_1S) {
    SceneObject* station = make("Station");
    station->setPosition({0, 0, 3});
    Pad(station, {0, 0, 3});
    auto* receiver = station->addComponent<game::StackRemover>();
    auto* gauge = make("Gauge", station)->addComponent<game::Timer>();
    gauge->MaxTime = 1;
    // The gauge has to stay full once filled. If it emptied itself, the second and third cups
    // would each wait another second and not the 0.1 s checked below.
    gauge->AutoReset = false;
    receiver->TheTimer = gauge;
    for (int i = 0; i < 3; ++i)
        cartStack()->AddStack(Cup(i));
    WalkTo({0, 0, 3});
    const float arrived = Time::time();
    std::vector<float> given;
    size_t held = 3;
    // Two seconds cover the whole course: 1 s to fill the gauge, then three cups 0.1 s apart, done
    // at about 1.2 s.
    while (Time::time() < arrived + 2) {
        step();
        if (cartStack()->Stacks.size() != held) {
            held = cartStack()->Stacks.size();
            given.push_back(Time::time() - arrived);
        }
    }
    EXPECT_TRUE(cartStack()->Stacks.empty());
    EXPECT_EQ(receiver->Stacks.size(), 3u);
    ASSERT_EQ(given.size(), 3u);
    EXPECT_GE(given[0], 1.0f - kFrame) << "the gauge fills in a second of standing";
    EXPECT_LE(given[0], 1.0f + 2 * kFrame);
    for (size_t i = 1; i < given.size(); ++i) {
        EXPECT_GE(given[i] - given[i - 1], 0.1f - 1e-4f);
        EXPECT_LE(given[i] - given[i - 1], 0.1f + kFrame + 1e-4f);
    }
}

TEST_F(AtStations, StandingAtACountersShelfSellsThereWithEmptyHandsAndKeepsTheFirstCustomerPatient) {
    SceneObject* counterObj = make("Counter");
    auto* counter = counterObj->addComponent<game::Counter>();
    SceneObject* shelf = make("Shelf", counterObj);
    shelf->setPosition({0, 0, 3});
    Pad(shelf, {0, 0, 3});
    // The shelf is at once a child of the counter and its `stacks`, which ties the place where the
    // player stands to the counter that sells.
    counter->stacks = shelf->addComponent<game::StackRemover>();
    SceneObject* lineObj = make("Line");
    auto* line = lineObj->addComponent<game::QueLine>();
    line->slotman = lineObj->addComponent<SlotManager>();
    SceneObject* head = make("Head", lineObj);
    line->slotman->Slots.emplace_back(head->addComponent<Slot>());
    counter->queline = line;
    SceneObject* customer = make("Customer");
    auto* npc = customer->addComponent<game::TheNpc>();
    // The line has a single place, so this customer is its head, the one whose patience is
    // watched.
    line->slotman->Slots[0]->TheOwner = customer;
    WalkTo({0, 0, 3});
    for (int i = 0; i < 30; ++i) {
        // Put back to 5 each frame so that every step has to restart the wait by itself.
        // Afterwards the value may hold at most one frame's worth of waiting.
        npc->waittimestamp = 5;
        step();
        EXPECT_GT(counter->SellingTimestamp, Time::time()) << i;
        EXPECT_GT(counter->playersellingtimestamp, Time::time()) << i;
        EXPECT_LE(npc->waittimestamp, kFrame + 1e-5f) << i << ": the wait starts over every frame";
    }
    WalkTo({0, 0, -1});
    // Seven frames are about 0.117 s, just past a selling time of 0.1 s.
    step(7);
    EXPECT_LT(counter->SellingTimestamp, Time::time()) << "selling ends soon after the player leaves";
    // The same probe with the player gone: the value must not fall below 5, which shows that the
    // restart came from standing at the shelf.
    npc->waittimestamp = 5;
    step();
    EXPECT_GE(npc->waittimestamp, 5);
}

TEST_F(AtStations, WalkingIntoADoorsLeafOpensItAwayFromThePlayer) {
    SceneObject* frame = make("Door");
    frame->setPosition({0, 0, 3});
    auto* door = frame->addComponent<game::Door>();
    SceneObject* hinge = make("Hinge", frame);
    hinge->setLocalPosition({-1, 0, 0});
    auto* leaf = hinge->addComponent<game::DoorObj>();
    // A yaw of -90 swings a leaf that extends along +x round to +z, away from someone arriving
    // from -z; +90 would swing it into them.
    leaf->FrontOpenRot = {0, -90, 0};
    leaf->BackOpenRot = {0, 90, 0};
    door->doors.emplace_back(leaf);
    SceneObject* panel = make("Leaf", hinge);
    // One unit from a hinge at x = -1 centres the panel in the doorway, closing x from -1 to 1. A
    // leaf that stayed shut would stop the player short of z = 3.
    panel->setLocalPosition({1, 1, 0});
    panel->addComponent<BoxCollider>()->size = {2, 2, 0.1f};
    step();
    WalkTo({0, 0, 6});
    EXPECT_TRUE(leaf->IsFront) << "the player came from the door's -z side";
    EXPECT_GT(player->object().position().z, 4) << "and walked through";
}

// --- the cart and the hands

TEST_F(AtStations, TheCartWaitsInAHandsOnlyAreaAndSnapsBackToThePlayerTheMomentItLeaves) {
    SceneObject* level = gameplayWorld;
    HandsArea({0, 0, 6});
    cartStack()->AddStack(Cup(0));
    EXPECT_EQ(ik->RH.get(), cart()->getComponent<game::IkTargets>()->RH.get())
        << "pushing, hands on the cart";
    EXPECT_FALSE(player->HandStack->object().activeSelf());

    // The area begins at z = 3, so the cart is left near that edge while the player goes on to 5.
    WalkTo({0, 0, 5});
    ASSERT_TRUE(player->_HandsArea);
    EXPECT_EQ(cart()->parent(), level) << "parked in the level";
    // Compared exactly later on: a parked cart may not drift at all while the player moves around
    // inside the area.
    const Vec3 parked = cart()->position();
    EXPECT_TRUE(player->HandStack->object().activeSelf());
    EXPECT_FALSE(ik->RH) << "empty hands hang free";
    // Adding a cup changes the grip from none to the hands' own targets, since with empty hands
    // there is nothing to hold.
    player->HandStack->AddStack(Cup(1));
    WalkTo({1, 0, 7});
    EXPECT_EQ(cart()->position(), parked) << "the cart stays where it was left";
    EXPECT_EQ(ik->RH.get(), player->HandStack->getComponent<game::IkTargets>()->RH.get());
    EXPECT_EQ(ik->LH.get(), player->HandStack->getComponent<game::IkTargets>()->LH.get());

    Walk(0, 1);
    // Stops in the very frame the area is dropped, with no further step, so the checks below see
    // whether the cart came back in that same frame. The time limit guards against never leaving.
    while (player->_HandsArea && Time::time() < 30)
        step();
    EXPECT_EQ(cart()->parent(), &player->object()) << "re-attached in the frame the player leaves";
    EXPECT_EQ(cart()->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(cart()->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_FALSE(player->HandStack->object().activeSelf()) << "the hands' cup is hidden, not lost";
    EXPECT_EQ(player->HandStack->Stacks.size(), 1u);
    EXPECT_EQ(cartStack()->Stacks.size(), 1u);
    EXPECT_EQ(ik->LH.get(), cart()->getComponent<game::IkTargets>()->LH.get());
}

TEST_F(AtStations, AnActionAreaParksTheCartTurnsWhileRenewedAndTakesNothingFromTheGround) {
    Tray({0, 0, 3}, 3);
    SceneObject* crank = make("Crank");
    auto* area = crank->addComponent<game::ActionArea>();
    area->ActionTrans = make("Wheel", crank);
    auto* grip = crank->addComponent<game::IkTargets>();
    grip->RH = make("RH", crank);
    grip->LH = make("LH", crank);
    // Scene data takes the area up through a callback list every frame it is touched.
    CallbackList touch;
    // The method is found by its name and gets the crank object, not the component, so this also
    // covers the lookup from object to ActionArea.
    touch.add(&player->object(), "Player", "AddActiveArea", CallbackArg::of(ObjectRef(crank)));
    // The area is held for 0.1 s per renewal, so it is renewed before every step of the walk as
    // well; a gap longer than that would bring the cart back and let it take cups.
    WalkTo({0, 0, 3}, [&] { touch.invoke(); });
    for (int i = 0; i < 30; ++i) {
        touch.invoke();
        step();
    }
    EXPECT_EQ(player->TheActionArea.get(), area);
    EXPECT_TRUE(area->IsAction());
    EXPECT_EQ(cart()->parent(), gameplayWorld);
    EXPECT_FALSE(player->HandStack->object().activeSelf());
    EXPECT_EQ(ik->RH.get(), grip->RH.get());
    EXPECT_TRUE(cartStack()->Stacks.empty()) << "no ground check while working an area";
    // Seven frames, about 0.117 s without a renewal, are just enough for the hold to lapse.
    step(7);
    EXPECT_FALSE(player->TheActionArea) << "dropped 0.1 s after the last renewal";
    step();
    EXPECT_EQ(cart()->parent(), &player->object());
    EXPECT_FALSE(cartStack()->Stacks.empty()) << "back in cart mode the tray gives again";
}

// --- contacts

TEST_F(AtStations, ASpendingPointPaysOnlyAfterHalfASecondOfUnbrokenContact) {
    struct Case {
        const char* what;
        float touch;
        bool pays;
    };
    // One case on each side of the half second, about 24 and 36 frames of contact.
    for (Case c : {Case{"0.4 s", 0.4f, false}, Case{"0.6 s", 0.6f, true}}) {
        step(10);  // a break since the last case
        bool paid = false;
        for (float t = 0; t < c.touch; t += kFrame) {
            // The call stands to the left of || on purpose: the other way round, it would be
            // skipped once `paid` is true and the contact would no longer be reported.
            paid = player->SpendingContact() || paid;
            step();
        }
        EXPECT_EQ(paid, c.pays) << c.what;
    }
    // A break of 0.1 s starts the half second again.
    step(10);
    // 27 frames are 0.45 s, so the count is close to paying when the break comes and a count
    // carried across it would show at once in the second loop.
    for (int i = 0; i < 27; ++i) {
        EXPECT_FALSE(player->SpendingContact());
        step();
    }
    step(6);
    for (int i = 0; i < 27; ++i) {
        EXPECT_FALSE(player->SpendingContact()) << "after the break, frame " << i;
        step();
    }
    // A shorter break keeps the count going.
    step(3);
    bool paid = false;
    // The first of these calls comes 30 frames, 0.5 s, after the count began, so payment is due
    // here. Had the three-frame break restarted the count, six frames could not reach it.
    for (int i = 0; i < 6; ++i) {
        paid = player->SpendingContact() || paid;
        step();
    }
    EXPECT_TRUE(paid);
}

TEST_F(AtStations, StandingOnASpendingPointPoursIntoItAfterHalfASecondAndAWorkerNever) {
    for (game::Type who : {game::Type::Player, game::Type::Npc}) {
        Prefs::setInt(game::keys::TotalCoins, 1000);
        SceneObject* station = make("Purchase");
        auto* point = station->addComponent<game::SpendMoney>();
        point->MaxAmount = 150;
        // The pad is put under the player where it stands, so contact begins without a walk and
        // the frame counts below start from the pad's appearance.
        const Vec3 feet = player->object().position();
        Pad(station, {feet.x, 0, feet.z}, {2, 0.04f, 2});
        player->type = who;
        step(24);
        EXPECT_EQ(point->CashAmount, 0) << "nothing in the first 0.4 s";
        step(36);
        if (who == game::Type::Player) {
            EXPECT_GT(point->CashAmount, 0);
            // What the point received must equal what left the wallet, so no coin is lost or made
            // on the way.
            EXPECT_EQ(Prefs::getInt(game::keys::TotalCoins) + static_cast<int>(point->CashAmount), 1000);
        } else {
            EXPECT_EQ(point->CashAmount, 0) << "a worker's character never pays";
        }
        // Removing the station and waiting 10 frames, longer than the 0.1 s break, makes the next
        // character start its half second from nothing.
        world().destroy(station);
        step(10);
    }
}

TEST_F(AtStations, AGaugePadIsFedByTheUsersCharacterOnlyWhileAnyCharacterTakesUpAHandsOnlyArea) {
    for (game::Type who : {game::Type::Player, game::Type::Npc}) {
        SceneObject* station = make("Press");
        auto* gauge = station->addComponent<game::Timer>();
        // Far more than the half second of standing, so the gauge cannot fill, and its time can be
        // compared directly with the time stood.
        gauge->MaxTime = 10;
        // Gauge and area share one station, so the same contact must give a worker the area while
        // leaving its gauge untouched.
        station->addComponent<game::HandsArea>();
        const Vec3 feet = player->object().position();
        Pad(station, {feet.x, 0, feet.z}, {2, 0.04f, 2});
        player->type = who;
        step(30);
        EXPECT_TRUE(player->_HandsArea) << "every character takes up a hands-only area";
        if (who == game::Type::Player)
            EXPECT_NEAR(gauge->TheTime, 0.5f, 2 * kFrame);
        else
            EXPECT_EQ(gauge->TheTime, 0) << "a worker's character never works a gauge";
        world().destroy(station);
        step();
    }
}

}  // namespace
