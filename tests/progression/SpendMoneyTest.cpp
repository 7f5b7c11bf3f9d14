/*
 * Checks how a spending point moves coins from the saved wallet into itself, one pour at a time.
 * The pure sizing and rounding rules are tested without a scene; the rest run on a fixture whose
 * point, texts and counter share one pad. Each accepted AddCash lowers the TotalCoins pref, raises
 * CashAmount and runs the refresh list, and the pour that completes the cost also runs the action
 * list. Frames must pass between pours, since the wallet refuses a second spend in the same frame.
 */
#include "core/CashMan.h"
#include "platform/input/Haptics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/SpendMoney.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "support/GameFixture.h"

#include <memory>
#include <vector>

using namespace platform;
using game::SpendMoney;

namespace {

class SpendCounter : public Component {
    ORBIT_COMPONENT(SpendCounter, Component)
public:
    // The point's lists reach these methods by component and operation name, so the strings here
    // must match those given to spendAction and spendRefresh in SetUp.
    static void declare(TypeBuilder<SpendCounter>& t) {
        t.op("Filled", &SpendCounter::Filled);
        t.op("Poured", &SpendCounter::Poured);
    }
    void Filled() { ++filled; }
    void Poured() { ++poured; }
    int filled = 0;
    int poured = 0;
};
ORBIT_REGISTER(SpendCounter)

int Coins() {
    return Prefs::getInt("TotalCoins");
}

// A spending point with its owed text and fill, the wallet it takes from, and a counter of its lists.
class SpendingPoint : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        gm->cashman = gm->object().addComponent<game::CashMan>();
        SceneObject* pad = make("Pad");
        point = pad->addComponent<SpendMoney>();
        point->CashAmountText = make("Owed", pad)->addComponent<Text>();
        point->FillImg = make("Fill", pad)->addComponent<UiImage>();
        counter = pad->addComponent<SpendCounter>();
        point->spendAction.add(pad, "SpendCounter", "Filled");
        point->spendRefresh.add(pad, "SpendCounter", "Poured");
        step();
    }

    // Pours as a player standing on the point would, once per 0.05 s, until a pour is refused;
    // returns the size of each accepted pour.
    std::vector<int> pourUntilRefused(int limit = 1000) {
        std::vector<int> sizes;
        for (int i = 0; i < limit; ++i) {
            // The size is read from the wallet, not from the point, so a pour that charged a
            // different sum than expected shows up here.
            const int before = Coins();
            if (!point->AddCash(false)) break;
            sizes.push_back(before - Coins());
            // Lets the wallet's minimum interval pass. Without these frames the second pour would
            // be refused and the loop would end after one.
            step(4);
        }
        return sizes;
    }

    std::string owedText() const { return point->CashAmountText->text(); }

    SpendMoney* point = nullptr;
    SpendCounter* counter = nullptr;
};

