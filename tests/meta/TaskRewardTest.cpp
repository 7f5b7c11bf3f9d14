/*
 * Follows a reward from its offer on the panel to the coins in the wallet, for list tasks and for
 * challenge gifts. GiveReward does not pay at once: it sends out cash icons and TotalCoins rises
 * as they land, so the tests call landAll() before they read the new balance. A task reward moves
 * ActiveTask on whether it is claimed or skipped. A gift leaves ActiveTask alone and is marked
 * done under its own key when claimed.
 */
#include "meta/TasksFixture.h"

using namespace platform;
using game::TaskType;

namespace {

using Rewards = testing_support::TasksFixture;

TEST_F(Rewards, ACashRewardLandsInTheWalletInIconsOfTenAndOfOne) {
    const struct {
        int reward;
        size_t tens, ones;
    } cases[] = {{500, 50, 0}, {505, 50, 5}, {7, 0, 7}, {0, 0, 0}};
    Prefs::setInt("TasksActivated", 1);
    // Eight tasks let the four rewards below move ActiveTask from 0 to 4 without reaching the end
    // of the list.
    start(std::vector<game::TheTask>(8, Task(TaskType::CarryCups, 1)));
    for (const auto& c : cases) {
        Prefs::setInt("TotalCoins", 1000);
        game::TheTask task = Task(TaskType::CarryCups, 1, c.reward);
        reward->ShowReward(task, true, nullptr);
        reward->GiveReward();
        reward->GiveReward();  // a second press finds nothing left to give
        size_t tens = 0, ones = 0;
        // An icon that is not worth 10 is counted as a one; the wallet check further down confirms
        // the values, as 50 tens and 5 ones must add 505.
        for (game::CashUi* icon : world().findAll<game::CashUi>())
            (icon->ChangeAmount == 10 ? tens : ones) += 1;
        EXPECT_EQ(tens, c.tens) << c.reward;
        EXPECT_EQ(ones, c.ones) << c.reward;
        EXPECT_EQ(Coins(), 1000) << "paid as the icons land";
        // This also clears the icons away, so the next case counts only its own. A reward of 0 has
        // none and passes at once.
        ASSERT_TRUE(landAll());
        EXPECT_EQ(Coins(), 1000 + c.reward) << c.reward;
        EXPECT_FALSE(rewardObject->activeSelf());
    }
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 4) << "each task reward moves the list on once";
}

TEST_F(Rewards, AGiftOffersItsRewardAtItsTargetPaysOnClaimAndStaysCollected) {
    Prefs::setInt("TasksActivated", 1);
    Prefs::setInt("TotalCoins", 0);
    start({Task(TaskType::CarryCrate, 5)});
    sellGift->_Task._MaxAmount = 2;
    sellGift->AddChallenge(1);
    sellGift->CheckReady();
    EXPECT_FALSE(rewardObject->activeSelf()) << "not ready yet";

    // The gift's second unit arrives through the manager. The current task is about crates, so the
    // sale counts for the gift alone and brings it to 2 of 2.
    man->TaskProgressAdd(TaskType::Sell, 1);
    sellGift->CheckReady();
    ASSERT_TRUE(rewardObject->activeSelf());
    EXPECT_EQ(reward->CashText->text(), "400");
    reward->GiveReward();
    ASSERT_TRUE(landAll());
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Prefs::getInt("GiftTask1Done"), 1);
    EXPECT_FALSE(sellGift->object().activeSelf());
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 0) << "a gift is no task";
    EXPECT_TRUE(events().empty());

    // Started again at the same place, the gift stays hidden.
    world().destroy(&sellGift->object());
    step();
    // The cups gift still holds index 0, so the new gift gets index 1 and finds the stored
    // GiftTask1Done.
    game::Challenge_Gift* again = addGift("SellCups", TaskType::Sell, 2, 400);
    step();
    EXPECT_EQ(again->object().siblingIndex(), 1);
    EXPECT_FALSE(again->object().activeSelf());
}

TEST_F(Rewards, SkippingATaskRewardMovesTheListOnWithoutPayingAndAGiftsStaysOnOffer) {
    Prefs::setInt("TasksActivated", 1);
    start({Task(TaskType::CarryCrate, 5), Task(TaskType::CarryCrate, 5)});
    reward->ShowReward(Task(TaskType::CarryCrate, 5, 300), true, nullptr);
    reward->SkipReward();
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 1);
    EXPECT_TRUE(world().findAll<game::CashUi>().empty());

    cupsGift->_Task._MaxAmount = 1;
    cupsGift->AddChallenge(1);
    cupsGift->CheckReady();
    // ActiveTask is already 1 from the skipped task, so a 2 here would mean that the gift's skip
    // had moved the list.
    reward->SkipReward();
    EXPECT_FALSE(rewardObject->activeSelf());
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 1);
    EXPECT_TRUE(cupsGift->object().activeSelf());
    cupsGift->CheckReady();
    EXPECT_TRUE(rewardObject->activeSelf()) << "pressed again, the gift offers its reward again";
}

}  // namespace
