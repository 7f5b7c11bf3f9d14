/*
 * Tests the wallet in a stepped game scene: spending and its rate limit, the screen icons that
 * carry cash to the coin counter, the end-of-play reward, the menu text and the pooled banknotes
 * of a spend. The Wallet fixture builds a CashMan with its references; tests call it, step frames,
 * then read the balance from the preferences and the icons from the world. Waits are counted in
 * frames at 60 a second, so 3 frames are 50 ms and 114 are 1.9 s. SpendEffects adds a pool of two
 * banknotes to the same scene.
 */
#include "core/CashMan.h"
#include "core/CashSpend.h"
#include "core/CashUi.h"
#include "core/TotalCash.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/system/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "stations/PoolManager.h"
#include "support/GameFixture.h"

#include <climits>
#include <cmath>

using namespace platform;
using game::CashMan;
using game::CashUi;

namespace {

// The balance is read and set straight in the preferences, so a test can arrange it without going
// through the wallet and its rate limit.
int Coins() {
    return Prefs::getInt("TotalCoins");
}
void SetCoins(int coins) {
    Prefs::setInt("TotalCoins", coins);
}

// The game scene with a wallet: the coin counter high on the screen, the icon template with its
// amount label, the reward panel's two buttons and the menu text.
class Wallet : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Empties the stored balance before the wallet exists, so a test does not start with coins
        // left by another one; TearDown empties it again.
        PrefStore::instance().reset();
        savedCulture_ = Culture::current().name;
        // The grouping of thousands in the menu text depends on the culture, so it is fixed here.
        // The one in force was saved just above and TearDown puts it back.
        ASSERT_TRUE(Culture::setCurrent("en-US"));
        build();

        cash = gm->object().addComponent<CashMan>();
        gm->cashman = cash;

        SceneObject* counter = make("CoinCounter");
        coin = make("Coin", counter);
        coin->setPosition({540, 1800, 0});
        counter->addComponent<game::TotalCash>()->CashTarget = coin;
        cash->MenuCashText = make("MenuCash")->addComponent<Text>();
        cash->ClaimBtn = make("ClaimBtn")->addComponent<Button>();
        cash->NoThanksBtn = make("NoThanksBtn")->addComponent<Button>();
        canvas = make("UI");
        cash->spawnParent = canvas;
        SceneObject* spawn = make("CashSpawnPoint", canvas);
        spawn->setPosition({300, 600, 0});
        cash->spawnPos = spawn;

        // The icon and its label are made under the templates root, apart from the scene, so
        // icons() finds just the copies in play.
        SceneObject* icon = world().createObjectIn(&world().templates(), "CashUi");
        auto* ui = icon->addComponent<CashUi>();
        ui->ChangesText = world().createObjectIn(&world().templates(), "Amount", icon)->addComponent<Text>();
        cash->CashUiPref = icon;
        // The frame runs after the references are set, so the wallet finds them in place in its
        // first update.
        step();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        Culture::setCurrent(savedCulture_);
        GameFixture::TearDown();
    }

    // Icons that are switched off, whether landed or waiting in stock, are not found, which is why
    // landAll can wait for an empty list.
    std::vector<CashUi*> icons() const { return world().findAll<CashUi>(); }

    // Steps until no icon is left in flight; false if some still fly after `limit` frames.
    bool landAll(int limit = 600) {
        // Looks before it steps, so no frame passes when nothing is in flight; the check after the
        // loop covers an icon that lands on the last step.
        for (int i = 0; i < limit; ++i) {
            if (icons().empty()) return true;
            step();
        }
        return icons().empty();
    }

    // Hands out a copy that has not been set up, so a test can choose the SetUp arguments itself
    // instead of going through SpawnCash.
    CashUi* iconFromTemplate() {
        return world()
            .copy(*cash->CashUiPref, Vec3{200, 300, 0}, math::kIdentity, canvas)
            ->getComponent<CashUi>();
    }

    CashMan* cash = nullptr;
    SceneObject* coin = nullptr;
    SceneObject* canvas = nullptr;

private:
    std::string savedCulture_;
};

