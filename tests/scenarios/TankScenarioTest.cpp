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
        {"--seconds", "13", "--screenshot", dir + "/pour.png", "--at", "10"},
        "5.5 press 360 640\n6.0 goto GameplayWorld/MelonDock/SupplySide/TankStand/Tank/Pad 0.3\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["prefs"][kBackTank]["type"], "float");
    EXPECT_NEAR(Saved(r, kBackTank), 0, 0.011) << "the back tank poured out";
    EXPECT_NEAR(Saved(r, kLevelTank), 1, 0.011) << "into the cafe's tank";
    EXPECT_GT(std::filesystem::file_size(dir + "/pour.png"), 0u);
}

TEST(TankScenario, HarvestingFillsTheBackTankWhichPoursIntoTheCafesTank) {
    // Round the line to the front row of the patch, facing each pair of plants (front and back row)
    // in turn, four pairs from the right; then to the cafe's tank.
    std::string script =
        "5.5 press 360 640\n6.0 joystick 1 0\n7.1 joystick 0 1\n"
        "8.9 goto GameplayWorld/MelonDock/SupplySide/MelonPatch/Plant6 1.9\n";
    for (const char* at : {"13", "18", "23"})
        script +=
            std::string(at) + ".0 joystick -1 0\n" + at + ".32 joystick 0 0.2\n" + at + ".5 joystick 0 0\n";
    script += "28.0 goto GameplayWorld/MelonDock/SupplySide/TankStand/Tank/Pad 0.3\n";
    auto full = RunGame({"--seconds", "28"}, script, testing_support::FreshFolder("harvest-full"));
    ASSERT_EQ(full.exitCode, 0) << full.output;
    EXPECT_NEAR(Saved(full.report, kBackTank), 1, 1e-4) << "full after harvesting";
    auto poured = RunGame({"--seconds", "35"}, script, testing_support::FreshFolder("harvest-poured"));
    ASSERT_EQ(poured.exitCode, 0) << poured.output;
    EXPECT_NEAR(Saved(poured.report, kBackTank), 0, 0.011) << "the back tank poured out";
    EXPECT_NEAR(Saved(poured.report, kLevelTank), 1, 0.011) << "into the cafe's tank";
}

TEST(TankScenario, TheBlenderUnpacksACrateAndBlendsItIntoTheCupUnderItsSpoutWhileTheCrankIsWorked) {
    const std::string dir = testing_support::FreshFolderWithInt("blend", kCratesOnBlender, 1);
    ASSERT_FALSE(dir.empty());
    // Cups from the cup stack into the filling loader first, so that one waits under the spout.
    auto run = RunGame({"--seconds", "18", "--screenshot", dir + "/blend.png", "--at", "15"},
                       "5.5 press 360 640\n"
                       "6.0 goto GameplayWorld/MelonDock/ProductionSide/CupStack/Pad 0.3\n"
                       "9.5 goto GameplayWorld/MelonDock/ProductionSide/FillingLoader/Pad 0.3\n"
                       "11.5 goto GameplayWorld/MelonDock/ProductionSide/Blender/Crank/Pad 0.3\n",
                       dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_GE(r["pools"]["IceCream"]["active"], 8) << "a waiting cup's places are all filled";
    EXPECT_GE(r["pools"]["TrayItem"]["size"], 4) << "the crate came back full of melons";
    EXPECT_LT(r["pools"]["TrayItem"]["active"], r["pools"]["TrayItem"]["size"]) << "and some were blended";
    EXPECT_GT(std::filesystem::file_size(dir + "/blend.png"), 0u);
}

}  // namespace
