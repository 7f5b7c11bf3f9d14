// The cup line: items ride a belt in order and only into free slots, the end hands one item a frame
// to the output grid once it has room and a full output backs the line up to its loader; the action
// slot holds a cup for its scoops or its straw; loaders and spawners keep their pace; a cup shows
// its step; a juice sign shows its cafe's kind.

#include "stations/StationFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "stations/AddStraws.h"
#include "stations/ConveyorBelt.h"
#include "stations/CupSpawner.h"
#include "stations/FillCups.h"
#include "stations/IceCream.h"
#include "stations/JuiceSign.h"
#include "stations/StackRemover.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>

using namespace platform;
using game::ConveyorBelt;
using game::JuiceColor;
using game::Slot;
using game::SlotOwner;
using game::Step;
using game::TheItem;

namespace {

// The number of scoops that fills a cup, since each cup gets this many Points. Tests use one less
// to keep a cup waiting.
constexpr int kScoopPlaces = 3;

class CupLine : public testing_support::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        SceneObject* cup = CupTemplate();
        // Scoop places are added to the template before it goes to the pool, so every cup the pool
        // makes from it can be filled.
        auto* scoops = cup->addComponent<game::IceCream>();
        for (int i = 0; i < kScoopPlaces; ++i)
            scoops->Points.push_back(Template("Place", cup)->ref());
        pools->CupPref = cup;
    }

    // A belt of `slots` places one unit apart along x, entering at the far end, whose slot
    // `action` (or none, -1) is the action slot, with an output grid of `outputs` places.
    ConveyorBelt* Belt(int slots, int action, Step step, int outputs, SceneObject* parent = nullptr) {
        SceneObject* holder = make("Belt", parent);
        auto* belt = holder->addComponent<ConveyorBelt>();
        // Slot 0 is the end and the highest index is the entry, so positions count down: on a belt
        // of five an item enters at 4 and is handed over from 0.
        belt->slotman = Grid(holder, slots);
        // With -1 the belt has no action slot, and items run through to the end without stopping
        // for scoops or a straw.
        if (action >= 0) belt->ActionSlot = &belt->slotman->Slots[action]->object();
        belt->TheStep = step;
        SceneObject* out = make("Output");
        out->setPosition({-3, 0, 0});
        // The output grid is a separate one, with its own ItemManager. Tests block it by giving
        // its slots an owner, which holds up the end of the belt without touching the belt's own
        // slots.
        out->addComponent<game::ItemManager>()->slotman = Grid(out, outputs);
        belt->cupmanager = out->getComponent<game::ItemManager>();
        belt->StepParticles = Effect("StepSparkle", holder);
        return belt;
    }

    static ParticleSystem* Effect(const std::string& name, SceneObject* parent) {
        auto* effect = make(name, parent)->addComponent<ParticleSystem>();
        // The effect must be silent at the start, so that isPlaying() later shows that the belt or
        // the machine started it.
        effect->playOnAwake = false;
        effect->stop(true);
        return effect;
    }

    SceneObject* NewCup() {
        SceneObject* cup = pools->GetCup(nullptr);
        // An inactive cup counts as free in the pool. Switching it on marks it as in use, so that
        // the next call does not hand out the same cup again.
        cup->setActive(true);
        return cup;
    }

    // A loader's receiver holding `count` fresh cups, bottom first.
    game::StackRemover* Receiver(int count, std::vector<SceneObject*>* cups = nullptr) {
        auto* stacks = make("Receiver")->addComponent<game::StackRemover>();
        stacks->CanLerp = false;
        for (int i = 0; i < count; ++i) {
            // The last cup added is the top one and is loaded first. With five cups, cups[4]
            // leaves first and cups[0] last.
            SceneObject* cup = NewCup();
            stacks->AddStack(cup);
            if (cups) cups->push_back(cup);
        }
        return stacks;
    }

    // Puts scoops straight into the cup's Spawned list, so no filling machine is needed. Calls add
    // up, so two scoops and then one make three, and order matters: the solid filling takes its
    // material from the first entry.
    static void Scoop(SceneObject* cup, int count, const std::shared_ptr<Material>& look = nullptr) {
        auto* scoops = cup->getComponent<game::IceCream>();
        for (int i = 0; i < count; ++i) {
            SceneObject* scoop = make("Scoop", cup);
            auto* shape = scoop->addComponent<MeshRenderer>();
            if (look) shape->setSharedMaterial(look);
            scoops->Spawned.push_back(scoop->ref());
        }
    }

    // The index of the belt slot that the item has claimed. It changes when the item sets off for
    // the next slot, not when it arrives there.
    static int Pos(SceneObject* item) { return item->getComponent<SlotOwner>()->CurrentPos; }
    static Step StepOf(SceneObject* item) { return item->getComponent<TheItem>()->ActiveStep; }
    static bool OnBelt(const ConveyorBelt* belt, SceneObject* item) {
        for (const ObjectRef& ref : belt->Items)
            if (ref.get() == item) return true;
        return false;
    }
    static SceneObject* OwnerOf(game::SlotManager* grid, int i) { return grid->Slots[i]->TheOwner.get(); }

    // Steps until `done` holds, at most `seconds`; false when it never did.
    template <class Done>
    static bool StepUntil(Done done, float seconds) {
        // Time is counted in frames at 60 a second, so 3 seconds are 180 steps. The condition is
        // tested before each step, so the loop stops right after the first frame in which it
        // holds, and tests can check what else happened in that same frame.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
};