TEST_F(Wallet, ASpendSucceedsOnceThenFailsForWantOfCashAndForTheRate) {
    SceneObject* point = make("SpendingPoint");
    SetCoins(10);
    EXPECT_TRUE(cash->SpendCash(point, 10));
    EXPECT_EQ(Coins(), 0);

    SetCoins(100);
    EXPECT_FALSE(cash->SpendCash(point, 10)) << "a second spend in the same frame is too soon";
    EXPECT_EQ(Coins(), 100);

    SetCoins(0);
    // Four frames, about 67 ms, outlast the 50 ms limit, so this refusal can only come from the
    // lack of cash.
    step(4);
    EXPECT_FALSE(cash->SpendCash(point, 10)) << "not enough cash";
    EXPECT_EQ(Coins(), 0);

    SetCoins(100);
    // This call comes about 33 ms after the refusal for want of cash and is too soon. The next
    // comes 67 ms after that refusal but only 33 ms after this one, and it succeeds: a refusal for
    // the rate does not start the wait again.
    step(2);
    EXPECT_FALSE(cash->SpendCash(point, 10)) << "a refused spend also counts toward the rate";
    step(2);
    EXPECT_TRUE(cash->SpendCash(point, 10));
    EXPECT_EQ(Coins(), 90);
    EXPECT_TRUE(icons().empty()) << "spending never sends a screen icon";
}

TEST_F(Wallet, ASpendingPointAskingEveryFrameTakesAtMostOnePourPer50Milliseconds) {
    SceneObject* point = make("SpendingPoint");
    SetCoins(1000);
    int spends = 0;
    // Sixty frames are one second. A spend every 3 frames gives the upper bound of 20; the lower
    // bound of 15 allows for rounding that stretches the wait to 4 frames, since 60 / 4 = 15.
    for (int frame = 0; frame < 60; ++frame) {
        if (cash->SpendCash(point, 1)) ++spends;
        step();
    }
    EXPECT_LE(spends, 20);
    EXPECT_GE(spends, 15);
    EXPECT_EQ(Coins(), 1000 - spends);
}

TEST_F(Wallet, SpawnedIconsPayTheirValueOneByOneOnArrivalAndNotBefore400Milliseconds) {
    const double start = Clock::instance().time();
    // The second argument is the number of icons and the third the value of each, so 5 and 5 bring
    // 25 coins in all.
    cash->SpawnCash({300, 600, 0}, 5, 5);
    ASSERT_EQ(icons().size(), 5u);
    EXPECT_EQ(Coins(), 0) << "nothing is paid before the icons arrive";
    std::vector<float> startX;
    for (CashUi* icon : icons()) {
        startX.push_back(icon->object().position().x);
        // Icons are scattered within 50 units of the given point; the small extra absorbs float
        // rounding.
        EXPECT_LE(math::Distance(Vec2(icon->object().position()), Vec2(300, 600)), 50.0f + 1e-3f);
        EXPECT_EQ(icon->ChangeAmount, 5);
        EXPECT_FALSE(icon->ingamecash);
        EXPECT_EQ(icon->Target.get(), coin);
    }

    double firstPaid = -1;
    int arrivals = 0;
    // Ends at the full 25 coins, or after 600 frames, so an icon that never arrives fails the test
    // instead of hanging it.
    for (int frame = 0; frame < 600 && Coins() < 25; ++frame) {
        const int before = Coins();
        const size_t flying = icons().size();
        // The check stops slightly short of 0.4 s, because an icon that has left for the counter
        // may change its x.
        if (Clock::instance().time() - start < 0.39) {
            // Drifting only moves an icon up and down.
            for (size_t i = 0; i < icons().size(); ++i)
                EXPECT_FLOAT_EQ(icons()[i]->object().position().x, startX[i]);
        }
        step();
        // Several icons may land in one frame: a gain of 10 means two arrivals, and the list must
        // then be two shorter.
        const int paid = Coins() - before;
        if (paid == 0) continue;
        if (firstPaid < 0) firstPaid = Clock::instance().time() - start;
        EXPECT_EQ(paid % 5, 0) << "every arrival pays one icon's value";
        EXPECT_EQ(flying - icons().size(), static_cast<size_t>(paid / 5)) << "each paying icon is gone";
        arrivals += paid / 5;
    }
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(arrivals, 5);
    EXPECT_GE(firstPaid, 0.4);
    EXPECT_LT(firstPaid, 1.0);
    step(60);
    EXPECT_EQ(Coins(), 25) << "no icon pays twice";
    EXPECT_TRUE(icons().empty());
}

