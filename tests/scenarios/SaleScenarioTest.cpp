// The shipped game, headless: finished cups carried from the output tray to the counter and the
// player standing there sell to the walk-in line, the bundles land in the pile beside the till and
// stay there over a restart, and walking over the pile pays every one of them into the wallet. The
// buyers drink at the tables, pay into the table's pile and leave their used cups on the seats,
// which come back after a restart.

#include "scenarios/GameRun.h"

#include <gmock/gmock.h>

using testing_support::FreshFolderWithInt;
using testing_support::FreshFolderWithInts;
using testing_support::RunGame;

namespace {

constexpr const char* kTrayKey = "1_7_3__SavedSlots_OutputTray3";
constexpr const char* kPileKey = "1_5_6__SavedSlots_CashPile6";
// Each table's seats and pile: the fourth and fifth children of the first and second tables.
// The second table is bought at its pad; these runs start with it bought.
constexpr const char* kSecondTableKey = "1_5_8_TableB";
constexpr const char* kSeatKeys[] = {"1_1_3__SavedSlots_Seats3", "1_2_3__SavedSlots_Seats3"};
constexpr const char* kTablePileKeys[] = {"1_1_4__SavedSlots_TablePile4", "1_2_4__SavedSlots_TablePile4"};

// The cart holds three, so three of the four cups come along to the shelf.
constexpr const char* kCarryToTheCounter =
    "5.5 press 360 640\n"
    "6.0 goto GameplayWorld/MelonDock/ProductionSide/OutputTray/Pad 0.3\n"
    "10.0 goto GameplayWorld/MelonDock/CustomerSide/Counter/Shelf/Pad 0.3\n";

int SavedInt(const nlohmann::json& report, const char* key) {
    const auto& prefs = report["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
}

TEST(SaleScenario, CupsCarriedToTheCounterSellToTheLineAndThePilePaysIntoTheWallet) {
    const std::string dir = FreshFolderWithInt("sale", kTrayKey, 4);
    ASSERT_FALSE(dir.empty());
    // The player reaches the shelf at about 6.6 s and stands there for 10 s.
    auto sold = RunGame({"--seconds", "22"}, kCarryToTheCounter, dir);
    ASSERT_EQ(sold.exitCode, 0) << sold.output;
    const int banked = SavedInt(sold.report, kPileKey);
    EXPECT_EQ(banked, 3 * 4) << "each cup sold for four bundles";
    EXPECT_EQ(SavedInt(sold.report, kTrayKey), 1) << "one cup stayed on the tray";
    EXPECT_EQ(sold.report["saved"]["TotalCoins"], 0) << "nothing collected yet";
    EXPECT_THAT(sold.report["player"]["cart"], testing::IsEmpty());
    EXPECT_THAT(sold.report["notifications"], testing::IsEmpty()) << "the pile has room";

    // After a restart the bundles are still there; standing on the pile collects them all.
    auto collected = RunGame({"--seconds", "17"},
                             "5.5 press 360 640\n"
                             "6.0 goto GameplayWorld/MelonDock/CustomerSide/CashPile 0.3\n",
                             dir);
    ASSERT_EQ(collected.exitCode, 0) << collected.output;
    EXPECT_EQ(collected.report["saved"]["TotalCoins"], banked) << "one coin a bundle";
    EXPECT_EQ(SavedInt(collected.report, kPileKey), 0);
}

TEST(SaleScenario, BuyersDrinkAtTheTablesPayThereAndLeaveTheirUsedCupsWhichARestartBringsBack) {
    const std::string dir = FreshFolderWithInts("seated", {{kTrayKey, 4}, {kSecondTableKey, 1}});
    ASSERT_FALSE(dir.empty());
    // A full cup lasts 30 s of sipping; by a minute all three buyers have drunk up and left.
    auto drunk = RunGame({"--seconds", "65"}, kCarryToTheCounter, dir);
    ASSERT_EQ(drunk.exitCode, 0) << drunk.output;
    EXPECT_EQ(SavedInt(drunk.report, kSeatKeys[0]), 2) << "both seats of the first table are searched first";
    EXPECT_EQ(SavedInt(drunk.report, kSeatKeys[1]), 1);
    EXPECT_EQ(SavedInt(drunk.report, kTablePileKeys[0]), 2 * 4) << "four bundles a customer at its table";
    EXPECT_EQ(SavedInt(drunk.report, kTablePileKeys[1]), 4);
    EXPECT_EQ(SavedInt(drunk.report, kPileKey), 3 * 4);

    auto again = RunGame({"--seconds", "7"}, "", dir);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // The same cafe with only the cup left on the tray, for the cups the cup line holds.
    auto without = RunGame({"--seconds", "7"}, "",
                           FreshFolderWithInts("unseated", {{kTrayKey, 1}, {kSecondTableKey, 1}}));
    ASSERT_EQ(without.exitCode, 0) << without.output;
    EXPECT_EQ(again.report["pools"]["Cup"]["active"].get<int>(),
              without.report["pools"]["Cup"]["active"].get<int>() + 3)
        << "the three used cups are back on their seats";
    EXPECT_EQ(again.report["pools"]["Cash"]["active"], 3 * 4 + 3 * 4) << "every pile as it was left";
}

}  // namespace