TEST(PourSize, FollowsTheDigitsStillOwedAndFallsBackToOneWhenTheWalletIsShort) {
    struct Case {
        float owed;
        int wallet;
        int size;
    };
    // The size grows by ten per digit of the whole part owed: three digits give 20, four 30, five
    // 40, and fewer than three give 1. So 99.5 still pours 1, although it would round to 100. The
    // wallet must hold more than the size, not just as much: 20 coins against a size of 20 fall
    // back to 1, 21 do not.
    const Case cases[] = {
        {150, 1000, 20},     {130, 1000, 20}, {99, 1000, 1}, {100, 1000, 20},  {99.5f, 1000, 1},
        {150, 15, 1},        {150, 20, 1},    {150, 21, 20}, {1000, 1000, 30}, {1000, 30, 1},
        {12345, 100000, 40}, {0.5f, 100, 1},  {0, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpendMoney::PourSize(c.owed, c.wallet), c.size)
            << "owed " << c.owed << " wallet " << c.wallet;
}

TEST(OwedShown, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(SpendMoney::OwedShown(2.5f), 2);
    EXPECT_EQ(SpendMoney::OwedShown(3.5f), 4);
    EXPECT_EQ(SpendMoney::OwedShown(2.4f), 2);
    EXPECT_EQ(SpendMoney::OwedShown(0), 0);
}

TEST_F(SpendingPoint, ACostOf150FillsExactlyInThreePoursOf20AndNinetyOf1) {
    Prefs::setInt("TotalCoins", 1000);
    point->MaxAmount = 150;
    point->AutoReset = false;
    point->Refresh();
    EXPECT_EQ(owedText(), "150");

    const std::vector<int> sizes = pourUntilRefused();
    // The debt goes 150, 130, 110, 90; at two digits the size drops to 1, so 90 more pours follow,
    // 93 in all. With AutoReset off the point stays full, which is what ends the loop.
    std::vector<int> expected{20, 20, 20};
    expected.insert(expected.end(), 90, 1);
    EXPECT_EQ(sizes, expected);
    EXPECT_FLOAT_EQ(point->CashAmount, 150);
    EXPECT_EQ(Coins(), 850);
    EXPECT_TRUE(point->IsFilled());
    EXPECT_EQ(owedText(), "0");
    EXPECT_FLOAT_EQ(point->FillImg->fillAmount(), 1);
    EXPECT_EQ(counter->filled, 1);
    EXPECT_EQ(counter->poured, 93);
}

TEST_F(SpendingPoint, AShortWalletPoursOnesUntilItIsEmptyThenIsRefused) {
    Prefs::setInt("TotalCoins", 15);
    point->MaxAmount = 150;
    const std::vector<int> sizes = pourUntilRefused();
    EXPECT_EQ(sizes, std::vector<int>(15, 1));
    EXPECT_EQ(Coins(), 0);
    EXPECT_FLOAT_EQ(point->CashAmount, 15);
    EXPECT_EQ(owedText(), "135");
    EXPECT_EQ(counter->filled, 0);
}

TEST_F(SpendingPoint, FillingWithAutoResetShowsTheFullCostAgainAndFiresOnce) {
    Prefs::setInt("TotalCoins", 1000);
    point->MaxAmount = 3;
    // The limit matters here: the point empties itself on the third pour and would accept a new
    // round, so pouring until refused would go on draining the wallet.
    EXPECT_EQ(pourUntilRefused(3), std::vector<int>(3, 1));
    EXPECT_FLOAT_EQ(point->CashAmount, 0);
    EXPECT_EQ(owedText(), "3");
    EXPECT_EQ(counter->filled, 1);
}

TEST_F(SpendingPoint, ARefusedPourChargesNothingAndRunsNoList) {
    Prefs::setInt("TotalCoins", 1000);
    point->MaxAmount = 150;

    // A grid whose only slot is owned refuses every pour.
    SceneObject* grid = make("Grid");
    auto* slots = grid->addComponent<game::SlotManager>();
    auto* slot = make("Slot", grid)->addComponent<game::Slot>();
    slot->TheOwner = make("Owner");
    slots->Slots.push_back(slot);
    point->slotManager = slots;
    EXPECT_FALSE(point->AddCash(false));

    // Too soon after the wallet's last spend.
    point->slotManager.reset();
    EXPECT_TRUE(point->AddCash(false));
    EXPECT_FALSE(point->AddCash(false));

    // Asked with the delay twice within 0.1 s.
    step(4);
    EXPECT_TRUE(point->AddCash(true));
    // Four frames satisfy the wallet, as the pour before showed, but are only about 0.07 s, so the
    // next refusal comes from the 0.1 s delay.
    step(4);
    EXPECT_FALSE(point->AddCash(true));

    // Two pours of 20 were accepted, so 1000 becomes 960; the three refusals left no trace in
    // wallet, point or lists.
    EXPECT_EQ(Coins(), 960);
    EXPECT_FLOAT_EQ(point->CashAmount, 40);
    EXPECT_EQ(counter->poured, 2);
    EXPECT_EQ(counter->filled, 0);
}

TEST_F(SpendingPoint, AFreePointShowsFullAndNothingOwed) {
    // A cost of zero or below counts as already filled: the owed text must stay at 0 instead of
    // showing -5.
    for (float cost : {0.0f, -5.0f}) {
        point->MaxAmount = cost;
        point->CashAmount = 0;
        point->Refresh();
        EXPECT_FLOAT_EQ(point->FillImg->fillAmount(), 1) << cost;
        EXPECT_EQ(owedText(), "0") << cost;
        EXPECT_FALSE(point->AddCash(false)) << "a full point takes nothing";
    }
}

TEST_F(SpendingPoint, TheAutoresetEmptiesThePointOnlyHalfASecondAfterTheLastPour) {
    Prefs::setInt("TotalCoins", 1000);
    point->MaxAmount = 150;
    ASSERT_TRUE(point->AddCash(false));
    point->_Autoreset();
    EXPECT_FLOAT_EQ(point->CashAmount, 20) << "poured just now";
    // 70 frames are about 1.17 s, enough for the check that the early _Autoreset call put off by a
    // second.
    step(70);
    EXPECT_FLOAT_EQ(point->CashAmount, 0) << "the delayed check a second later empties it";
    EXPECT_EQ(owedText(), "150");
}

TEST_F(SpendingPoint, AcceptedPoursPopTheHapticsAtMostEveryFifthOfASecond) {
    auto fake = std::make_unique<FakeHaptics>();
    // Haptics takes ownership of the fake, so this plain pointer is kept to read its count
    // afterwards.
    FakeHaptics* haptics = fake.get();
    Haptics::setDevice(std::move(fake));
    Prefs::setInt("TotalCoins", 1000);
    point->MaxAmount = 150;
    // Pours every 4 frames for one second: 15 pours, pops 0.2 s apart.
    EXPECT_EQ(pourUntilRefused(15).size(), 15u);
    EXPECT_GE(haptics->pops, 4);
    EXPECT_LE(haptics->pops, 5);
    ASSERT_TRUE(point->AddCash(false));
    const int pops = haptics->pops;
    EXPECT_FALSE(point->AddCash(false)) << "too soon for the wallet";
    EXPECT_EQ(haptics->pops, pops) << "a refused pour gives no pop";
}

}  // namespace
