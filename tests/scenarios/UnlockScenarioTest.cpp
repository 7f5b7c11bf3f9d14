// The shipped game, headless: the first cafe's second table is bought by standing on its floor pad,
// and stays bought after a restart.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

using testing_support::FreshFolder;
using testing_support::RunGame;

namespace {

// The purchase is the ninth child of the customer side, which is the sixth child of the cafe (level 1).
constexpr const char* kTableKey = "1_5_8_TableB";
constexpr int kCost = 150;
constexpr int kCash = 10000;
// The pads of the workers that can be hired stand beside the table's.
constexpr int kHirePads = 5;

TEST(UnlockScenario, StandingOnTheSecondTablesPadBuysItForGood) {
    const std::string data = FreshFolder("second-table");
    auto fresh = RunGame({"--seconds", "6"}, "", data);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    EXPECT_EQ(fresh.report["components"]["DiningTable"], 1) << "the second table is still an outline";
    EXPECT_EQ(fresh.report["components"]["SpendMoney"], 1 + kHirePads);
    EXPECT_FALSE(fresh.report["prefs"].contains(kTableKey));

    // Half a second before the first pour, then at most 20 a second: three of 20 while 100 or more
    // is owed, then 90 of 1. Eight seconds on the pad leave room for a slower pace.
    auto buy = RunGame({"--seconds", "18"},
                       "5.5 press 360 640\n"
                       "5.7 key tap Space\n"
                       "6.0 goto GameplayWorld/MelonDock/CustomerSide/TableBPurchase/Outline/Pad 0.4\n",
                       data);
    ASSERT_EQ(buy.exitCode, 0) << buy.output;
    const auto& r = buy.report;
    EXPECT_EQ(r["prefs"][kTableKey]["value"], 1);
    EXPECT_EQ(r["saved"]["TotalCoins"], kCash - kCost) << "the pad takes its cost and no more";
    EXPECT_FLOAT_EQ(r["prefs"][std::string(kTableKey) + "SavedCost"]["value"].get<float>(), 0);
    EXPECT_EQ(r["components"]["DiningTable"], 2);
    EXPECT_EQ(r["components"]["SpendMoney"], kHirePads) << "the pad goes with the outline";

    auto again = RunGame({"--seconds", "6"}, "", data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.report["components"]["DiningTable"], 2);
    EXPECT_EQ(again.report["saved"]["TotalCoins"], kCash - kCost);
}

}  // namespace