TEST_F(CupLine, ItemsNeverOvertakeAndAdvanceOnlyOnceArrivedAndIntoAFreeSlot) {
    ConveyorBelt* belt = Belt(5, -1, Step::Straw, 3);
    step();
    std::vector<SceneObject*> cups;
    std::map<SceneObject*, int> lastPos;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // A new cup is tried every 20 frames until three are in. AddItem refuses while the entry
        // is taken, and the cup is noted only when accepted, so cups holds just those on the line,
        // in the order they entered.
        if (cups.size() < 3 && frame % 20 == 0) {
            SceneObject* cup = NewCup();
            if (belt->AddItem(cup)) {
                cups.push_back(cup);
                lastPos[cup] = Pos(cup);
            }
        }
        step();
        // Built afresh each frame, so a slot that one item leaves and the next one enters later is
        // not counted as shared.
        std::map<Slot*, int> claims;
        for (size_t i = 0; i < cups.size(); ++i) {
            SceneObject* cup = cups[i];
            // A cup that has gone to the output has no belt position to compare any more.
            if (!OnBelt(belt, cup)) continue;
            const int pos = Pos(cup);
            ASSERT_LE(pos, lastPos[cup]) << "an item only moves toward the end";
            if (pos < lastPos[cup]) {
                EXPECT_EQ(pos, lastPos[cup] - 1) << "one slot at a time";
                // The position has already changed to the next slot, but the cup itself has barely
                // moved. It must therefore still be close to the slot it is leaving; a greater
                // distance would mean that it set off before reaching that slot.
                const Vec3 left = belt->slotman->Slots[lastPos[cup]]->object().position();
                EXPECT_LT(math::Distance(cup->position(), left), 0.1f)
                    << "it moved on only once it had arrived";
            }
            Slot* claimed = cup->getComponent<SlotOwner>()->TargetSlot.get();
            EXPECT_EQ(claimed->TheOwner.get(), cup);
            EXPECT_EQ(++claims[claimed], 1) << "one item to a slot";
            if (i > 0 && OnBelt(belt, cups[i - 1])) {
                // The cup before it in the list entered earlier, so it must be nearer to slot 0.
                // Equal positions fail as well, as they would mean a shared slot.
                EXPECT_LT(Pos(cups[i - 1]), pos) << "no overtaking";
            }
            lastPos[cup] = pos;
        }
    }
    ASSERT_EQ(cups.size(), 3u);
    EXPECT_TRUE(belt->Items.empty());
    game::SlotManager* out = belt->cupmanager->slotman.get();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(OwnerOf(out, i), cups[i]) << "they arrive in the order they entered";
    }
}

