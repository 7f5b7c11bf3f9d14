// The blender: unpacking the top crate a second after the last item came in, blending the oldest
// item a tenth a tick while the crank is worked into the cup at the belt's action slot, and setting
// emptied crates aside, saying "STUCK" while there is no room for them. Items whose flights were cut
// off by the hidden world land when it shows again.

#include "stations/StationFixture.h"

#include "core/ActionArea.h"
#include "platform/prefs/Prefs.h"
#include "presentation/Rotate.h"
#include "stations/Blender.h"
#include "stations/ConveyorBelt.h"
#include "stations/IceCream.h"
#include "stations/StackRemover.h"

#include <gmock/gmock.h>

using namespace platform;
using game::JuiceColor;
using ::testing::ElementsAre;

namespace {

// Puts a crate that packs itself at its start onto the blender's holder from its own start, as a
// holder restoring its saved crates does. With `later` it first makes another one that does, as a
// cafe spawned while the game scene starts: the crate then starts only after the blender's first
// ticks.
class PutsBackAPackedCrate : public Component {
    ORBIT_COMPONENT(PutsBackAPackedCrate, Component)
public:
    // Nothing is declared to the type builder; the test and onStart set the three fields directly,
    // after addComponent and before the step that starts the component.
    static void declare(TypeBuilder<PutsBackAPackedCrate>&) {}
    void onStart() override {
        // The second restorer keeps later_ at false, so the chain ends after one extra object. It
        // gets its crate and holder here, before its own start needs them.
        if (later_) {
            auto* next =
                World::instance().createObject("Restorer", &object())->addComponent<PutsBackAPackedCrate>();
            next->crate_ = crate_;
            next->holder_ = holder_;
            return;
        }
        // The copy goes onto the holder before its own start has run, so for a while the holder
        // has a crate that is still empty.
        holder_->AddStack(World::instance().copy(*crate_, &object()));
    }
    SceneObject* crate_ = nullptr;
    game::StackRemover* holder_ = nullptr;
    bool later_ = false;
};
ORBIT_REGISTER(PutsBackAPackedCrate)

class Blending : public testing_support::StationFixture {
protected:
    // Builds one blender whose hopper takes three items and whose grid for used crates has a
    // single place, so one crate there is enough to block the next. The belt's ActiveItem is left
    // alone: a test that wants a cup under the spout must set it, and without that cranking spends
    // nothing.
    void SetUp() override {
        StationFixture::SetUp();
        AddJuice(JuiceColor::WaterMellon);
        pools->IceCreamPref = Template("Scoop");

        root = make("Cafe");
        SceneObject* station = make("Blender", root);
        blender = station->addComponent<game::Blender>();
        blender->CrateHolder = Receiver("CrateHolder", {0, 0, -2});
        blender->TheStack = Receiver("Hopper", {0, 1, 0});
        blender->TheStack->UseMax = true;
        blender->TheStack->MaxSize = 3;
        blender->TheStack->CanShowStuck = false;
        SceneObject* used = make("UsedCrates", root);
        used->setPosition({3, 0, 0});
        usedGrid = Grid(used, 1);
        blender->UsedCrates = used->addComponent<game::ItemManager>();
        blender->UsedCrates->slotman = usedGrid;
        blender->blendrotate = make("Blade", station)->addComponent<game::Rotate>();
        blender->SpawnPos = make("Spout", station);
        blender->SpawnPos->setPosition({0, 2, 1});
        crank = make("Crank", station)->addComponent<game::ActionArea>();
        blender->TheActionArea = crank;

        belt = make("Belt", root)->addComponent<game::ConveyorBelt>();
        blender->FillCups = true;
        blender->TargetConveyorBelt = belt;
        cup = world().copy(*CupTemplate(), root);
        cup->setPosition({0, 1, 1});
        auto* scoops = cup->addComponent<game::IceCream>();
        scoops->SpawnParent = cup;
        for (int i = 0; i < 8; ++i)
            scoops->Points.push_back(make("Place", cup)->ref());
    }

