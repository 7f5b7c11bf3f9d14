// Cash piles: bundles hop from the till into the first free place and are saved as they land, a full
// pile refuses, collected bundles hop to the player and pay 1 each, a pile's bundles come back after
// a restart, and hiding the world in mid-hop never strands a bundle or its coin.

#include "core/CashMan.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/Level.h"
#include "stations/CashStack.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/TheCash.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

using namespace platform;
using game::CashStack;
using game::SlotManager;
using game::TheCash;

namespace {

// Reads the saved wallet total straight from the preferences, so a test can set a starting balance
// with setInt under the same key and then watch for the payment.
int Coins() {
    return Prefs::getInt("TotalCoins");
}

// The game scene with its pools and wallet, and a cafe numbered 1 in the gameplay world where piles
// stand next to a till.
class CashPiles : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The store is a single shared instance, so it is emptied before anything is built. A
        // count left behind by an earlier test would otherwise be found under the same key and
        // fill a pile that should start empty.
        PrefStore::instance().reset();
        build();
        gm->cashman = gm->object().addComponent<game::CashMan>();
        pools = make("Pools")->addComponent<game::PoolManager>();
        gm->poolman = pools;
        // The bundle template needs both components: TheCash does the flying and paying, while
        // SlotOwner holds the bundle's side of the link to its place. The pool's CashPref and each
        // pile's ObjPref point to this one template, so paid and restored bundles are alike.
        SceneObject* bundle = world().createObjectIn(&world().templates(), "CashBundle");
        bundle->addComponent<TheCash>();
        bundle->addComponent<game::SlotOwner>();
        pools->CashPref = bundle;
        cafe = make("Cafe", gameplayWorld);
        // This number is the leading 1 in the saved key "1_0_0__SavedSlots_Cash0". The restart
        // test has to give its new cafe the same number to find the old count again.
        cafe->addComponent<game::Level>()->WhichLevel = 1;
        till = make("Till", gameplayWorld);
        till->setPosition({0, 1.2f, 3});
        step();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        GameFixture::TearDown();
    }

    // A pile of `places` places 0.6 apart along x, a few units from the till and the player; its
    // saved count lives under "1_<n>_0__SavedSlots_Cash0" for the cafe's n-th pile. Starts next frame.
    CashStack* Pile(int places, Vec3 where = {4, 0, 4}) {
        SceneObject* holder = make("PileHolder", cafe);
        SceneObject* pileObject = make("Pile", holder);
        pileObject->setPosition(where);
        SlotManager* grid = pileObject->addComponent<SlotManager>();
        // This is just the short name. Once the pile has had its first frame, prefname holds the
        // full key, so tests read it only after a step().
        grid->prefname = "Cash";
        grid->ObjPref = pools->CashPref;
        for (int i = 0; i < places; ++i) {
            SceneObject* place = make("Slot", pileObject);
            // With three places the local x values are 0, 0.6 and 1.2, so a pile at (4, 0, 4) has
            // its last place at (5.2, 0.1, 4). The 30 degree turn gives the landing test a
            // rotation that a bundle could not match just by staying unturned.
            place->setLocalPosition({0.6f * static_cast<float>(i), 0.1f, 0});
            place->setEulerAngles({0, 30, 0});
            // The order of this list is the order in which a pile fills, and CollectTop walks it
            // backwards to find the top.
            grid->Slots.push_back(place->addComponent<game::Slot>());
        }
        auto* pile = pileObject->addComponent<CashStack>();
        pile->slotman = grid;
        pile->SpawnPos = till;
        return pile;
    }

    static SceneObject* Bundle(const CashStack& pile, int place) {
        // Gives null for a free place. The index is not checked, so it must be below the number of
        // places.
        return pile.slotman->Slots[place]->TheOwner.get();
    }
    static TheCash* Cash(const CashStack& pile, int place) {
        SceneObject* bundle = Bundle(pile, place);
        return bundle ? bundle->getComponent<TheCash>() : nullptr;
    }

    // What the player does on a pile: frees the top bundle's place and collects it.
    static TheCash* CollectTop(CashStack& pile) {
        SlotManager& grid = *pile.slotman;
        // The search runs from the last place down and skips free ones: with places 0 and 1 taken
        // out of three, it passes 2 and collects from 1. An empty pile gives null.
        for (int i = static_cast<int>(grid.Slots.size()) - 1; i >= 0; --i) {
            TheCash* cash = Cash(pile, i);
            if (!cash) continue;
            // The link between place and bundle has two ends, and both are cut before the bundle
            // takes off. If the place kept its owner the pile would still count as full, and if
            // the bundle kept its TargetSlot it would still point at a place that another bundle
            // may take.
            grid.RemoveSlotOwner(grid.Slots[i].get());
            cash->getComponent<game::SlotOwner>()->TargetSlot.reset();
            grid._Refresh();
            cash->Collected();
            return cash;
        }
        return nullptr;
    }

    // Steps until no bundle of `pile` is in the air; false if some still are after `limit` frames.
    static bool LandAll(const CashStack& pile, int limit = 180) {
        auto landed = [&] {
            // A free place counts as landed, so an empty pile passes at once.
            for (int i = 0; i < static_cast<int>(pile.slotman->Slots.size()); ++i)
                if (TheCash* cash = Cash(pile, i); cash && cash->Moving) return false;
            return true;
        };
        // The check comes before each step, so a pile at rest costs no frame. It is repeated after
        // the loop so that a landing in the very last frame still counts.
        for (int i = 0; i < limit && !landed(); ++i)
            step();
        return landed();
    }

    game::PoolManager* pools = nullptr;
    SceneObject* cafe = nullptr;
    SceneObject* till = nullptr;
};

