// The planet screen: which planet it opens on, stepping between planets, holding the unlock button
// over a locked cafe, planets opened by bought cafes, travelling to a cafe, and turning the planet
// by dragging.

#include "platform/input/InputState.h"
#include "platform/system/Platform.h"
#include "progression/PlanetsFixture.h"

#include <functional>

using namespace platform;
using game::Cafe;
using game::Planet;

namespace {

class PlanetScreen : public testing_support::PlanetsFixture {
protected:
    // Selects a cafe of the shown planet.
    void select(int cafe) {
        // The index counts through the cafes of both planets, while the selection goes to the
        // shown planet. The caller has to show the planet that carries the cafe first.
        screen->ActivePlanet->SetActiveCafe(cafes[static_cast<size_t>(cafe)]);
        step();
    }
    static int Coins() { return Prefs::getInt("TotalCoins"); }
    float poured(int cafe) const { return cafes[static_cast<size_t>(cafe)]->spendmoney->CashAmount; }
};

TEST_F(PlanetScreen, OpensOnThePlanetOfTheStoredCafeWithNoCafeSelected) {
    struct Case {
        const char* stored;  // "ActiveLevel"; null: never written
        int value;
        int planet;
    };
    // The preferences last from one case to the next, so the case that writes nothing has to come
    // first. Cafes 0 and 1 belong to the first planet and cafe 2 to the second. An index of 9 is
    // treated as 2 and -1 as 0.
    const Case cases[] = {{nullptr, 0, 0},
                          {"ActiveLevel", 1, 0},
                          {"ActiveLevel", 2, 1},
                          {"ActiveLevel", 9, 1},  // past the last cafe: the last one's planet
                          {"ActiveLevel", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        if (c.stored) Prefs::setInt(c.stored, c.value);
        restart();
        Planet* expected = c.planet == 0 ? planet0 : planet1;
        Planet* other = c.planet == 0 ? planet1 : planet0;
        EXPECT_EQ(screen->ActivePlanet.get(), expected);
        EXPECT_EQ(screen->active, c.planet);
        EXPECT_FALSE(expected->ActiveCafe);
        EXPECT_TRUE(expected->MainHolder->activeSelf());
        EXPECT_FALSE(other->MainHolder->activeSelf()) << "one planet at a time";
        EXPECT_TRUE(screen->PlanetUiHolder->activeSelf());
        EXPECT_FALSE(screen->CafeUiHolder->activeSelf());
    }
}

TEST_F(PlanetScreen, StepsBetweenPlanetsHeldAtBothEndsAndEveryStepClearsTheSelection) {
    create();
    open();
    EXPECT_FALSE(screen->PrevBtn->activeSelf());
    EXPECT_TRUE(screen->NextBtn->activeSelf());
    select(0);
    ASSERT_TRUE(planet0->ActiveCafe);
    // There is no planet before the first, so the step changes nothing but the selection, which is
    // cleared all the same.
    screen->PrevWorld();
    EXPECT_EQ(screen->ActivePlanet.get(), planet0) << "the first planet stays";
    EXPECT_FALSE(planet0->ActiveCafe);

    screen->NextWorld();
    step();
    EXPECT_EQ(screen->ActivePlanet.get(), planet1);
    EXPECT_TRUE(screen->PrevBtn->activeSelf());
    EXPECT_FALSE(screen->NextBtn->activeSelf());
    screen->NextWorld();
    EXPECT_EQ(screen->ActivePlanet.get(), planet1) << "the last planet stays";
    EXPECT_EQ(screen->active, 1);
}

TEST_F(PlanetScreen, HoldingUnlockPoursTwentyAtMostEveryTenthOfASecondAndBuysTheCafeOnce) {
    create();
    open();
    select(1);
    EXPECT_TRUE(screen->LockedObj->activeSelf());
    EXPECT_FALSE(screen->UnlockedObj->activeSelf());
    screen->Unlock(true);
    step(60);
    // At most one pour every tenth of a second gives no more than ten in these sixty frames. The
    // lower bound of eight leaves room for pours that fall a frame late.
    const float afterASecond = poured(1);
    EXPECT_GE(afterASecond, 8 * 20);
    EXPECT_LE(afterASecond, 10 * 20);
    EXPECT_EQ(static_cast<int>(afterASecond) % 20, 0) << "pours of 20 while 100 or more is owed";

    // Fifteen seconds is a limit that keeps a stalled payment from hanging the test. It leaves
    // time for the smaller pours made once less than 100 is owed.
    for (int frame = 0; frame < 900 && !cafes[1]->IsUnlocked; ++frame)
        step();
    ASSERT_TRUE(cafes[1]->IsUnlocked);
    EXPECT_FLOAT_EQ(poured(1), 500) << "opens at the price, never beyond";
    EXPECT_EQ(Coins(), 100000 - 500);
    EXPECT_EQ(Prefs::getInt("1_Planet"), 1);
    // The button has not been released, so the purchase itself has to end the pouring. Otherwise
    // coins would go on falling during this second.
    step(60);
    EXPECT_EQ(Coins(), 100000 - 500) << "a bought cafe takes no more";
    EXPECT_EQ(Sent("CafeUnlock_1"), 1);
    EXPECT_TRUE(screen->UnlockedObj->activeSelf());
    EXPECT_FALSE(screen->LockedObj->activeSelf());
}

TEST_F(PlanetScreen, ReleasingOrLeavingStopsThePour) {
    create();
    open();
    struct Case {
        const char* how;
        std::function<void()> stop;
    };
    // Each way of stopping is a call made later, inside the loop, because it has to happen in the
    // middle of a pour.
    const Case cases[] = {
        {"release", [this] { screen->Unlock(false); }},
        {"clear the selection", [this] { screen->RemoveActiveCafe(); }},
        {"change planets", [this] { screen->NextWorld(); }},
        {"close the screen", [this] { ui->OpenGameplay(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ui->OpenPlanets();
        // The case before may have left another planet shown or the screen closed, so every round
        // sets up the planet and the selection again.
        screen->SetActivePlanet(planet0);
        select(1);
        screen->Unlock(true);
        // A third of a second allows at most four pours, or 80 coins. Four rounds stay at or below
        // 320 of the 500 asked, so the cafe remains for sale in the last one too.
        step(20);
        c.stop();
        ui->OpenPlanets();
        screen->SetActivePlanet(planet0);
        select(1);
        // Read after the cafe is selected again, so the second that follows also shows that
        // returning to it does not resume the old pour.
        const int coins = Coins();
        const float amount = poured(1);
        step(60);
        EXPECT_EQ(Coins(), coins);
        EXPECT_FLOAT_EQ(poured(1), amount);
        EXPECT_FALSE(screen->isunlocking);
    }
}

TEST_F(PlanetScreen, TheSecondBoughtCafeOpensPlanet1AtOnceAndForGood) {
    create();
    open();
    EXPECT_FALSE(planet1->IsUnlocked);
    EXPECT_TRUE(planet1->LockedObj->activeSelf());
    EXPECT_TRUE(planet0->IsUnlocked) << "open in the scene data, though one cafe is short of its count";
    planet1->SetActiveCafe(cafes[2]);
    EXPECT_FALSE(planet1->ActiveCafe) << "a locked planet ignores selection";

    select(1);
    // With 499 paid only one coin is owed, so the first pour completes the purchase within the
    // single frame below. Cafe 0 is open already, which makes this the second bought cafe that
    // Planet_1 asks for.
    cafes[1]->spendmoney->SetAmount(499);
    screen->Unlock(true);
    step();
    ASSERT_TRUE(cafes[1]->IsUnlocked);
    EXPECT_TRUE(planet1->IsUnlocked) << "checked as the cafe is bought";
    EXPECT_FALSE(planet1->LockedObj->activeSelf());
    EXPECT_EQ(Prefs::getInt("Planet_1"), 1);
    EXPECT_EQ(Sent("PlanetUnlock_2"), 1);
    planet1->SetActiveCafe(cafes[2]);
    EXPECT_EQ(planet1->ActiveCafe.get(), cafes[2]);

    restart();
    EXPECT_TRUE(planet1->IsUnlocked);
    EXPECT_TRUE(cafes[1]->IsUnlocked);
    // The count includes events from before the restart. A planet restored as open must not be
    // announced again.
    EXPECT_EQ(Sent("PlanetUnlock_2"), 1) << "sent once";
}

TEST_F(PlanetScreen, CafesBoughtBeforeTheScreenOpensAreCountedAsItOpens) {
    // Stored before anything is built, so cafe 1 comes up as bought in an earlier session and no
    // purchase during the test can trigger the count.
    Prefs::setInt("1_Planet", 1);
    create();
    // create() has already run a frame, but with the planets panel still hidden.
    EXPECT_FALSE(planet1->IsUnlocked) << "nothing is counted before the screen first opens";
    open();
    EXPECT_TRUE(planet1->IsUnlocked);
    EXPECT_EQ(Sent("PlanetUnlock_2"), 1);
}

TEST_F(PlanetScreen, SpawnLevelReopensTheActiveCafeSwitchesToAnotherAndRefusesALockedOne) {
    struct Case {
        const char* what;
        bool berryYardBought;
        int selected;  // on Planet_0
        int storedAfter;
        bool planetsShown;
    };
    // In the last case the stored index stays 0 and the planets remain on screen, so a refused
    // cafe leaves no trace in the saved state.
    const Case cases[] = {{"the active cafe", false, 0, 0, false},
                          {"another bought cafe", true, 1, 1, false},
                          {"a locked cafe", false, 1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::setInt("ActiveLevel", 0);
        // Writing 0 matters as much as writing 1: it takes back the purchase stored by the second
        // case, so that the third finds the cafe locked.
        Prefs::setInt("1_Planet", c.berryYardBought ? 1 : 0);
        restart();
        select(c.selected);
        screen->SpawnLevel();
        EXPECT_EQ(Prefs::getInt("ActiveLevel"), c.storedAfter);
        EXPECT_EQ(panels["PlanetsHud"]->activeSelf(), c.planetsShown);
        EXPECT_EQ(panels["GameplayHud"]->activeSelf(), !c.planetsShown);
        EXPECT_EQ(gameplayWorld->activeSelf(), !c.planetsShown);
    }
}

TEST_F(PlanetScreen, TheMouseTurnsTheShownPlanetOnlyOffHandheldsAndOnlyWithNoCafeSelected) {
    struct Case {
        const char* what;
        bool handheld;
        bool selected;
        bool turns;
    };
    const Case cases[] = {{"desktop", false, false, true},
                          {"handheld", true, false, false},
                          {"a cafe selected", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings belong to the whole process and not to the built world, so restart() does
        // not reset them. They are put in place before it, and the defaults are restored after the
        // loop for the tests that follow.
        Platform::Settings settings;
        settings.handheld = c.handheld;
        Platform::setSettings(settings);
        restart();
        if (c.selected) select(0);
        // Measured on the holder because dragging turns that, while the planet's own rotation also
        // changes through its idle spin.
        const Quat before = planet0->MainHolder->rotation();
        InputState::instance().analogAxisChanged(AnalogAxis::MouseX, 1);
        step(10);
        // The axis keeps its last value until it is told otherwise, so without this the next case
        // would begin with the mouse still moving.
        InputState::instance().analogAxisChanged(AnalogAxis::MouseX, 0);
        EXPECT_EQ(math::Angle(before, planet0->MainHolder->rotation()) > 0.5f, c.turns);
    }
    Platform::setSettings({});
}

}  // namespace