    game::StackRemover* Receiver(const std::string& name, Vec3 at) {
        SceneObject* holder = make(name, root);
        holder->setPosition(at);
        return holder->addComponent<game::StackRemover>();
    }
    // The default position is the hopper's own, which leaves almost no way to fly. Tests that need
    // an item caught in flight pass a point 20 or 30 units away.
    SceneObject* Melon(Vec3 at = {0, 1, 0}) {
        SceneObject* melon = world().copy(*Produce("Melon", JuiceColor::WaterMellon), root);
        melon->setPosition(at);
        return melon;
    }
    // A crate on the holder with `count` melons in its places.
    SceneObject* CrateOnHolder(int count) {
        SceneObject* crate = world().copy(*CrateTemplate(4), root);
        auto* grid = crate->getComponent<game::SlotManager>();
        // Places are filled from index 0 by setting the owner directly, so no flight is involved
        // and the last occupied place is count - 1. The index is not checked, so count must stay
        // within the crate's places.
        for (int i = 0; i < count; ++i) {
            grid->Slots[i]->TheOwner = Melon();
        }
        blender->CrateHolder->AddStack(crate);
        return crate;
    }
    // Works the crank once a frame for `frames` frames.
    void Crank(int frames) {
        // The crank has to be worked before each step to count for that frame; a plain step is an
        // idle frame, which puts a partly blended item back to full.
        for (int i = 0; i < frames; ++i) {
            crank->ManualUpdate();
            step();
        }
    }
    // Puts a melon straight into the hopper and lets it land.
    SceneObject* Landed() {
        SceneObject* melon = Melon();
        blender->TheStack->AddStack(melon);
        // Ninety frames are a second and a half, enough for the short flight. The crank is idle
        // meanwhile, so the item is still whole when the test begins to blend.
        step(90);
        return melon;
    }
    game::IceCream* Scoops() const { return cup->getComponent<game::IceCream>(); }