TEST_F(CashPiles, APaidBundleHopsFromTheTillIntoTheFirstFreePlaceAndIsSavedWhenItLands) {
    CashStack* pile = Pile(3);
    step();
    const std::string key = pile->slotman->prefname;
    ASSERT_EQ(key, "1_0_0__SavedSlots_Cash0");

    ASSERT_TRUE(pile->AddCash(nullptr));
    SceneObject* bundle = Bundle(*pile, 0);
    ASSERT_NE(bundle, nullptr);
    TheCash* cash = bundle->getComponent<TheCash>();
    EXPECT_TRUE(bundle->activeSelf());
    // The bundle belongs to its place from take-off, although it is still drawn at the till. That
    // is why the place is already taken for the next AddCash.
    EXPECT_EQ(bundle->parent(), &pile->slotman->Slots[0]->object());
    EXPECT_EQ(bundle->getComponent<game::SlotOwner>()->TargetSlot.get(), pile->slotman->Slots[0].get());
    EXPECT_LT(math::Distance(bundle->position(), till->position()), 0.1f) << "it starts at the till";
    EXPECT_TRUE(cash->Moving);
    EXPECT_EQ(cash->targetpos, pile->slotman->Slots[0]->object().position());
    // The test asks for the entry itself, because getInt could not tell a missing entry from a
    // saved 0.
    EXPECT_EQ(PrefStore::instance().find(key), nullptr) << "nothing is saved before it lands";

    // In the air it cannot be collected: Moving holds until it has landed, no sooner than 0.5 s.
    const double start = Clock::instance().time();
    int frames = 0;
    // The cap of 180 frames, about three seconds, turns a bundle that stays in the air into a
    // failed assertion rather than an endless loop.
    while (cash->Moving && frames < 180) {
        step();
        ++frames;
    }
    ASSERT_FALSE(cash->Moving) << "it landed";
    EXPECT_GT(Clock::instance().time() - start, 0.5);
    const SceneObject& place = pile->slotman->Slots[0]->object();
    EXPECT_EQ(bundle->position(), place.position());
    EXPECT_LT(math::Angle(bundle->rotation(), place.rotation()), 0.01f) << "lies as its place does";
    EXPECT_EQ(Prefs::getInt(key), 1);

    // A given place is used as given.
    ASSERT_TRUE(pile->AddCash(pile->slotman->Slots[2].get()));
    EXPECT_NE(Bundle(*pile, 2), nullptr);
    EXPECT_EQ(Bundle(*pile, 1), nullptr);
    ASSERT_TRUE(LandAll(*pile));
    // The saved value counts bundles, not positions: places 0 and 2 are taken and 1 is free, yet 2
    // is stored. A restart would therefore put them in places 0 and 1.
    EXPECT_EQ(Prefs::getInt(key), 2);
}

