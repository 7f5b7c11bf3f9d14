// The shipped game, headless: a script's goto walks the player across the first cafe to the counter,
// the way a thumb on the joystick would.

#include "scenarios/GameRun.h"

#include <gmock/gmock.h>

#include <cmath>

using testing_support::RunGame;

namespace {

double GroundDistance(const nlohmann::json& position, double x, double z) {
    return std::hypot(position[0].get<double>() - x, position[2].get<double>() - z);
}

TEST(GotoScenario, ThePlayerWalksUpToTheCounterAndTheRunEndsWhenItArrives) {
    // The counter stands at (0, -8) in the cafe; its body is 1.1 deep, so the player stops at its
    // front edge, 1.5 from its middle. The player starts at (-4, -3), about 6.4 away.
    auto run = RunGame({}, "5.5 press 360 640\n6.0 goto GameplayWorld/MelonDock/CustomerSide/Counter 1.5\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    const double d = GroundDistance(r["player"]["position"], 0, -8);
    EXPECT_LE(d, 1.5);
    EXPECT_GT(d, 1.3) << "it stops as soon as it is within reach";
    EXPECT_GT(r["player"]["position"][2].get<double>(), -7.5) << "on the cafe's side of the counter";
    // 6.4 units at 5 a second, less the 1.5 of reach: a run of about two seconds in all.
    EXPECT_NEAR(r["time"].get<double>(), 7.0, 0.15) << "5 s of loading bar first";
    std::vector<std::string> log = r["log"];
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr(
                         "script.txt:2: goto 'GameplayWorld/MelonDock/CustomerSide/Counter': arrived at (")));
}

}  // namespace