    SceneObject* root = nullptr;
    game::Blender* blender = nullptr;
    game::SlotManager* usedGrid = nullptr;
    game::ActionArea* crank = nullptr;
    game::ConveyorBelt* belt = nullptr;
    SceneObject* cup = nullptr;
};

TEST_F(Blending, AnItemIsThirtyTicksHalfASecondOfCrankingIntoTheWaitingCup) {
    SceneObject* melon = Landed();
    belt->ActiveItem = cup;
    int frames = 0;
    // The limit of 120 frames ends the loop if the melon is never spent; the count of 30 is
    // checked after it.
    while (melon->activeSelf() && frames < 120) {
        Crank(1);
        ++frames;
        // In the frame that spends the melon the blade may already have stopped, so either
        // condition will do.
        EXPECT_TRUE(blender->blendrotate->enabled() || !melon->activeSelf())
            << "the blade spins while it blends";
    }
    // Three seconds of the crank's cycle, a tenth a frame.
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(melon->activeSelf()) << "a spent item goes back to its pool";
    EXPECT_TRUE(blender->TheStack->Stacks.empty());
    EXPECT_GT(Scoops()->Spawned.size(), 0u) << "scoops go into the cup";
    EXPECT_GT(blender->ActionTimestamp, Time::time());
}

TEST_F(Blending, WithNoCupAtTheActionSlotNothingIsSpentAndTheBladeStops) {
    Landed();
    // Thirty frames would use up a whole item if a cup were waiting, so a full amount afterwards
    // shows that not one tick was taken.
    Crank(30);
    EXPECT_EQ(blender->theamount, crank->MaxActionTime);
    EXPECT_FALSE(blender->blendrotate->enabled());
    EXPECT_EQ(blender->TheStack->Stacks.size(), 1u);
    EXPECT_TRUE(Scoops()->Spawned.empty());
}

TEST_F(Blending, AnIdleCrankBlendsNothingAndPutsTheItemBackToFull) {
    Landed();
    belt->ActiveItem = cup;
    step(30);
    EXPECT_EQ(blender->theamount, 3.0f);
    EXPECT_FALSE(blender->blendrotate->enabled());
    Crank(10);
    // Ten ticks of a tenth take 3.0 down to 2.0 with some rounding, hence the tolerance. The full
    // amount is compared exactly.
    EXPECT_NEAR(blender->theamount, 2.0f, 1e-4f) << "ten ticks";
    step(10);
    EXPECT_EQ(blender->theamount, 3.0f) << "leaving the crank resets the item";
    EXPECT_FALSE(blender->blendrotate->enabled());
}

TEST_F(Blending, AnItemStillFlyingIntoTheQueueIsNotBlended) {
    belt->ActiveItem = cup;
    SceneObject* melon = Melon({0, 1, -30});
    blender->TheStack->AddStack(melon);
    Crank(5);
    ASSERT_TRUE(melon->getComponent<game::TheItem>()->StackMoving);
    EXPECT_EQ(blender->theamount, 3.0f);
    // With the first five frames this makes 95. Blending takes 30 of them, so the flight must be
    // over within about 65.
    Crank(90);
    EXPECT_FALSE(melon->activeSelf()) << "landed, it is blended";
}

TEST_F(Blending, CratesAreUnpackedTopFirstASecondAfterTheLastItemCameIn) {
    step(70);  // the hopper's last add is more than a second ago
    SceneObject* below = CrateOnHolder(2);
    SceneObject* top = CrateOnHolder(2);
    // The melon is noted before stepping, because unpacking empties its place.
    SceneObject* last = top->getComponent<game::SlotManager>()->Slots[1]->TheOwner.get();
    step(2);
    ASSERT_EQ(blender->TheStack->Stacks.size(), 1u);
    EXPECT_EQ(blender->TheStack->Stacks[0].get(), last) << "taken from the top crate's last occupied place";
    EXPECT_EQ(top->getComponent<game::SlotManager>()->GetAssignedSlots(), 1);
    EXPECT_EQ(below->getComponent<game::SlotManager>()->GetAssignedSlots(), 2);
    // About 57 frames have passed since the first melon came in, just short of the 60 in a second;
    // the ten that follow cross it. The last 70 leave time for the empty crate to go aside and a
    // third melon to come, which fills the hopper.
    step(55);
    EXPECT_EQ(blender->TheStack->Stacks.size(), 1u) << "not within a second of the last add";
    step(10);
    EXPECT_EQ(blender->TheStack->Stacks.size(), 2u);
    step(70);
    EXPECT_EQ(usedGrid->Slots[0]->TheOwner.get(), top) << "emptied, the top crate goes aside";
    EXPECT_THAT(blender->CrateHolder->Stacks, ElementsAre(below->ref()));
    EXPECT_EQ(blender->TheStack->Stacks.size(), 3u) << "and the crate below is unpacked";
    EXPECT_EQ(below->getComponent<game::SlotManager>()->GetAssignedSlots(), 1);
}

TEST_F(Blending, ACratePutBackAtStartIsUnpackedOnceItHasPackedItselfNotSetAsideAsEmpty) {
    step(70);  // the hopper's last add is more than a second ago
    SceneObject* packed = CrateTemplate(4);
    auto* grid = packed->getComponent<game::SlotManager>();
    grid->IsStartFill = true;
    grid->ObjPref = Produce("Melon", JuiceColor::WaterMellon);
    auto* restorer = make("Restorer", root)->addComponent<PutsBackAPackedCrate>();
    restorer->crate_ = packed;
    restorer->holder_ = blender->CrateHolder.get();
    restorer->later_ = true;
    step(3);
    // The place for used crates is free, so a crate judged before it had packed itself would have
    // ended up here.
    EXPECT_EQ(usedGrid->Slots[0]->TheOwner.get(), nullptr) << "the crate is not put aside";
    ASSERT_EQ(blender->CrateHolder->Stacks.size(), 1u);
    EXPECT_EQ(blender->TheStack->Stacks.size(), 1u) << "its first item is unpacked";
}

TEST_F(Blending, AnEmptyCrateBlocksTheOnesBelowWithOneStuckNoticeUntilThereIsRoom) {
    // The only place for used crates is taken, so the empty crate, added last and therefore on
    // top, has nowhere to go.
    usedGrid->Slots[0]->TheOwner = make("OldCrate");
    SceneObject* below = CrateOnHolder(2);
    SceneObject* empty = CrateOnHolder(0);
    // Three seconds is well beyond the one-second wait, so the wait cannot be why the hopper is
    // empty. It also shows that the notice is not repeated every tick.
    step(180);
    EXPECT_TRUE(blender->TheStack->Stacks.empty()) << "nothing comes from the crate below";
    EXPECT_THAT(Notices(), ElementsAre("STUCK"));
    EXPECT_EQ(blender->CrateHolder->Stacks.size(), 2u);
    usedGrid->Slots[0]->TheOwner.reset();
    step(2);
    EXPECT_EQ(usedGrid->Slots[0]->TheOwner.get(), empty);
    EXPECT_THAT(blender->CrateHolder->Stacks, ElementsAre(below->ref()));
    // Nothing has come into the hopper yet, so there is no second to wait out once the empty crate
    // is gone.
    step(2);
    EXPECT_EQ(blender->TheStack->Stacks.size(), 1u) << "the crate below is unpacked at once";
    step(15);
    EXPECT_THAT(Notices(), ::testing::IsEmpty()) << "the notice goes a moment after the crate does";
}

TEST_F(Blending, AfterTheWorldIsHiddenMidFlightTheQueueBlendsAndTheTrayItemCanBeTaken) {
    belt->ActiveItem = cup;
    SceneObject* melon = Melon({0, 1, -20});
    blender->TheStack->AddStack(melon);
    SceneObject* tray = make("Tray", root);
    game::SlotManager* grid = Grid(tray, 2);
    grid->prefname = "Tray";
    step();
    auto* slots = tray->addComponent<game::ItemManager>();
    slots->slotman = grid;
    SceneObject* cupOnTray = world().copy(*CupTemplate(), root);
    cupOnTray->setPosition({-20, 0, 0});
    ASSERT_TRUE(slots->AddItem(cupOnTray));
    step(5);
    // The melon and the tray's cup both hang under the root, so this cuts off two flights at once,
    // one into a stack and one into a grid.
    root->setActive(false);
    step(3);
    root->setActive(true);
    // No step follows the showing, so both items must already be at rest in their places, not
    // merely resume their flights.
    auto* flight = melon->getComponent<game::TheItem>();
    EXPECT_FALSE(flight->StackMoving);
    EXPECT_EQ(melon->position(), blender->TheStack->object().transformPoint({0, 0, 0}));
    auto* trayFlight = cupOnTray->getComponent<game::TheItem>();
    EXPECT_FALSE(trayFlight->IsMoving) << "a grid hands out only what is not moving";
    EXPECT_EQ(cupOnTray->position(), grid->Slots[0]->object().position());
    EXPECT_EQ(Prefs::getInt(grid->prefname), 1) << "the grid saved its count";
    Crank(40);
    EXPECT_FALSE(melon->activeSelf()) << "blended";
}

TEST_F(Blending, AnItemPutBackInItsPoolMidFlightComesOutAtRest) {
    SceneObject* melon = Melon({0, 1, -20});
    blender->TheStack->AddStack(melon);
    step(3);
    // Here the item itself is switched off, not the world around it. A landing made up for on
    // showing would put it at the hopper, {0, 1, 0}, and overwrite the position set while it was
    // inactive.
    melon->setActive(false);
    melon->setPosition({5, 0, 5});
    melon->setActive(true);
    EXPECT_FALSE(melon->getComponent<game::TheItem>()->StackMoving);
    EXPECT_EQ(melon->position(), Vec3(5, 0, 5)) << "where its new user put it";
}

}  // namespace
