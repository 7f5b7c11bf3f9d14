// Slot grids: room in fill order, counts, the saved count and its key, restoring after a restart,
// filling at start, and items flying into a pack's places.

#include "stations/StationFixture.h"

#include "customers/Chair.h"
#include "platform/prefs/Prefs.h"
#include "progression/Level.h"

#include <gmock/gmock.h>

using namespace platform;
using game::JuiceColor;
using game::SlotManager;
using game::Step;

namespace {

// Grids are set up before the first step(), because that is when a grid composes its key, restores
// its saved items or fills itself. The saved count has to be in Prefs under the finished key by
// then.
class Grids : public testing_support::StationFixture {
protected:
    // A grid of `count` slots on a counter inside a cafe numbered 1.
    SlotManager* CafeGrid(int count, const std::string& namePart = "Tray") {
        // Each call builds a new cafe, and counter and tray are first children, so the keys all
        // begin with 1_0_0. Only the name part keeps several grids in one test apart.
        SceneObject* cafe = make("Cafe");
        cafe->addComponent<game::Level>()->WhichLevel = 1;
        SceneObject* tray = make("Tray", make("Counter", cafe));
        tray->setPosition({5, 0, 0});
        SlotManager* grid = Grid(tray, count);
        grid->prefname = namePart;
        return grid;
    }
};

TEST_F(Grids, RoomIsTheFirstFreeSlotAndAGoneOwnerLeavesItsSlotFree) {
    SlotManager* grid = Grid(make("Table"), 4);
    step();
    grid->Slots[0]->TheOwner = make("A");
    SceneObject* b = make("B");
    grid->Slots[2]->TheOwner = b;
    // Looking for room takes nothing; the same slot is still there for AssignSlot afterwards.
    EXPECT_EQ(grid->CheckAvaiableSlots(nullptr), grid->Slots[1].get());
    SceneObject* c = make("C");
    EXPECT_EQ(grid->AssignSlot(c), grid->Slots[1].get());
    EXPECT_EQ(grid->Slots[1]->TheOwner.get(), c);
    EXPECT_EQ(grid->CheckAvaiableSlots(nullptr), grid->Slots[3].get());
    grid->AssignSlot(make("D"));
    EXPECT_EQ(grid->AssignSlot(make("E")), nullptr) << "every slot is taken";
    EXPECT_EQ(grid->GetAssignedSlots(), 4);

    world().destroy(b);
    step();
    // Nobody told the grid that B was gone. A slot whose owner has been destroyed counts as free
    // by itself, and being earlier in order it is found again.
    EXPECT_EQ(grid->CheckAvaiableSlots(nullptr), grid->Slots[2].get());
    grid->RemoveSlotOwner(grid->Slots[0].get());
    // Of the four owners, B was destroyed and A has just been removed, which leaves C and D.
    EXPECT_EQ(grid->GetAssignedSlots(), 2);
    EXPECT_EQ(grid->AssignedSlots_, 2);
    EXPECT_EQ(grid->GetTotalSlots(), 4);
    EXPECT_EQ(grid->TotalSlots_, 4);
}

TEST_F(Grids, TheKeyIsComposedFromTheLevelTheParentsPlaceAndTheGridsOwnPlace) {
    SceneObject* cafe = make("Cafe");
    cafe->addComponent<game::Level>()->WhichLevel = 2;
    for (int i = 0; i < 3; ++i)
        make("Before", cafe);
    SceneObject* tables = make("Tables", cafe);  // sibling index 3
    make("FirstPile", tables);
    SceneObject* pile = make("Pile", tables);  // sibling index 1
    SlotManager* grid = Grid(pile, 2);
    grid->prefname = "Cash";
    SceneObject* filled = make("Filled", tables);
    SlotManager* startFilled = Grid(filled, 2);
    startFilled->prefname = "Cash";
    startFilled->IsStartFill = true;
    step();
    // Level 2, the parent at place 3 among the cafe's children, the grid at place 1 among the
    // tables; the given name follows, closed here by the same 1 as the grid's place.
    EXPECT_EQ(grid->prefname, "2_3_1__SavedSlots_Cash1");
    EXPECT_EQ(startFilled->prefname, "Cash") << "a grid that fills itself keeps its key as given";
}

TEST_F(Grids, RestoringSevenSavedCupsFillsTheFirstSevenAndStopsAtTheSlotCount) {
    pools->CupPref = CupTemplate();
    SlotManager* big = CafeGrid(9, "Big");
    SlotManager* small = CafeGrid(5, "Small");
    for (SlotManager* grid : {big, small})
        grid->ObjPref = pools->CupPref;
    // The full key is written out because prefname still holds just "Big"; it becomes this key
    // during the step.
    Prefs::setInt("1_0_0__SavedSlots_Big0", 7);
    Prefs::setInt("1_0_0__SavedSlots_Small0", 7);
    step();
    ASSERT_EQ(big->prefname, "1_0_0__SavedSlots_Big0");
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        SceneObject* cup = big->Slots[i]->TheOwner.get();
        ASSERT_EQ(cup != nullptr, i < 7);
        if (!cup) continue;
        EXPECT_TRUE(cup->activeSelf());
        EXPECT_EQ(cup->parent(), &big->Slots[i]->object());
        EXPECT_EQ(cup->position(), big->Slots[i]->object().position());
        // The restored cup knows its slot as well as the slot knowing its cup, just as if it had
        // been put there in play.
        EXPECT_EQ(cup->getComponent<game::SlotOwner>()->TargetSlot.get(), big->Slots[i].get());
    }
    EXPECT_EQ(small->GetAssignedSlots(), 5);
    // Seven cups for the big grid and five for the small one. Restoring the small grid's full
    // count of seven would have made fourteen.
    EXPECT_EQ(pools->CupPools.size(), 12u) << "no cup is made for the slots the small grid lacks";
}