TEST_F(CupLine, AnItemAtTheEndIsChosenInOneFrameAndHandedOverInALaterOneOnceTheGridHasRoom) {
    ConveyorBelt* belt = Belt(2, -1, Step::Straw, 1);
    game::SlotManager* out = belt->cupmanager->slotman.get();
    SceneObject* blocker = make("Blocker");
    // A plain object as owner is enough to make the single output slot count as taken.
    out->Slots[0]->TheOwner = blocker;
    step();
    SceneObject* cup = NewCup();
    ASSERT_TRUE(belt->AddItem(cup));
    ASSERT_TRUE(StepUntil(
        [&] {
            return Pos(cup) == 0 &&
                   math::Distance(cup->position(), belt->slotman->Slots[0]->object().position()) < 0.1f;
        },
        3));
    // Half a second at the end with a full output shows that waiting alone does not get a cup
    // chosen.
    step(30);
    EXPECT_FALSE(belt->TargetCup) << "no room: nothing is chosen";
    EXPECT_TRUE(OnBelt(belt, cup));

    out->Slots[0]->TheOwner.reset();
    // The handover takes two frames. In the first the belt notes the cup in TargetCup but leaves
    // it in its slot; in the second it moves it to the output, frees the belt slot and clears
    // TargetCup. The checks after each single step pin down this split.
    step();
    EXPECT_EQ(belt->TargetCup.get(), cup) << "chosen in the first frame with room";
    EXPECT_TRUE(OnBelt(belt, cup));
    EXPECT_EQ(OwnerOf(out, 0), nullptr);
    step();
    EXPECT_EQ(OwnerOf(out, 0), cup) << "handed over the frame after";
    EXPECT_FALSE(OnBelt(belt, cup));
    EXPECT_FALSE(belt->TargetCup);
    EXPECT_EQ(OwnerOf(belt->slotman.get(), 0), nullptr) << "its belt slot is free again";
    // The output slot is owned as soon as the cup is handed over, while the cup itself is still in
    // the air and arrives some frames later.
    EXPECT_TRUE(cup->getComponent<TheItem>()->IsMoving) << "it hops into the output grid";
    EXPECT_TRUE(StepUntil([&] { return !cup->getComponent<TheItem>()->IsMoving; }, 3));
    EXPECT_LT(math::Distance(cup->position(), out->Slots[0]->object().position()), 0.01f);
}

TEST_F(CupLine, AFullOutputHoldsTheLastCupTheLineBacksUpAndTheLoaderKeepsItsCups) {
    ConveyorBelt* belt = Belt(3, -1, Step::Straw, 1);
    // The output stays blocked for the whole test, so nothing can leave the belt.
    belt->cupmanager->slotman->Slots[0]->TheOwner = make("Blocker");
    std::vector<SceneObject*> cups;
    game::StackRemover* stacks = Receiver(5, &cups);
    auto* loader = make("Loader")->addComponent<game::FillCups>();
    loader->stacks = stacks;
    loader->conveyorbelt = belt;
    step(60 * 10);
    ASSERT_EQ(belt->Items.size(), 3u) << "every belt slot is taken";
    for (int i = 0; i < 3; ++i) {
        SceneObject* onSlot = OwnerOf(belt->slotman.get(), i);
        // Three of the five cups fit on the belt: cups[4] waits in slot 0, cups[3] in slot 1 and
        // cups[2] in slot 2. That leaves cups[0] and cups[1] with the loader, in their old order.
        EXPECT_EQ(onSlot, cups[4 - i]) << "the top cup went first and waits at the end";
        EXPECT_LT(math::Distance(onSlot->position(), belt->slotman->Slots[i]->object().position()), 0.1f);
    }
    EXPECT_EQ(belt->TargetCup.get(), nullptr) << "the output never had room";
    ASSERT_EQ(stacks->Stacks.size(), 2u) << "the loader keeps the rest";
    EXPECT_EQ(stacks->Stacks[0].get(), cups[0]);
    EXPECT_EQ(stacks->Stacks[1].get(), cups[1]);
}