TEST_F(Wallet, NoIconsAreSentForANonPositiveAmount) {
    for (int amount : {0, -3}) {
        cash->SpawnCash({300, 600, 0}, amount, 5);
        EXPECT_TRUE(icons().empty()) << amount;
    }
}

TEST_F(Wallet, ThePlaysEarningsCountOnlyWhilePlayIsOn) {
    struct Case {
        bool finished;
        int earned;
    };
    for (Case c : {Case{false, 7}, Case{true, 0}}) {
        cash->GameCashEarned = 0;
        gm->GameFinished = c.finished;
        SetCoins(0);
        // The true marks cash earned in play and the 7 is its value, so landing adds 7 to
        // GameCashEarned while play is on and nothing once it is finished.
        iconFromTemplate()->SetUp(coin, 0, true, false, 7);
        // Capturing starts before the icon lands, because the message is expected from the
        // landing.
        Log::Capture log;
        ASSERT_TRUE(landAll());
        EXPECT_EQ(cash->GameCashEarned, c.earned) << "finished " << c.finished;
        EXPECT_EQ(Coins(), 0) << "play earnings never go straight to the wallet";
        EXPECT_TRUE(log.contains("AddCash"));
    }
}

TEST_F(Wallet, TheIconLabelShowsTheSignedAmountInGreenOrRed) {
    struct Case {
        bool spend;
        const char* label;
        Color colour;
    };
    for (Case c : {Case{false, "+12", Color(0, 1, 0, 1)}, Case{true, "-12", Color(1, 0, 0, 1)}}) {
        CashUi* icon = iconFromTemplate();
        // Read in the same frame as SetUp, so both count from one time. Index 3 adds 0.03 s to the
        // base wait of 0.4 s, which makes 0.43.
        const float now = Time::time();
        icon->SetUp(coin, 3, false, c.spend, 12);
        EXPECT_EQ(icon->ChangesText->text(), c.label);
        EXPECT_EQ(icon->ChangesText->color(), c.colour);
        EXPECT_NEAR(icon->WaitTimestamp, now + 0.43f, 1e-4f) << "the fourth of a batch leaves 30 ms later";
    }
}

TEST_F(Wallet, ASpendIconFliesToTheWorldPointShrinkingAndPaysNothing) {
    SceneObject* point = make("SpendingPoint", gameplayWorld);
    point->setPosition({2, 0, 3});
    SetCoins(50);
    CashUi* icon = iconFromTemplate();
    icon->SetUp(point, 0, false, true, 20);
    // This reference goes empty at landing, while the icon pointer stays usable because the object
    // is switched off and not destroyed; the checks after the flight need both.
    const ObjectRef flying = icon->object().ref();
    step(30);
    ASSERT_TRUE(flying) << "still under way after half a second";
    // The icon moves in screen coordinates and the point stands in the world, so the goal is the
    // point's projection through the camera.
    const Vec3 goal = camera->worldToScreenPoint(point->position());
    const float halfWay = math::Distance(icon->object().position(), goal);
    EXPECT_LT(icon->object().localScale().x, 1.0f);
    step(120);
    EXPECT_FALSE(flying) << "it vanished on arrival, " << halfWay << " away at 0.5 s";
    EXPECT_FALSE(icon->object().activeSelf());
    EXPECT_EQ(Coins(), 50);
}

