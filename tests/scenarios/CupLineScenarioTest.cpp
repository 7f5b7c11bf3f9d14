// The shipped game, headless: the player carries fresh cups from the cup stack to the filling
// loader and crates from the delivery pad to the blender, works the crank, and takes the filled cups
// to the straw loader; finished drinks reach the output tray, which remembers them, and a second run
// puts them back on the tray as finished drinks the player can take.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

using testing_support::FreshFolder;
using testing_support::RunGame;

namespace {

// The output tray and the filled-cup table of the first cafe (level 1), as their grids compose their
// keys: the production side is the cafe's eighth child, the tray its fourth and the table its eighth.
constexpr const char* kTrayKey = "1_7_3__SavedSlots_OutputTray3";
constexpr const char* kFilledKey = "1_7_7__SavedSlots_FilledCups7";

constexpr const char* kWork =
    "5.5 press 360 640\n"
    "6.0 goto GameplayWorld/MelonDock/ProductionSide/CupStack/Pad 0.3\n"
    "10.0 goto GameplayWorld/MelonDock/ProductionSide/FillingLoader/Pad 0.3\n"
    "12.0 goto GameplayWorld/MelonDock/ProductionSide/CrateDelivery/Pad 0.3\n"
    "15.0 goto GameplayWorld/MelonDock/ProductionSide/Blender/CrateHolder/Pad 0.3\n"
    "17.0 goto GameplayWorld/MelonDock/ProductionSide/Blender/Crank/Pad 0.3\n"
    "25.0 goto GameplayWorld/MelonDock/ProductionSide/FilledCups/Pad 0.3\n"
    "28.0 goto GameplayWorld/MelonDock/ProductionSide/StrawLoader/Pad 0.3\n";

int Saved(const nlohmann::json& report, const char* key) {
    const nlohmann::json& entry = report["prefs"][key];
    return entry.is_null() ? -1 : entry["value"].get<int>();
}

TEST(CupLineScenario, CarriedCupsAreFilledGetStrawsAndComeBackAsFinishedDrinksAfterARestart) {
    const std::string data = FreshFolder("cupline");
    auto run = RunGame({"--seconds", "39"}, kWork, data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int onTray = Saved(run.report, kTrayKey);
    EXPECT_GT(onTray, 0) << "finished drinks reached the output tray";
    EXPECT_EQ(Saved(run.report, kFilledKey), 0) << "every filled cup was taken on to the straws";
    EXPECT_TRUE(run.report["player"]["cart"].empty()) << "and the player gave them all away";

    // Standing at the tray after the restart, the player takes the restored drinks.
    auto again = RunGame(
        {"--seconds", "10"},
        "5.5 press 360 640\n6.0 goto GameplayWorld/MelonDock/ProductionSide/OutputTray/Pad 0.3\n", data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const nlohmann::json drink = {{"kind", "WaterMellon"}, {"step", "Straw"}};
    const nlohmann::json& cart = again.report["player"]["cart"];
    ASSERT_EQ(cart.size(), static_cast<size_t>(std::min(onTray, 3))) << cart.dump();
    for (const auto& cup : cart)
        EXPECT_EQ(cup, drink);
}

}  // namespace