TEST_F(CupLine, AFillingCupWaitsForItsScoopsAndIsFilledTheFrameTheyAreIn) {
    ConveyorBelt* belt = Belt(3, 1, Step::Fill, 2);
    step();
    SceneObject* cup = NewCup();
    ASSERT_TRUE(belt->AddItem(cup));
    // The cup enters at slot 2 and becomes the active item at slot 1. Reaching the action slot
    // does not change its step; that has to wait for the scoops.
    ASSERT_TRUE(StepUntil([&] { return belt->ActiveItem.get() == cup; }, 3));
    EXPECT_EQ(Pos(cup), 1);
    EXPECT_EQ(StepOf(cup), Step::Empty);
    EXPECT_FALSE(belt->StepParticles->isPlaying());

    // Two of three scoops are in, and a full second passes to show that a partly filled cup is not
    // let go.
    Scoop(cup, kScoopPlaces - 1);
    step(60);
    EXPECT_EQ(Pos(cup), 1) << "one scoop short";
    EXPECT_EQ(belt->ActiveItem.get(), cup);

    Scoop(cup, 1);
    // A single frame must do it all: set the step, release the action slot, send the cup on to
    // slot 0 and start the sparkle.
    step();
    EXPECT_EQ(StepOf(cup), Step::Fill);
    EXPECT_EQ(Pos(cup), 0);
    EXPECT_FALSE(belt->ActiveItem);
    EXPECT_TRUE(belt->StepParticles->isPlaying());
}

TEST_F(CupLine, AFillingCupWithNoOneToFillItWaitsForGoodAndOnlyWhileTheNextSlotIsFree) {
    ConveyorBelt* belt = Belt(3, 1, Step::Fill, 2);
    SceneObject* ahead = make("Ahead");
    // This object owns the slot without being one of the belt's Items, so the belt does not move
    // it on and the slot stays taken until the test frees it.
    belt->slotman->Slots[0]->TheOwner = ahead;
    step();
    SceneObject* cup = NewCup();
    ASSERT_TRUE(belt->AddItem(cup));
    step(60 * 2);
    EXPECT_EQ(Pos(cup), 1);
    EXPECT_FALSE(belt->ActiveItem) << "the slot after it is taken: no filling yet";

    belt->slotman->Slots[0]->TheOwner.reset();
    // Twenty seconds without a scoop show that filling has no time limit: the cup stays active and
    // empty.
    step(60 * 20);
    EXPECT_EQ(Pos(cup), 1);
    EXPECT_EQ(belt->ActiveItem.get(), cup);
    EXPECT_EQ(StepOf(cup), Step::Empty);
}

class StrawLine : public CupLine {
protected:
    void SetUp() override {
        CupLine::SetUp();
        SceneObject* machine = make("StrawMachine");
        straws = machine->addComponent<game::AddStraws>();
        straws->ActionAnimator = machine->addComponent<Animator>();
        straws->ActionSound = machine->addComponent<AudioSource>();
        // The source needs a clip to have something to play, as a test checks isPlaying().
        straws->ActionSound->setClip(AudioClip::named("Click"));
        straws->sprayparticles = Effect("Spray", machine);
        // The action slot is not the last one, so a cup can wait at the end while the next gets its straw.
        belt = Belt(4, 2, Step::Straw, 1, machine);
        // The machine gets no stacks here, so it loads nothing itself and the tests put cups on
        // the belt with AddItem. Cups enter at slot 3, get their straw at 2 and go on through 1 to
        // 0.
        straws->conveyorbelt = belt;
        step();
    }
    game::AddStraws* straws = nullptr;
    ConveyorBelt* belt = nullptr;
};

