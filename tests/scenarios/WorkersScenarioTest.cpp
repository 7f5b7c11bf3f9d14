// The shipped game, headless: with the cup carrier and the cashier hired, the finished cups on the
// output tray walk to the counter through the staff door and sell to the walk-in line without the
// player lifting a finger; without them the tray and the pile stay as they were.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::FreshFolderWithInts;
using testing_support::RunGame;

namespace {

// When play can start; every time of the script counts from here.
// The game scene comes in after the 5 s loading bar.
constexpr double kStart = 5.5;
constexpr double kIdle = 40;

constexpr const char* kTrayKey = "1_7_3__SavedSlots_OutputTray3";
constexpr const char* kPileKey = "1_5_6__SavedSlots_CashPile6";
constexpr const char* kCupCarrierKey = "1_0_0_CupCarrier";
constexpr const char* kCashierKey = "1_0_4_Cashier";

int SavedInt(const nlohmann::json& report, const char* key) {
    const auto& prefs = report["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
}

std::string PressThenIdle() {
    return std::to_string(kStart) + " press 360 640\n";
}
std::string Seconds() {
    return std::to_string(kStart + kIdle);
}

TEST(WorkersScenario, TheHiredCupCarrierAndCashierEmptyTheTrayIntoSalesWhileThePlayerStandsIdle) {
    const std::string dir =
        FreshFolderWithInts("workers", {{kCupCarrierKey, 1}, {kCashierKey, 1}, {kTrayKey, 5}});
    ASSERT_FALSE(dir.empty());
    auto run = RunGame({"--seconds", Seconds()}, PressThenIdle(), dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SavedInt(run.report, kTrayKey), 0) << "every cup carried off";
    EXPECT_GT(SavedInt(run.report, kPileKey), 0) << "the cashier sold them";
    EXPECT_EQ(run.report["components"]["Helper"], 1) << "only the hired carrier works";
    EXPECT_EQ(run.report["components"]["SellHelper"], 1);
    EXPECT_EQ(run.report["saved"]["TotalCoins"], 0) << "nobody collected the pile";

    // The same cafe without the two hired: nothing moves.
    auto alone = RunGame({"--seconds", Seconds()}, PressThenIdle(),
                         FreshFolderWithInts("no-workers", {{kTrayKey, 5}}));
    ASSERT_EQ(alone.exitCode, 0) << alone.output;
    EXPECT_EQ(SavedInt(alone.report, kTrayKey), 5);
    EXPECT_EQ(SavedInt(alone.report, kPileKey), 0);
    EXPECT_FALSE(alone.report["components"].contains("Helper"));
}

}  // namespace
