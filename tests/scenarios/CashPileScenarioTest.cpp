// The shipped game, headless: the first cafe has a cash pile beside its counter, and the bundles
// saved in it come back from the cash pool, resting in its places, restart after restart.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::FreshFolderWithInt;
using testing_support::RunGame;

namespace {

// The cash pile of the first cafe (level 1): the seventh child of the customer side, which is the
// sixth child of the cafe.
constexpr const char* kPileKey = "1_5_6__SavedSlots_CashPile6";
constexpr int kPlaces = 24;
// The cash pool starts stocked with this many switched-off bundles (the game scene's CashStock); the
// report counts them in the pool's size, and bundles in play in its active count.
constexpr int kCashStock = 90;

TEST(CashPileScenario, AFreshCafeHasAnEmptyCashPileBesideItsCounter) {
    auto run = RunGame({"--seconds", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The second table, with its pile, waits to be bought.
    EXPECT_EQ(run.report["components"]["CashStack"], 2) << "the counter's pile and one by the first table";
    EXPECT_EQ(run.report["pools"]["Cash"]["size"], kCashStock);
    EXPECT_EQ(run.report["pools"]["Cash"]["active"], 0);
    EXPECT_FALSE(run.report["prefs"].contains(kPileKey));
}

TEST(CashPileScenario, SavedBundlesComeBackInThePileAfterEachRestartUpToItsPlaces) {
    struct Case {
        int saved;
        int shown;
    };
    for (Case c : {Case{7, 7}, Case{40, kPlaces}}) {
        SCOPED_TRACE(c.saved);
        const std::string dir = FreshFolderWithInt("pile-" + std::to_string(c.saved), kPileKey, c.saved);
        ASSERT_FALSE(dir.empty());
        for (int restart = 0; restart < 2; ++restart) {
            SCOPED_TRACE(restart);
            auto run = RunGame(
                {}, "5.5 press 360 640\n6.0 goto GameplayWorld/MelonDock/CustomerSide/CashPile 2.6\n", dir);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const auto& r = run.report;
            EXPECT_EQ(r["pools"]["Cash"]["size"], kCashStock) << "restored from stock";
            EXPECT_EQ(r["pools"]["Cash"]["active"], c.shown);
            EXPECT_EQ(r["components"]["TheCash"], c.shown);
            EXPECT_EQ(r["prefs"][kPileKey]["value"], c.saved) << "restoring does not rewrite the count";
            EXPECT_EQ(r["saved"]["TotalCoins"], 0) << "nothing is collected by walking up to the pile";
            const auto& p = r["player"]["position"];
            EXPECT_LE(std::hypot(p[0].get<double>() - 3.8, p[2].get<double>() + 7.4), 2.6)
                << "the player walked to the pile";
        }
    }
}

}  // namespace
