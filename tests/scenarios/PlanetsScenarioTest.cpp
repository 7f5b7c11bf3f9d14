// The shipped game, headless: with cash from the space bar the player walks onto Melon Dock's map
// stand, the planet screen opens on Planet_0, a tap picks Berry Yard, holding the unlock button buys
// it (which opens Planet_1), and the play button travels there; letting go early leaves it part paid.
// In Berry Yard, walking onto the front room's portal door puts the player in the back yard.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

using testing_support::FreshFolderWithInt;
using testing_support::RunGame;

namespace {

// Berry Yard costs 200: owed 200 down to 80 in pours of 20 (six of them), then 80 pours of 1, at most
// one every 0.1 s, so at least 8.6 s of holding; 11 s leaves room for pours that miss a frame.
constexpr int kPrice = 200;
constexpr double kHold = 11.0;

std::string Script(bool holdToTheEnd) {
    std::ostringstream s;
    s << "5.5 press 360 640\n"
         "5.8 key tap Space\n"
         "6.0 goto GameplayWorld/MelonDock/MapStand/PadArea 0.4\n"
         "13.0 press PlanetsWorld/Main/Planet_0/BerryYardSpot/BerryYard\n"
         "15.0 pointer down UI/PlanetsHud/CafeUi/Card/Locked/UnlockBtn\n"
      << 15.0 + (holdToTheEnd ? kHold : 2.0) << " pointer up\n";
    // The play button shows only once the cafe is bought.
    if (holdToTheEnd) s << 15.5 + kHold << " press UI/PlanetsHud/CafeUi/Card/Open/PlayBtn\n";
    return s.str();
}

bool Shown(const nlohmann::json& report, const std::string& panel) {
    const auto& panels = report["panels"];
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

int Pref(const nlohmann::json& report, const std::string& key) {
    const auto& prefs = report["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<int>() : -1;
}

TEST(PlanetsScenario, TheMapStandOpensThePlanetScreenOnTheFirstPlanet) {
    auto run = RunGame({"--seconds", "12.5"}, Script(true));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Shown(run.report, "PlanetsHud")) << run.report["panels"].dump();
    EXPECT_FALSE(Shown(run.report, "GameplayHud"));
    EXPECT_EQ(Pref(run.report, "1_Planet"), -1);
}

TEST(PlanetsScenario, HoldingUnlockBuysBerryYardOpensPlanet1AndPlayTravelsThere) {
    auto run = RunGame({"--seconds", std::to_string(17.5 + kHold)}, Script(true));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(Pref(r, "1_Planet"), 1);
    EXPECT_EQ(Pref(r, "Planet_1"), 1) << "both cafes of Planet_0 are bought";
    EXPECT_EQ(Pref(r, "ActiveLevel"), 1);
    EXPECT_EQ(r["saved"]["TotalCoins"], 10000 - kPrice);
    EXPECT_EQ(r["level"]["name"], "BerryYard");
    EXPECT_EQ(r["level"]["index"], 1);
    EXPECT_TRUE(Shown(r, "GameplayHud")) << r["panels"].dump();
    EXPECT_FALSE(Shown(r, "PlanetsHud"));
}

TEST(PlanetsScenario, LettingGoEarlyLeavesBerryYardPartPaidAndLocked) {
    auto run = RunGame({"--seconds", std::to_string(17.5 + kHold)}, Script(false));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(Pref(r, "1_Planet"), -1);
    const double paid = r["prefs"]["1_PlanetSavedCost"]["value"].get<double>();
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, kPrice);
    EXPECT_EQ(r["level"]["name"], "MelonDock");
    EXPECT_TRUE(Shown(r, "PlanetsHud"));
    EXPECT_EQ(Pref(r, "Planet_1"), -1);
}

TEST(PlanetsScenario, BerryYardsFrontRoomPortalPutsThePlayerInTheBackYard) {
    const std::string data = FreshFolderWithInt("berry", "ActiveLevel", 1);
    ASSERT_FALSE(data.empty());
    auto run = RunGame({"--seconds", "9"},
                       "5.5 press 360 640\n"
                       "6.0 goto GameplayWorld/BerryYard/PortalFront 0.3\n"
                       "7.8 joystick 0 0\n",
                       data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["level"]["name"], "BerryYard");
    const auto& at = run.report["player"]["position"];
    // The back yard's door stands at (-1, 0, 12.6), by the far wall.
    EXPECT_NEAR(at[0].get<double>(), -1, 1.5);
    EXPECT_GT(at[2].get<double>(), 11);
}

}  // namespace
