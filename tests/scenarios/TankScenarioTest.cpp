// The shipped game, headless: a full tank on the player's back is poured into the first cafe's
// juice tank by standing at it, and the blender unpacks a crate and blends its melons into the cup
// under its spout while the player works the crank.

#include "scenarios/GameRun.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing_support::FreshFolder;
using testing_support::RunGame;

namespace {

// The first cafe is level 1; its tank stands first in its stand, the back tank ninth under the
// player.
constexpr const char* kBackTank = "1_TankFill_8";
constexpr const char* kLevelTank = "1_TankFill_0";
constexpr const char* kCratesOnBlender = "1_BlenderCrates";

double Saved(const nlohmann::json& report, const char* key) {
    const nlohmann::json& entry = report["prefs"][key];
    return entry.is_null() ? -1 : entry["value"].get<double>();
}

TEST(TankScenario, AFullBackTankIsPouredIntoTheCafesTankByStandingAtIt) {
    const std::string dir = testing_support::FreshFolderWithFloat("pour", kBackTank, 1.0f);
    ASSERT_FALSE(dir.empty());
    auto run = RunGame(
        {"--seconds", "8", "--screenshot", dir + "/pour.png", "--at", "5"},
        "0.5 press 360 640\n1.0 goto GameplayWorld/MelonDock/SupplySide/TankStand/Tank/Pad 0.3\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["prefs"][kBackTank]["type"], "float");
    EXPECT_NEAR(Saved(r, kBackTank), 0, 0.011) << "the back tank poured out";
    EXPECT_NEAR(Saved(r, kLevelTank), 1, 0.011) << "into the cafe's tank";
    EXPECT_GT(std::filesystem::file_size(dir + "/pour.png"), 0u);
}

TEST(TankScenario, TheBlenderUnpacksACrateAndBlendsItIntoTheCupUnderItsSpoutWhileTheCrankIsWorked) {
    const std::string dir = testing_support::FreshFolderWithInt("blend", kCratesOnBlender, 1);
    ASSERT_FALSE(dir.empty());
    auto run = RunGame(
        {"--seconds", "9", "--screenshot", dir + "/blend.png", "--at", "5"},
        "0.5 press 360 640\n1.0 goto GameplayWorld/MelonDock/ProductionSide/Blender/Crank/Pad 0.3\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["pools"]["IceCream"]["active"], 8) << "the waiting cup's places are all filled";
    EXPECT_EQ(r["pools"]["TrayItem"]["size"], 4) << "the crate came back full of melons";
    EXPECT_LT(r["pools"]["TrayItem"]["active"].get<int>(), 4) << "and some were blended";
    EXPECT_GT(std::filesystem::file_size(dir + "/blend.png"), 0u);
}

}  // namespace