TEST_F(Wallet, AnIconWhoseFlightIsOverIsSwitchedOffAndReusedForTheNextOne) {
    SceneObject* point = make("SpendingPoint", gameplayWorld);
    point->setPosition({2, 0, 3});
    CashUi* spend = iconFromTemplate();
    spend->SetUp(point, 0, false, true, 20);
    SceneObject* used = &spend->object();
    const ObjectRef ref = used->ref();
    // Puts a later sibling behind the icon, so the order checked further down holds only if reuse
    // moves the icon back towards the end.
    make("LaterOnTheCanvas", canvas);
    ASSERT_TRUE(landAll());
    EXPECT_FALSE(ref) << "references to a landed icon go empty";
    EXPECT_FALSE(used->isDestroyed());
    EXPECT_FALSE(used->activeSelf());
    ASSERT_LT(used->localScale().x, 1.0f) << "it shrank on its way";

    // Counted after the landing, so the difference shows just what the next batch creates: one
    // copy and its one label, 2 objects for 2 icons.
    const size_t objects = world().objectCount();
    cash->SpawnCash({300, 600, 0}, 2, 10);
    EXPECT_EQ(world().objectCount(), objects + 1 + cash->CashUiPref->childCount())
        << "one icon reused, one copied with its label";
    ASSERT_EQ(icons().size(), 2u);
    EXPECT_TRUE(used->activeSelf());
    EXPECT_EQ(used->localScale(), Vec3(1)) << "at the template's size again";
    EXPECT_LE(math::Distance(Vec2(used->position()), Vec2(300, 600)), 50.0f + 1e-3f);
    EXPECT_EQ(used->parent(), canvas);
    EXPECT_EQ(canvas->children().end()[-2], used)
        << "drawn over what came on the canvas since, with the new copy after it";
    const CashUi* again = used->getComponent<CashUi>();
    EXPECT_FALSE(again->IsSpend);
    EXPECT_EQ(again->ChangeAmount, 10);
    EXPECT_EQ(again->Target.get(), coin);
    ASSERT_TRUE(landAll());
    EXPECT_EQ(Coins(), 20) << "both pay on arrival, the reused one once";
}

TEST_F(Wallet, IconsStockedAtStartFlyWithoutCopiesUntilTheStockRunsOut) {
    SceneObject* stockedCanvas = make("StockedCanvas");
    auto* stocked = make("StockedWallet")->addComponent<CashMan>();
    stocked->CashUiPref = cash->CashUiPref;
    stocked->spawnParent = stockedCanvas;
    // Set before the first frame, after which the stock is expected to exist. The separate canvas
    // lets its child count show this stock alone.
    stocked->IconStock = 3;
    step();
    ASSERT_EQ(stockedCanvas->childCount(), 3u);
    EXPECT_TRUE(icons().empty()) << "the stock waits switched off";
    const size_t objects = world().objectCount();
    stocked->SpawnCash({300, 600, 0}, 3, 1);
    EXPECT_EQ(world().objectCount(), objects) << "three icons from stock";
    EXPECT_EQ(icons().size(), 3u);
    for (CashUi* icon : icons())
        EXPECT_EQ(icon->object().parent(), stockedCanvas);
    stocked->SpawnCash({300, 600, 0}, 1, 1);
    EXPECT_GT(world().objectCount(), objects) << "a fourth is copied";
    ASSERT_TRUE(landAll());
    // Both wallets share the stored balance: three icons of 1 and a fourth of 1 make 4.
    EXPECT_EQ(Coins(), 4);
}

TEST_F(Wallet, AnIconWhoseCounterWentAwayStillPays) {
    cash->SpawnCash({300, 600, 0}, 3, 2);
    step(10);
    // Ten frames are about 167 ms, so the icons are still drifting when the counter goes, and the
    // coin they aim at goes with it.
    world().destroy(coin->parent());
    ASSERT_TRUE(landAll());
    EXPECT_EQ(Coins(), 6);
}

TEST_F(Wallet, TheEndOfPlayRewardWithNothingEarnedOpensTheMenuTheNextFrame) {
    press();
    gm->GameOver(false);
    cash->GameCashEarned = 0;
    cash->NoThanks();
    EXPECT_TRUE(icons().empty());
    EXPECT_TRUE(gm->GameStarted) << "the menu waits for the next frame";
    step();
    EXPECT_FALSE(gm->GameStarted);
    EXPECT_FALSE(gm->GameFinished);
    EXPECT_TRUE(panels["MenuHud"]->activeSelf());
    EXPECT_FALSE(cash->ClaimBtn->interactable());
    EXPECT_FALSE(cash->NoThanksBtn->interactable());
}