TEST_F(StrawLine, AStrawTakesTwoSecondsOfWaitingAndLeavesTheCupWithItsStrawShown) {
    SceneObject* cup = NewCup();
    // The cup is made to look filled beforehand, since this belt has no filling step of its own.
    cup->getComponent<TheItem>()->SetStep(Step::Fill);
    ASSERT_TRUE(belt->AddItem(cup));
    ASSERT_TRUE(StepUntil([&] { return straws->actiontime > 0; }, 3))
        << "the action starts at the action slot";
    // The action is noticed after the frame in which it began, so that frame's time is taken off
    // to get its real start. Without this the measured wait would come out one frame short and
    // could miss the lower limit of 2 seconds.
    const float started = Time::time() - Time::deltaTime();
    EXPECT_EQ(Pos(cup), 2);
    EXPECT_TRUE(straws->sprayparticles->isPlaying());
    ASSERT_TRUE(StepUntil([&] { return StepOf(cup) == Step::Straw; }, 3));
    const float waited = Time::time() - started;
    EXPECT_GT(waited, 2.0f);
    EXPECT_LT(waited, 2.1f);
    // The straw is given and the cup moves on in the same frame, so the position is already 1 when
    // the new step is first seen.
    EXPECT_EQ(Pos(cup), 1);
    EXPECT_TRUE(cup->getComponent<game::Cup>()->Straw->activeSelf());
    EXPECT_EQ(straws->ActionAnimator->currentState(), "Action");
    EXPECT_TRUE(straws->ActionSound->isPlaying());
    // The timer is back at zero, so the next cup waits its full two seconds too.
    EXPECT_EQ(straws->actiontime, 0);
    EXPECT_TRUE(belt->StepParticles->isPlaying());
    step(60 * 3);
    EXPECT_FALSE(straws->sprayparticles->isPlaying()) << "the spray stops with the action";
}

TEST_F(StrawLine, TheCupWaitingAtTheEndTurnsToOneSolidFillingInItsFirstScoopsMaterialAsTheNextGetsItsStraw) {
    belt->cupmanager->slotman->Slots[0]->TheOwner = make("Blocker");
    auto melon = std::make_shared<Material>();
    auto other = std::make_shared<Material>();
    SceneObject* first = NewCup();
    first->getComponent<TheItem>()->SetStep(Step::Fill);
    // Just the first scoop is melon. If the solid filling took its material from a later scoop,
    // the comparison below would fail.
    Scoop(first, 1, melon);
    Scoop(first, 2, other);
    // A copy, because the cup's own list is emptied by the switch and the scoops must still be
    // reachable to check that they were put away.
    std::vector<ObjectRef> firstScoops = first->getComponent<game::IceCream>()->Spawned;
    ASSERT_TRUE(belt->AddItem(first));
    ASSERT_TRUE(StepUntil([&] { return Pos(first) == 0; }, 5));
    step(60);
    SceneObject* second = NewCup();
    second->getComponent<TheItem>()->SetStep(Step::Fill);
    ASSERT_TRUE(belt->AddItem(second));
    // The end has no room yet, so the first cup is not chosen; free it to be chosen, then hold it.
    belt->cupmanager->slotman->Slots[0]->TheOwner.reset();
    // Exactly one frame with room: enough for the first cup to be chosen, but not for it to be
    // handed over. The slot is blocked again before the second frame, so the cup stays at the end
    // as TargetCup while the second one gets its straw.
    step();
    ASSERT_EQ(belt->TargetCup.get(), first);
    belt->cupmanager->slotman->Slots[0]->TheOwner = make("Blocker");
    game::Cup* look = first->getComponent<game::Cup>();
    // Added here so that the test has a renderer whose material it can read after the switch.
    auto* solid = look->CreamFillObj->addComponent<MeshRenderer>();
    EXPECT_FALSE(look->CreamFillObj->activeSelf());

    ASSERT_TRUE(StepUntil([&] { return StepOf(second) == Step::Straw; }, 5));
    EXPECT_TRUE(look->CreamFillObj->activeSelf());
    EXPECT_EQ(solid->sharedMaterial(), melon);
    EXPECT_TRUE(first->getComponent<game::IceCream>()->Spawned.empty());
    for (const ObjectRef& scoop : firstScoops) {
        EXPECT_FALSE(scoop->activeSelf()) << "back to the pool";
    }
}

