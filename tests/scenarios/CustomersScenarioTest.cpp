// The shipped game, headless, from a fresh data folder: walk-in customers fill the six places of the
// first cafe's line, give up unserved and go back to the customer pool, which stays small because
// leavers come back; and the street outside the door is fenced in.

#include "scenarios/GameRun.h"

#include <gmock/gmock.h>

using testing_support::RunGame;

namespace {

TEST(CustomersScenario, TheLineFillsItsSixPlacesAndLeaversAreReusedFromThePool) {
    auto early = RunGame({"--seconds", "15"});
    ASSERT_EQ(early.exitCode, 0) << early.output;
    EXPECT_EQ(early.report["components"].value("TheNpc", 0), 6);
    EXPECT_EQ(early.report["pools"]["Customer"]["active"], 6);

    auto late = RunGame({"--seconds", "125"});
    ASSERT_EQ(late.exitCode, 0) << late.output;
    const auto& pool = late.report["pools"]["Customer"];
    // The pool starts stocked with twelve switched-off customers (the game scene's NpcStock), which
    // the report counts in its size. A head gives up every 15 s or so, so more than twelve customers
    // have come by two minutes: a pool still at its stock took leavers back.
    EXPECT_EQ(pool["size"], 12);
    EXPECT_EQ(pool["active"], late.report["components"].value("TheNpc", 0));
    EXPECT_GE(late.report["components"].value("TheNpc", 0), 6);
}

TEST(CustomersScenario, ThePlayerCannotWalkOffTheStreetOutsideTheDoor) {
    const std::string toTheStreet =
        "5.5 press 360 640\n"
        "6.0 goto GameplayWorld/MelonDock/CustomerSide/Dustbin 1.5\n"
        "9.0 goto GameplayWorld/MelonDock/StreetDoor/Mat 0.5\n"
        "12.0 goto GameplayWorld/MelonDock/CustomerSide/WalkInQueue/SpawnPos 0.5\n";
    struct Case {
        const char* joystick;
        int axis;  // 0 x, 2 z
        double lo, hi;
    };
    // The fences stand at x -10.35 and 10.85 and z -22.3; the player is 0.4 wide a side.
    for (Case c :
         {Case{"0 -1", 2, -21.8, -21.0}, Case{"1 0", 0, 10.0, 10.35}, Case{"-1 0", 0, -9.85, -9.0}}) {
        SCOPED_TRACE(c.joystick);
        auto run = RunGame({"--seconds", "25"}, toTheStreet + "15 joystick " + c.joystick + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const double at = run.report["player"]["position"][c.axis].get<double>();
        EXPECT_GE(at, c.lo);
        EXPECT_LE(at, c.hi);
        EXPECT_GT(run.report["player"]["position"][1].get<double>(), -0.5) << "still on the ground";
    }
}

}  // namespace