TEST_F(Grids, RestoredCupsTakeTheGridsStep) {
    struct Case {
        Step target;
        Step shown;
        bool filled;
    };
    // Steps are restored as they are, except Drinking, which comes back as an empty cup. Filling
    // shows for Fill and Straw, and rubbish for Used.
    const Case cases[] = {{Step::Empty, Step::Empty, false},
                          {Step::Fill, Step::Fill, true},
                          {Step::Straw, Step::Straw, true},
                          {Step::Used, Step::Used, false},
                          {Step::Drinking, Step::Empty, false}};
    pools->CupPref = CupTemplate();
    std::vector<SlotManager*> grids;
    for (const Case& c : cases) {
        const std::string name = "Step" + std::to_string(static_cast<int>(c.target));
        SlotManager* grid = CafeGrid(2, name);
        grid->ObjPref = pools->CupPref;
        grid->TargetStep = c.target;
        // One saved item in a grid of two, so the cup to look at is the one in the first slot.
        Prefs::setInt("1_0_0__SavedSlots_" + name + "0", 1);
        grids.push_back(grid);
    }
    step();
    for (size_t i = 0; i < grids.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(static_cast<int>(c.target));
        SceneObject* cup = grids[i]->Slots[0]->TheOwner.get();
        ASSERT_NE(cup, nullptr);
        EXPECT_EQ(cup->getComponent<game::TheItem>()->ActiveStep, c.shown);
        EXPECT_EQ(cup->getComponent<game::Cup>()->CreamFillObj->activeSelf(), c.filled);
        EXPECT_EQ(cup->getComponent<game::Cup>()->Trash->activeSelf(), c.target == Step::Used);
    }
}

TEST_F(Grids, ARestoredCupOnAChairStandsAtTheChairsCupPlace) {
    pools->CupPref = CupTemplate();
    SlotManager* grid = CafeGrid(1, "Seat");
    grid->ObjPref = pools->CupPref;
    grid->TargetStep = Step::Used;
    SceneObject* table = make("TableTop");
    table->setPosition({2, 1, 3});
    grid->Slots[0]->object().addComponent<game::Chair>()->CupPos = table;
    Prefs::setInt("1_0_0__SavedSlots_Seat0", 1);
    step();
    SceneObject* cup = grid->Slots[0]->TheOwner.get();
    ASSERT_NE(cup, nullptr);
    // This is the table top's position. The cup has left its slot's own place, which is on the
    // tray at x = 5.
    EXPECT_EQ(cup->position(), Vec3(2, 1, 3));
}

TEST_F(Grids, AnythingButACupIsRestoredAsANewCopyInItsSlot) {
    SceneObject* rock = Template("Rock");
    SlotManager* grid = CafeGrid(3, "Rocks");
    grid->ObjPref = rock;
    Prefs::setInt("1_0_0__SavedSlots_Rocks0", 2);
    step();
    // Two were saved for three slots, so the last slot stays empty. The rock has none of a cup's
    // parts, and it still gets its slot as parent.
    EXPECT_EQ(grid->GetAssignedSlots(), 2);
    EXPECT_EQ(grid->Slots[1]->TheOwner->parent(), &grid->Slots[1]->object());
    EXPECT_EQ(grid->Slots[1]->TheOwner->name(), "Rock");
}

TEST_F(Grids, WithoutATemplateOrASavedCountNothingComesBack) {
    // This grid has a saved count but no template, the other a template but no count; either lack
    // is enough to leave it empty.
    SlotManager* none = CafeGrid(3, "None");
    Prefs::setInt("1_0_0__SavedSlots_None0", 3);
    pools->CupPref = CupTemplate();
    SlotManager* unsaved = CafeGrid(3, "Unsaved");
    unsaved->ObjPref = pools->CupPref;
    step();
    EXPECT_EQ(none->GetAssignedSlots(), 0);
    EXPECT_EQ(unsaved->GetAssignedSlots(), 0);
    EXPECT_TRUE(pools->CupPools.empty());
}