TEST_F(Wallet, TheEndOfPlayRewardPaysOnceAndOpensTheMenuTwoSecondsLater) {
    struct Case {
        bool doubled;
        int earned, paid;
    };
    // NoThanks pays the 6 earned as they are, while RewardAd doubles 4 to 8; the amount paid is
    // also the number of icons.
    for (Case c : {Case{false, 6, 6}, Case{true, 4, 8}}) {
        SetCoins(0);
        press();
        gm->GameOver(true);
        cash->GameCashEarned = c.earned;
        if (c.doubled)
            cash->RewardAd();
        else
            cash->NoThanks();
        EXPECT_EQ(icons().size(), static_cast<size_t>(c.paid)) << "icons of 1 each";
        EXPECT_EQ(cash->GameCashEarned, 0) << "a later end of play does not pay these earnings again";
        // The menu is looked for at 114 frames and again at 126, which is 1.9 s and 2.1 s, a tenth
        // of a second on either side of the 2 s wait.
        step(114);  // 1.9 s
        EXPECT_TRUE(gm->GameFinished) << "doubled " << c.doubled;
        step(12);
        EXPECT_FALSE(gm->GameFinished) << "doubled " << c.doubled;
        EXPECT_TRUE(panels["MenuHud"]->activeSelf());
        ASSERT_TRUE(landAll());
        EXPECT_EQ(Coins(), c.paid) << "doubled " << c.doubled;
    }
}

TEST_F(Wallet, OnlyShowingTheEarnedCashMakesNoThanksPressableAgain) {
    // NoThanks switches the button off first, so the check below proves that showing the earnings
    // switched it on.
    cash->NoThanks();
    ASSERT_FALSE(cash->NoThanksBtn->interactable());
    cash->ShowGameOverEarnedCash();
    EXPECT_TRUE(cash->NoThanksBtn->interactable());
    EXPECT_FALSE(cash->ClaimBtn->interactable());
    cash->GameCashEarned = 9;
    cash->ResetGameCash();
    EXPECT_EQ(cash->GameCashEarned, 0);
}

TEST_F(Wallet, TheMenuTextShowsTheWalletWithGroupedThousands) {
    struct Case {
        int coins;
        const char* shown;
    };
    for (Case c : {Case{1234567, "1,234,567"}, Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}}) {
        SetCoins(c.coins);
        // The text follows the stored balance when a frame runs, so one has to pass between
        // setting the coins and reading the label.
        step();
        EXPECT_EQ(cash->MenuCashText->text(), c.shown);
    }
}

TEST_F(Wallet, DeveloperKeysSendTenIconsOrAddTenThousandAtOnce) {
    input().keyChanged(Key::Space, true);
    step();
    input().keyChanged(Key::Space, false);
    EXPECT_EQ(Coins(), 10000);
    EXPECT_TRUE(icons().empty());
    step();
    EXPECT_EQ(Coins(), 10000) << "a held key counts once";

    // C goes through the icons, unlike Space: ten of them worth 1 each take 10000 to 10010, and
    // not before they land.
    input().keyChanged(Key::C, true);
    step();
    input().keyChanged(Key::C, false);
    EXPECT_EQ(icons().size(), 10u);
    for (CashUi* icon : icons())
        EXPECT_LE(math::Distance(Vec2(icon->object().position()), Vec2(300, 600)), 50.0f + 1e-3f);
    ASSERT_TRUE(landAll());
    EXPECT_EQ(Coins(), 10010);
}

TEST_F(Wallet, TheWalletStopsAtTheLargestIntRatherThanTurningNegative) {
    // Starting 5 below the top, a plain addition of 10000 would overflow the int.
    SetCoins(INT_MAX - 5);
    cash->AdddTotalCash(10000);
    EXPECT_EQ(Coins(), INT_MAX);
}

// The wallet with the pool of spend effects: two banknotes that hop into spending points.
class SpendEffects : public Wallet {
protected:
    void SetUp() override {
        // Comes first because it sets up the world, the game manager and the wallet used below.
        // The pool's size and template are then filled in before the frame runs.
        Wallet::SetUp();
        SceneObject* note = world().createObjectIn(&world().templates(), "SpendEffect");
        note->addComponent<game::CashSpend>();
        pools = make("Pools")->addComponent<game::PoolManager>();
        pools->PoolSize = 2;
        pools->CashSpendPref = note;
        gm->poolman = pools;
        point = make("SpendingPoint", gameplayWorld);
        point->setPosition({4, 0, 6});
        step();
    }