TEST_F(CashPiles, AFullPileRefusesAndTakesNothingFromThePool) {
    CashStack* pile = Pile(3);
    step();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pile->AddCash(nullptr)) << i;
    // All three bundles are still in the air here, so this shows that a place is taken from the
    // moment of AddCash and not from the landing.
    EXPECT_FALSE(pile->AddCash(nullptr));
    // The pool lists bundles in use as well as free ones. A fourth entry would mean that the pile
    // asked for a bundle before finding out that it had no place for it.
    EXPECT_EQ(pools->CashPools.size(), 3u);
    ASSERT_TRUE(LandAll(*pile));
    EXPECT_FALSE(pile->AddCash(nullptr)) << "still full once they have landed";
    EXPECT_EQ(pools->CashPools.size(), 3u);
    EXPECT_EQ(Prefs::getInt(pile->slotman->prefname), 3);

    // The place is free at once, while the collected bundle is still on its way to the player.
    CollectTop(*pile);
    EXPECT_TRUE(pile->AddCash(nullptr)) << "a collected bundle makes room";
    EXPECT_EQ(Bundle(*pile, 2)->getComponent<game::SlotOwner>()->TargetSlot.get(),
              pile->slotman->Slots[2].get());
}

TEST_F(CashPiles, ACollectedBundleSpinsToThePlayerPaysExactlyOneAfterASecondAndGoesBackToThePool) {
    CashStack* pile = Pile(2);
    step();
    pile->AddCash(nullptr);
    pile->AddCash(nullptr);
    ASSERT_TRUE(LandAll(*pile));
    Prefs::setInt("TotalCoins", 5);

    // Fetched before collecting, since afterwards place 1 has no owner to ask.
    SceneObject* bundle = Bundle(*pile, 1);
    TheCash* cash = CollectTop(*pile);
    ASSERT_EQ(&cash->object(), bundle) << "the top bundle goes first";
    EXPECT_TRUE(cash->Moving);
    const double start = Clock::instance().time();
    const Quat before = bundle->rotation();
    step(10);
    EXPECT_GT(math::Angle(bundle->rotation(), before), 10.0f) << "it spins";
    Vec3 last = bundle->position();
    double paidAt = -1;
    for (int frame = 0; frame < 300 && paidAt < 0; ++frame) {
        // The position is noted before each step because the bundle is switched off in the step
        // that pays. The last value is thus one frame short of the arrival, which the wide 1.5
        // tolerance below allows for.
        last = bundle->position();
        step();
        if (Coins() != 5) paidAt = Clock::instance().time() - start;
    }
    ASSERT_GE(paidAt, 0) << "it arrived";
    EXPECT_GT(paidAt, 1.0);
    EXPECT_EQ(Coins(), 6);
    const Vec3 goal = player->object().position() + Vec3(0, 1, 0.5f);
    EXPECT_LT(math::Distance(last, goal), 1.5f) << "it came to just above the player";
    EXPECT_FALSE(bundle->activeSelf());
    EXPECT_FALSE(cash->Moving);
    EXPECT_FALSE(cash->init);
    step(120);
    EXPECT_EQ(Coins(), 6) << "a bundle pays once";

    // The other bundle still lies in place 0 and is in use, so the pool can return this one only
    // if it was really given back.
    EXPECT_EQ(pools->GetCash(&pile->object()), bundle) << "free in the pool again";
    EXPECT_EQ(pile->slotman->GetAssignedSlots(), 1);
}

TEST_F(CashPiles, SevenBundlesInAPileComeBackInItsFirstSevenPlacesAfterARestart) {
    {
        // The block keeps this pile pointer from being used after its cafe is destroyed.
        CashStack* pile = Pile(9);
        step();
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(pile->AddCash(nullptr));
        ASSERT_TRUE(LandAll(*pile));
    }
    // A restart: the cafe and every bundle in it are gone; the saved count is all that is left.
    world().destroy(cafe);
    // The bundles were children of places in the destroyed cafe, so the pool's references to them
    // are dropped too. Starting from an empty list also makes the later count of 7 mean bundles
    // made for the restore alone.
    pools->CashPools.clear();
    step();
    ASSERT_EQ(Prefs::getInt("1_0_0__SavedSlots_Cash0"), 7);
    cafe = make("Cafe", gameplayWorld);
    cafe->addComponent<game::Level>()->WhichLevel = 1;
    CashStack* pile = Pile(9);
    step();

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        SceneObject* bundle = Bundle(*pile, i);
        // Places 0 to 6 must be taken, and 7 and 8 free.
        ASSERT_EQ(bundle != nullptr, i < 7);
        if (!bundle) continue;
        const SceneObject& place = pile->slotman->Slots[i]->object();
        EXPECT_TRUE(bundle->activeSelf());
        EXPECT_EQ(bundle->parent(), &place);
        EXPECT_LT(math::Distance(bundle->position(), place.position()), 1e-4f);
        EXPECT_EQ(bundle->getComponent<game::SlotOwner>()->TargetSlot.get(), pile->slotman->Slots[i].get());
        EXPECT_FALSE(bundle->getComponent<TheCash>()->Moving) << "resting at once: collectable";
    }
    EXPECT_EQ(pools->CashPools.size(), 7u) << "from the cash pool";
    EXPECT_EQ(Prefs::getInt("1_0_0__SavedSlots_Cash0"), 7);
}