TEST_F(Grids, RefreshTellsTheListenersFirstAndThenSavesTheCount) {
    SlotManager* grid = CafeGrid(3);
    step();
    grid->Slots[0]->TheOwner = make("Cup");
    grid->Slots[1]->TheOwner = make("Cup");
    // Starting at -1 tells a listener that was never called from one that read a count of 0.
    int seen = -1;
    grid->Refresh.addListener([&] { seen = Prefs::getInt(grid->prefname); });
    grid->_Refresh();
    // The listener runs inside _Refresh before the save, so it still reads the old count; the new
    // one, 2, is there once the call returns.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(Prefs::getInt(grid->prefname), 2);
}

TEST_F(Grids, AStartFilledGridTakesItsItemsFromTheTrayPool) {
    SceneObject* berry = Produce("Berry", JuiceColor::StrawBerry);
    SlotManager* grid = CafeGrid(3);
    // One slot is turned, so that an item which took just the position of its slot and not its
    // rotation would be noticed.
    grid->Slots[1]->object().setEulerAngles({90, 0, 0});
    grid->ObjPref = berry;
    grid->IsStartFill = true;
    step();
    for (const Ref<game::Slot>& slot : grid->Slots) {
        SceneObject* item = slot->TheOwner.get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->activeSelf());
        EXPECT_LT(math::Distance(item->position(), slot->object().position()), 1e-4f);
        EXPECT_LT(math::Angle(item->rotation(), slot->object().rotation()), 0.01f);
    }
    EXPECT_EQ(pools->FillablePools.size(), 3u);
}

TEST_F(Grids, FillingWithOneTemplatePerSlotReusesFreeItemsOfEachKind) {
    step();
    SceneObject* berry = Produce("Berry", JuiceColor::StrawBerry);
    SceneObject* banana = Produce("Banana", JuiceColor::Banana);
    SlotManager* load = CafeGrid(2);
    // The templates are matched to the slots by position: the berry goes to the first, the banana
    // to the second.
    load->Fill(nullptr, {berry->ref(), banana->ref()});
    SceneObject* firstBerry = load->Slots[0]->TheOwner.get();
    SceneObject* firstBanana = load->Slots[1]->TheOwner.get();
    // Switching the items off frees them for the pool, although the slots still name them as
    // owners. The next Fill replaces those owners.
    firstBerry->setActive(false);
    firstBanana->setActive(false);
    // The order is swapped, so reuse must go by kind. Taking free items in list order would put
    // the berry in the first slot again.
    load->Fill(nullptr, {banana->ref(), berry->ref()});
    EXPECT_EQ(load->Slots[0]->TheOwner.get(), firstBanana);
    EXPECT_EQ(load->Slots[1]->TheOwner.get(), firstBerry);
    EXPECT_EQ(pools->FillablePools.size(), 2u);
}

TEST_F(Grids, AnItemAddedToAPackFliesToTheFirstFreePlaceAndAFullPackRefuses) {
    SceneObject* pack = make("Pack");
    pack->setPosition({0, 0, 4});
    auto* items = pack->addComponent<game::ItemManager>();
    items->slotman = Grid(pack, 2);
    SceneObject* cup = make("Cup");
    auto* flight = cup->addComponent<game::TheItem>();
    cup->addComponent<game::SlotOwner>();
    step();
    // The first place is occupied, so the cup has to go to the second.
    items->slotman->Slots[0]->TheOwner = make("Resting");

    ASSERT_TRUE(items->AddItem(cup));
    game::Slot* place = items->slotman->Slots[1].get();
    // Owner, slot and parent are set at once, before the flight is over, so the place can't be
    // given to another item meanwhile.
    EXPECT_EQ(place->TheOwner.get(), cup);
    EXPECT_EQ(cup->getComponent<game::SlotOwner>()->TargetSlot.get(), place);
    EXPECT_EQ(cup->parent(), &place->object());
    EXPECT_TRUE(flight->IsMoving);
    EXPECT_NEAR(cup->eulerAngles().x, 90, 0.01f);
    step(120);
    // The flight ends exactly on the place, as the comparison allows no tolerance.
    EXPECT_EQ(cup->position(), place->object().position());

    SceneObject* extra = make("Extra");
    EXPECT_FALSE(items->AddItem(extra));
    // A refused item is left untouched, here still without a parent.
    EXPECT_EQ(extra->parent(), nullptr);
    ASSERT_TRUE(items->AddItem(extra, items->slotman->Slots[0].get())) << "a given place is taken as given";
    // The given place still belonged to Resting, and the pack was full. Naming a place skips the
    // search for a free one and replaces its owner, so the caller has to choose it with care.
    EXPECT_EQ(items->slotman->Slots[0]->TheOwner.get(), extra);
}

}  // namespace
