// The shipped game, headless: the developer cash keys reach the wallet through the coin counter and
// the wallet outlives a restart.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

using testing_support::FreshFolder;
using testing_support::RunGame;

namespace {

// Both runs share one data folder, and that folder is what carries the wallet over the restart.
// The tap at 5.5 comes after the loading scene gives way at 5 s.
TEST(CashScenario, TheSpaceBarAddsTenThousandThatIsStillThereAfterARestart) {
    const std::string data = FreshFolder("wallet");
    auto run = RunGame({"--seconds", "6"}, "5.5 key tap Space\n", data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["prefs"]["TotalCoins"]["type"], "int");
    EXPECT_EQ(run.report["prefs"]["TotalCoins"]["value"], 10000);

    // The empty script means no key is tapped this time, so the 10000 can only come from what the
    // first run stored.
    auto again = RunGame({"--seconds", "5.5"}, "", data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.report["saved"]["TotalCoins"], 10000) << "read back from the store after a restart";
}

TEST(CashScenario, TheCKeySendsTenIconsThatPayOnlyWhenTheyReachTheCounter) {
    // The run stops 0.3 s after the tap, with all ten icons still in flight and nothing paid; the
    // second run allows 2 s, enough for them to land and pay one coin each.
    auto flying = RunGame({"--seconds", "5.8"}, "5.5 key tap C\n");
    ASSERT_EQ(flying.exitCode, 0) << flying.output;
    EXPECT_EQ(flying.report["components"]["CashUi"], 10);
    EXPECT_EQ(flying.report["saved"]["TotalCoins"], 0);

    auto landed = RunGame({"--seconds", "7.5"}, "5.5 key tap C\n");
    ASSERT_EQ(landed.exitCode, 0) << landed.output;
    EXPECT_FALSE(landed.report["components"].contains("CashUi"));
    EXPECT_EQ(landed.report["saved"]["TotalCoins"], 10);
}

}  // namespace
