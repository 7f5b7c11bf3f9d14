// The shipped game, headless: with cash from the space bar the player walks onto Melon Dock's upgrade
// stand, the upgrade panel opens and the player turns to face the camera; a click on the player's
// carry control pays its price and raises "1Player_Capacity", and the close button hides the panel.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing_support::RunGame;

namespace {

constexpr const char* kWalkOntoTheStand =
    "5.5 press 360 640\n"
    "5.8 key tap Space\n"
    "6.0 goto GameplayWorld/MelonDock/ProductionSide/UpgradeStand/PadArea 0.4\n";

bool Shown(const nlohmann::json& report, const std::string& panel) {
    const auto& panels = report["panels"];
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

TEST(UpgradeScenario, TheStandOpensThePanelAndAPaidClickRaisesTheLevelThenClosingHidesIt) {
    auto opened = RunGame({"--seconds", "10.5"}, kWalkOntoTheStand);
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_TRUE(Shown(opened.report, "UpgradeHud")) << opened.report["panels"].dump();
    EXPECT_NEAR(opened.report["player"]["euler"][1].get<double>(), 180, 0.5) << "turned to face the camera";
    EXPECT_FALSE(opened.report["prefs"].contains("1Player_Capacity")) << "nothing bought by opening";

    auto bought =
        RunGame({"--seconds", "11.5"}, std::string(kWalkOntoTheStand) +
                                           "10.5 click UI/UpgradeHud/Sheet/Player/CapacityRow/Button\n"
                                           "11.0 click UI/UpgradeHud/Sheet/CloseBtn\n");
    ASSERT_EQ(bought.exitCode, 0) << bought.output;
    const auto& r = bought.report;
    EXPECT_EQ(r["prefs"]["1Player_Capacity"]["value"], 1);
    EXPECT_FALSE(r["prefs"].contains("2Player_Capacity")) << "levels are per cafe";
    EXPECT_EQ(r["saved"]["TotalCoins"], 10000 - 50) << "the control's price came out of the wallet";
    EXPECT_FALSE(Shown(r, "UpgradeHud")) << r["panels"].dump();
}

}  // namespace