TEST_F(StrawLine, TheStrawLoaderLoadsAtMostOneCupASecondAndTheFillingLoaderAsFastAsTheEntryFrees) {
    struct Case {
        bool straws;
        float minGap;
        float maxGap;
    };
    for (Case c : {Case{true, 1.0f, 1.1f}, Case{false, 0.0f, 0.55f}}) {
        SCOPED_TRACE(c.straws ? "straw loader" : "filling loader");
        // With eight belt slots, eight output places and no action slot, four cups never back up,
        // so the gaps measured are those of the loader alone.
        ConveyorBelt* line = Belt(8, -1, Step::Straw, 8);
        game::StackRemover* stacks = Receiver(4);
        if (c.straws) {
            auto* loader = make("StrawLoader")->addComponent<game::AddStraws>();
            loader->stacks = stacks;
            loader->conveyorbelt = line;
        } else {
            auto* loader = make("FillLoader")->addComponent<game::FillCups>();
            loader->stacks = stacks;
            loader->conveyorbelt = line;
        }
        std::vector<float> loads;
        size_t onBelt = 0;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            step();
            // A load shows as growth of the belt's list. A cup leaving in the same frame would
            // hide it, which the check for exactly four loads would bring to light.
            if (line->Items.size() > onBelt) loads.push_back(Time::time());
            onBelt = line->Items.size();
        }
        ASSERT_EQ(loads.size(), 4u);
        for (size_t i = 1; i < loads.size(); ++i) {
            // The small allowance covers rounding when two float times are subtracted. The upper
            // limits catch a loader that is too slow: 1.1 seconds for straws, 0.55 for filling.
            EXPECT_GE(loads[i] - loads[i - 1], c.minGap - 1e-4f) << i;
            EXPECT_LE(loads[i] - loads[i - 1], c.maxGap) << i;
        }
        EXPECT_TRUE(stacks->Stacks.empty());
    }
}

class Spawners : public CupLine {
protected:
    game::CupSpawner* Spawner(int places, SceneObject* what) {
        SceneObject* holder = make("Spawner");
        auto* spawner = holder->addComponent<game::CupSpawner>();
        spawner->slotman = Grid(holder, places);
        // The ItemManager sits on the spawner's own object and shares its grid. Without it the
        // spawner gives out nothing, as a later test shows.
        holder->addComponent<game::ItemManager>()->slotman = spawner->slotman;
        spawner->SpawnPos = make("Chute");
        spawner->SpawnPos->setPosition({0, 3, 0});
        spawner->CupPref = what;
        spawner->AutoSpawn = true;
        return spawner;
    }
};

TEST_F(Spawners, OneItemASecondUntilTheGridIsFullThenAgainOnceOneIsTaken) {
    game::CupSpawner* spawner = Spawner(3, pools->CupPref.get());
    game::SlotManager* grid = spawner->slotman.get();
    step();
    const float start = Time::time();
    std::vector<float> spawned;
    int count = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        step();
        // A spawn is seen as growth in the number of taken slots, and its time is counted from
        // after the spawner's first frame.
        if (grid->GetAssignedSlots() > count) spawned.push_back(Time::time() - start);
        count = grid->GetAssignedSlots();
    }
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_NEAR(spawned[0], 1.0f, 0.05f);
    EXPECT_NEAR(spawned[1], 2.0f, 0.05f);
    EXPECT_NEAR(spawned[2], 3.0f, 0.05f);
    EXPECT_TRUE(spawner->IsFull());
    EXPECT_EQ(spawner->Spawn(), nullptr);
    // About three more seconds have passed with a full grid and one direct call has been refused,
    // yet the pool still holds three cups, so a refusal takes none from it.
    EXPECT_EQ(pools->CupPools.size(), 3u);
    SceneObject* last = OwnerOf(grid, 2);
    EXPECT_EQ(last->name(), "CupSlot");
    EXPECT_EQ(last->parent(), &grid->Slots[2]->object());
    EXPECT_EQ(last->getComponent<SlotOwner>()->TargetSlot.get(), grid->Slots[2].get());
    EXPECT_LT(math::Distance(last->position(), grid->Slots[2]->object().position()), 0.01f) << "it hopped in";

    SceneObject* taken = OwnerOf(grid, 1);
    // Both steps are needed: clearing the owner makes room in the grid, and switching the cup off
    // makes it free in the pool. The middle slot is used to show that the spawner fills a gap and
    // does not just add at the end.
    grid->Slots[1]->TheOwner.reset();
    taken->setActive(false);
    ASSERT_TRUE(StepUntil([&] { return OwnerOf(grid, 1) != nullptr; }, 1.1f));
    EXPECT_EQ(OwnerOf(grid, 1), taken) << "the cup came back from the pool";
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_EQ(StepOf(taken), Step::Empty);
}