    std::vector<game::CashSpend*> flying() const {
        std::vector<game::CashSpend*> active;
        // An entry that is switched off is waiting in the pool, so the active ones are the
        // banknotes in the air.
        for (const Ref<SceneObject>& entry : pools->CashSpendpools)
            if (entry && entry->activeSelf()) active.push_back(entry->getComponent<game::CashSpend>());
        return active;
    }

    game::PoolManager* pools = nullptr;
    SceneObject* point = nullptr;
};

TEST_F(SpendEffects, ASpendSendsABanknoteFromAboveThePlayerThatHopsIntoThePointAndGoesBackToItsPool) {
    SetCoins(30);
    const Vec3 from = player->object().position();
    const float now = Time::time();
    ASSERT_TRUE(cash->SpendCash(point, 10));
    EXPECT_EQ(Coins(), 20) << "the money goes at once";
    ASSERT_EQ(flying().size(), 1u);
    game::CashSpend* note = flying()[0];
    const Vec3 offset = note->object().position() - from;
    EXPECT_FLOAT_EQ(offset.y, 3);
    // Sideways the banknote starts at an offset of -1 or 0 on each axis, compared with a tolerance
    // because subtracting positions leaves rounding errors.
    for (float d : {offset.x, offset.z})
        EXPECT_TRUE(std::abs(d) < 1e-4f || std::abs(d + 1) < 1e-4f) << d << ": -1 or 0";
    EXPECT_EQ(note->Target.get(), point);
    EXPECT_EQ(note->T, 0);
    EXPECT_TRUE(note->ingamecash);
    EXPECT_FLOAT_EQ(note->WaitTimestamp, now + 0.4f);
    EXPECT_EQ(note->ChangeAmount, 10);

    const double start = Clock::instance().time();
    step(5);
    const Quat turned = note->object().rotation();
    step();
    EXPECT_GT(math::Angle(note->object().rotation(), turned), 1.0f) << "it spins on the way";
    Vec3 last = note->object().position();
    for (int frame = 0; frame < 600 && note->object().activeSelf(); ++frame) {
        // Kept from before each step, so after the loop it holds the last place seen while the
        // banknote was still active.
        last = note->object().position();
        step();
    }
    ASSERT_FALSE(note->object().activeSelf()) << "back in its pool";
    EXPECT_GT(Clock::instance().time() - start, 1.0) << "more than half its 2 s";
    EXPECT_LT(math::Distance(last, point->position()), 1.5f) << "it came down on the point";
    EXPECT_EQ(Coins(), 20) << "the effect itself pays nothing";
    // The pool offers this same banknote again, so it is free for another spend and not merely
    // hidden.
    EXPECT_EQ(pools->GetCashSpendObj(), &note->object());
}

TEST_F(SpendEffects, WithEveryBanknoteInTheAirTheSpendStillHappens) {
    SetCoins(100);
    // Spends 4 frames apart clear the rate limit, so all three go through and 100 becomes 70. The
    // first two banknotes are still flying after these 12 frames, which leaves none for the third.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cash->SpendCash(point, 10)) << i;
        step(4);
    }
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(flying().size(), 2u) << "the pool does not grow";
    step(600);
    EXPECT_TRUE(flying().empty());
    ASSERT_TRUE(cash->SpendCash(point, 10));
    EXPECT_EQ(flying().size(), 1u) << "a landed banknote flies again";
    EXPECT_EQ(Coins(), 60);
}

TEST_F(SpendEffects, ABanknoteWhosePointWentAwayGoesBackToItsPool) {
    SetCoins(10);
    ASSERT_TRUE(cash->SpendCash(point, 10));
    ASSERT_EQ(flying().size(), 1u);
    // The point goes while the banknote is still in its first 0.4 s of waiting; two frames must be
    // enough to return it, without the rest of the flight.
    world().destroy(point);
    step(2);
    EXPECT_TRUE(flying().empty());
}

}  // namespace