TEST_F(CashPiles, HidingTheWorldMidHopLandsBundlesInTheirPlacesAndPaysACollectedOneOnce) {
    CashStack* pile = Pile(4);
    step();
    pile->AddCash(nullptr);
    ASSERT_TRUE(LandAll(*pile));
    Prefs::setInt("TotalCoins", 0);
    TheCash* collected = CollectTop(*pile);
    // Collecting has freed place 0, so these three take places 0, 1 and 2 and leave 3 free.
    for (int i = 0; i < 3; ++i)
        pile->AddCash(nullptr);
    // Fifteen frames are a quarter of a second, well under the half second that a hop lasts at
    // least, so all three are caught in mid-air.
    step(15);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Cash(*pile, i)->Moving);
        ASSERT_GT(math::Distance(Bundle(*pile, i)->position(), pile->slotman->Slots[i]->object().position()),
                  0.5f)
            << "still in the air";
    }
    ASSERT_TRUE(collected->Moving);

    mode->OpenPlanets();
    // Two seconds are longer than the flight to the player, so a flight that went on while hidden
    // would have paid by now.
    step(120);
    EXPECT_EQ(Coins(), 0) << "nothing pays while the world is hidden";
    // Wiping the count proves that the 3 read below is written when the world is shown, not left
    // over from an earlier save.
    Prefs::setInt(pile->slotman->prefname, 0);
    mode->OpenGameplay();

    // No frame is stepped after OpenGameplay, so the landing and the payment must both happen
    // within that call.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(math::Distance(Bundle(*pile, i)->position(), pile->slotman->Slots[i]->object().position()),
                  1e-4f);
        EXPECT_FALSE(Cash(*pile, i)->Moving);
    }
    EXPECT_EQ(Prefs::getInt(pile->slotman->prefname), 3) << "what landed at once is saved";
    EXPECT_EQ(Coins(), 1) << "the bundle on its way to the player paid its coin";
    EXPECT_FALSE(collected->object().activeSelf());
    EXPECT_FALSE(collected->Moving);
    EXPECT_FALSE(collected->init);

    std::vector<Vec3> rest;
    for (int i = 0; i < 3; ++i)
        rest.push_back(Bundle(*pile, i)->position());
    // A second round of hiding and showing must find no flight left to finish: a leftover one
    // would move a bundle or pay the coin again.
    step(120);
    mode->OpenPlanets();
    step();
    mode->OpenGameplay();
    step(60);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bundle(*pile, i)->position(), rest[i]) << i;
    EXPECT_EQ(Coins(), 1) << "and only once";
}

TEST_F(CashPiles, ABundleReusedByAnotherPilesRestoreStaysInItsNewPlaceWhenTheWorldIsShown) {
    CashStack* first = Pile(2);
    step();
    first->AddCash(nullptr);
    ASSERT_TRUE(LandAll(*first));
    TheCash* cash = CollectTop(*first);
    step(180);
    ASSERT_FALSE(cash->object().activeSelf()) << "collected and free";

    // The count is planted before the second pile has its first frame, because that is when it
    // restores. The middle 1 in the key stands for the cafe's second pile.
    Prefs::setInt("1_1_0__SavedSlots_Cash0", 1);
    CashStack* second = Pile(2, {-4, 0, 6});
    step();
    ASSERT_EQ(Bundle(*second, 0), &cash->object()) << "the same bundle, from the pool";
    const Vec3 place = second->slotman->Slots[0]->object().position();
    // The bundle was last in flight toward the player. If anything of that flight were still
    // pending, showing the world would finish it and pull the bundle out of the second pile.
    mode->OpenPlanets();
    step();
    mode->OpenGameplay();
    step();
    EXPECT_LT(math::Distance(cash->object().position(), place), 1e-4f);
}

}  // namespace