TEST_F(Spawners, ASpawnerWithoutItsItemGridSpawnsNothingRatherThanPilingItemsIntoOneSlot) {
    game::CupSpawner* spawner = Spawner(2, pools->CupPref.get());
    // The spawner keeps its slotman and its places are free, so the missing ItemManager is the one
    // thing that can stop it. Four seconds would otherwise be enough to fill both places.
    world().destroy(spawner->object().getComponent<game::ItemManager>());
    step(60 * 4);
    EXPECT_EQ(spawner->Spawn(), nullptr);
    EXPECT_TRUE(pools->CupPools.empty());
}

TEST_F(Spawners, ACrateSpawnerFillsEachCrateWithItsProduceAndTheSpecialTemplateGivesSpecialCrates) {
    pools->CratePref = CrateTemplate(4);
    pools->SpecialCratePref = CrateTemplate(4);
    SceneObject* melon = Produce("Melon", JuiceColor::WaterMellon);
    // The template given to a spawner decides which pool it draws from: this one fills CratePools,
    // and the one with the special template fills SpecialCratePools.
    game::CupSpawner* crates = Spawner(2, pools->CratePref.get());
    crates->FilllItem = melon;
    game::CupSpawner* special = Spawner(2, pools->SpecialCratePref.get());
    special->AutoSpawn = false;
    // Eighty frames are 1.33 seconds. The first crate is due after one second and the next after
    // two, so exactly one has been spawned when the pool is counted.
    step(80);
    SceneObject* crate = OwnerOf(crates->slotman.get(), 0);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(pools->CratePools.size(), 1u);
    game::SlotManager* inside = crate->getComponent<game::Crate>()->slotman.get();
    for (int i = 0; i < 4; ++i) {
        SceneObject* produce = OwnerOf(inside, i);
        ASSERT_NE(produce, nullptr) << i;
        EXPECT_EQ(produce->getComponent<game::JuiceShow>()->type, JuiceColor::WaterMellon);
        EXPECT_TRUE(produce->activeSelf());
    }

    // More than a second has passed since the start, so a manual spawn is due at once. It then
    // starts a new wait, and the second call gets null although a place is still free.
    SceneObject* gold = special->ManualAutoSpawn();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(special->ManualAutoSpawn(), nullptr) << "the next is due a second later";
    EXPECT_EQ(pools->SpecialCratePools.size(), 1u);
    EXPECT_EQ(pools->SpecialCratePools[0].get(), gold);
    EXPECT_EQ(OwnerOf(special->slotman.get(), 0), gold);
    EXPECT_EQ(OwnerOf(gold->getComponent<game::Crate>()->slotman.get(), 0), nullptr)
        << "no produce to fill it with";
}

