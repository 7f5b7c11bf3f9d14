// A cafe on the planet screen: its rating stars and multiplier, its earnings while away, its claim
// button, and its price saved as it is poured.

#include "progression/PlanetsFixture.h"

using namespace platform;
using game::Cafe;

namespace {

class CafeOnAPlanet : public testing_support::PlanetsFixture {};

TEST_F(CafeOnAPlanet, TheRatingLightsOneStarMoreThanItsValueAndShowsThePlusOneMultiplier) {
    create();
    open();
    struct Case {
        float rating;
        const char* income;
        int lit;
    };
    // Halves go to the even neighbour: 1.5 + 1 reads X2, 2.5 + 1 reads X4.
    const Case cases[] = {{0, "X1", 1}, {3, "X4", 4}, {1.5f, "X2", 2}, {2.5f, "X4", 3}, {5, "X6", 5}};
    Cafe& cafe = *cafes[0];
    // The text rounds rating + 1, while the stars compare their own index with the rating, so the
    // two can differ. At 2.5, stars 0, 1 and 2 are lit but 3.5 reads X4. At 5 the text goes on to
    // X6, though there are only five stars to light.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        cafe.rating = c.rating;
        cafe.Refresh();
        EXPECT_EQ(cafe.IncomeText->text(), c.income);
        for (int star = 0; star < 5; ++star)
            EXPECT_EQ(lit(cafe, star), star < c.lit) << "star " << star;
    }
}

TEST_F(CafeOnAPlanet, ARatingOfThreeEarnsFourAMinuteAndTheClaimButtonShowsPastTen) {
    create();
    open();
    Cafe& cafe = *cafes[0];
    cafe.rating = 3;
    cafe.offlinecash = 0;
    // 3600 frames of a sixtieth of a second make one minute. The rating is set without a Refresh,
    // so the earnings have to follow the field itself.
    step(60 * 60);
    EXPECT_NEAR(cafe.offlinecash, 4, 0.01);
    EXPECT_EQ(cafe.OfflineCashText->text(), "4");

    planet0->SetActiveCafe(&cafe);
    // One frame at four a minute adds only about 0.001, so 9.99 is still below ten when the button
    // is updated.
    cafe.offlinecash = 9.99f;
    step();
    EXPECT_FALSE(screen->claimofflinecashbtn->activeSelf());
    cafe.offlinecash = 10.01f;
    step();
    EXPECT_TRUE(screen->claimofflinecashbtn->activeSelf());
}

TEST_F(CafeOnAPlanet, APartPaidPriceIsKeptAcrossARestartAndABoughtCafeShowsItsOpenLook) {
    create();
    open();
    Cafe& berry = *cafes[1];
    EXPECT_EQ(berry.prefname, "1_Planet");
    EXPECT_TRUE(berry.LockedObj->activeSelf());
    EXPECT_FALSE(berry.UnlockedObj->activeSelf());
    planet0->SetActiveCafe(&berry);
    screen->Unlock(true);
    step(30);
    screen->Unlock(false);
    const float paid = berry.spendmoney->CashAmount;
    // A zero here would make the comparison after the restart pass without anything having been
    // saved.
    ASSERT_GT(paid, 0);

    restart();
    // The restart destroys the object behind `berry`, so from here on the cafe is reached through
    // the rebuilt list.
    EXPECT_FLOAT_EQ(cafes[1]->spendmoney->CashAmount, paid);
    cafes[1]->Unlock();
    EXPECT_FALSE(cafes[1]->LockedObj->activeSelf());
    EXPECT_TRUE(cafes[1]->UnlockedObj->activeSelf());
    restart();
    EXPECT_TRUE(cafes[1]->IsUnlocked);
}

}  // namespace
