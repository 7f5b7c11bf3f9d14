// The shipped game, headless: the player walks round the production line to Melon Dock's melon
// patch and stands facing a plant until the suction has emptied it; the plant stays used up after a
// restart.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

using testing_support::FreshFolder;
using testing_support::RunGame;

namespace {

// Past the filling belt on its right, up beside it, then to the front row's last plant (the sixth
// of the patch, key index 5), stopping just short of it so that the tool faces it.
constexpr const char* kWalk =
    "5.5 press 360 640\n"
    "6.0 joystick 1 0\n"
    "7.1 joystick 0 1\n"
    "8.9 goto GameplayWorld/MelonDock/SupplySide/MelonPatch/Plant6 1.9\n";

TEST(HarvestScenario, StandingFacingAPlantEmptiesItAndItStaysUsedAfterARestart) {
    const std::string data = FreshFolder("harvest");
    // The plant behind it in the same line of sight is next: the run ends before its turn.
    auto run = RunGame({"--seconds", "11.5"}, kWalk, data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& prefs = run.report["prefs"];
    ASSERT_TRUE(prefs.contains("1_Harvestable5")) << run.report["log"].dump(1);
    EXPECT_EQ(prefs["1_Harvestable5"]["value"], 1);
    int used = 0;
    for (const auto& [key, value] : prefs.items())
        if (key.rfind("1_Harvestable", 0) == 0) used += value["value"].get<int>();
    EXPECT_EQ(used, 1) << "only the plant faced was emptied";
    EXPECT_GT(run.report["components"]["Harvester"].get<int>(), 0);

    auto again = RunGame({"--seconds", "6"}, "", data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.report["prefs"]["1_Harvestable5"]["value"], 1) << "still used after a restart";
}

}  // namespace