TEST_F(CupLine, ACupShowsItsStepAndSettingTheSameStepLeavesTheLookAlone) {
    struct Case {
        Step step;
        bool fillingBefore;
        bool model, straw, trash, filling, scoopsKept;
    };
    // Fill and Straw leave the solid filling as it was, so each is tried with it on and off.
    // Empty, Drinking and Used switch it off whatever it was before. The scoops go with Empty and
    // Used alone.
    const Case cases[] = {
        {Step::Empty, true, true, false, false, false, false},
        {Step::Fill, true, true, false, false, true, true},
        {Step::Fill, false, true, false, false, false, true},
        {Step::Straw, true, true, true, false, true, true},
        {Step::Straw, false, true, true, false, false, true},
        {Step::Drinking, true, true, true, false, false, true},
        {Step::Used, true, false, false, true, false, false},
    };
    step();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        SceneObject* cup = NewCup();
        auto* look = cup->getComponent<game::Cup>();
        // Start from the look of some other step, so that every part has to be set.
        look->CupModel->setActive(!c.model);
        look->Straw->setActive(!c.straw);
        look->Trash->setActive(!c.trash);
        // Unlike the other parts, this one is set to the case's starting state and not to the
        // opposite of the result, because for some steps the result depends on it.
        look->CreamFillObj->setActive(c.fillingBefore);
        Scoop(cup, 2);
        look->Refresh(c.step);
        EXPECT_EQ(look->CupModel->activeSelf(), c.model);
        EXPECT_EQ(look->Straw->activeSelf(), c.straw);
        EXPECT_EQ(look->Trash->activeSelf(), c.trash);
        EXPECT_EQ(look->CreamFillObj->activeSelf(), c.filling);
        EXPECT_EQ(cup->getComponent<game::IceCream>()->Spawned.size(), c.scoopsKept ? 2u : 0u);
        cup->setActive(false);
    }

    SceneObject* cup = NewCup();
    auto* item = cup->getComponent<TheItem>();
    ASSERT_TRUE(item->SetStep(Step::Straw));
    auto* look = cup->getComponent<game::Cup>();
    EXPECT_TRUE(look->Straw->activeSelf());
    // Switched off by hand as a marker: a redraw for the Straw step would switch it on again, so
    // finding it still off proves that the repeated SetStep did nothing. Its false result says the
    // same.
    look->Straw->setActive(false);
    Scoop(cup, 1);
    EXPECT_FALSE(item->SetStep(Step::Straw));
    EXPECT_FALSE(look->Straw->activeSelf()) << "not redrawn";
    ASSERT_TRUE(item->SetStep(Step::Used));
    EXPECT_TRUE(look->Trash->activeSelf());
    EXPECT_TRUE(cup->getComponent<game::IceCream>()->Spawned.empty());
}

TEST_F(CupLine, SwitchingToTheSolidFillingTakesTheFirstScoopsMaterial) {
    step();
    auto melon = std::make_shared<Material>();
    SceneObject* cup = NewCup();
    auto* look = cup->getComponent<game::Cup>();
    auto* solid = look->CreamFillObj->addComponent<MeshRenderer>();
    Scoop(cup, 1, melon);
    Scoop(cup, 1, std::make_shared<Material>());
    look->SwitchCream();
    EXPECT_TRUE(look->CreamFillObj->activeSelf());
    EXPECT_EQ(solid->sharedMaterial(), melon);
    EXPECT_TRUE(cup->getComponent<game::IceCream>()->Spawned.empty());

    // The first call has emptied the list, so this second one has no scoop to take a material from
    // and must keep the one already set.
    auto before = solid->sharedMaterial();
    look->SwitchCream();
    EXPECT_EQ(solid->sharedMaterial(), before) << "no scoops: the material stays";
}

TEST_F(CupLine, AJuiceSignShowsOnlyTheChildOfItsKind) {
    SceneObject* board = make("Sign");
    auto* sign = board->addComponent<game::JuiceSign>();
    for (JuiceColor kind : {JuiceColor::WaterMellon, JuiceColor::StrawBerry, JuiceColor::Banana}) {
        SceneObject* child = make("Kind", board);
        child->addComponent<game::JuiceShow>()->type = kind;
        sign->objs.push_back(child->ref());
    }
    // A child without a JuiceShow has no kind to match. It sits at index 3 and must stay hidden
    // for every kind, None included.
    sign->objs.push_back(make("Untagged", board)->ref());
    struct Case {
        JuiceColor kind;
        int shown;  // index in objs, -1: none
    };
    // The sign is not reset between cases, so each SetType must also hide the child that the case
    // before it left showing. The last case hides Banana and shows nothing in its place.
    for (Case c : {Case{JuiceColor::StrawBerry, 1}, Case{JuiceColor::WaterMellon, 0},
                   Case{JuiceColor::Banana, 2}, Case{JuiceColor::None, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        sign->SetType(c.kind);
        for (int i = 0; i < static_cast<int>(sign->objs.size()); ++i)
            EXPECT_EQ(sign->objs[i]->activeSelf(), i == c.shown) << i;
    }
}

}  // namespace
