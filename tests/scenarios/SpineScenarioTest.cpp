// The shipped game, headless: the menu, the first press, and the player walking under the keyboard
// axes and the joystick.

#include "core/SavedKeys.h"
#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

using testing_support::RunGame;

namespace {

double Coord(const nlohmann::json& report, int axis) {
    return report["player"]["position"][axis].get<double>();
}

TEST(SpineScenario, AFreshSaveStartsInTheMenuOfTheFirstCafe) {
    auto run = RunGame({"--seconds", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_FALSE(r["started"].get<bool>());
    EXPECT_FALSE(r["finished"].get<bool>());
    for (const char* key : game::keys::kGlobalIntKeys) {
        ASSERT_TRUE(r["saved"].contains(key)) << key;
        // With no guided tutorial to wait for, the task list switches itself on at once.
        const int expected = std::string_view(key) == game::keys::TasksActivated ? 1 : 0;
        EXPECT_EQ(r["saved"][key], expected) << key;
    }
    std::vector<std::string> panels = r["panels"];
    EXPECT_NE(std::find(panels.begin(), panels.end(), "MenuHud"), panels.end());
    EXPECT_EQ(std::find(panels.begin(), panels.end(), "SubInGameHud"), panels.end());
    EXPECT_EQ(r["components"]["GameManager"], 1);
    EXPECT_EQ(r["components"]["Player"], 1);
}

TEST(SpineScenario, APressStartsPlayAndTheAxisWalksAlongTheRigsRight) {
    // The rig's root is not turned in the first cafe, so its right axis is world +x.
    auto before = RunGame({"--seconds", "6.0"}, "5.5 press 360 640\n");
    ASSERT_EQ(before.exitCode, 0) << before.output;
    EXPECT_TRUE(before.report["started"].get<bool>());
    auto after =
        RunGame({"--seconds", "8.0"}, "5.5 press 360 640\n6.0 axis Horizontal 1\n8.0 axis Horizontal 0\n");
    ASSERT_EQ(after.exitCode, 0) << after.output;
    const double dx = Coord(after.report, 0) - Coord(before.report, 0);
    EXPECT_NEAR(dx, 10.0, 0.4) << "2 s at 5 units a second";
    EXPECT_NEAR(Coord(after.report, 2), Coord(before.report, 2), 0.1);
    EXPECT_NEAR(after.report["player"]["euler"][1].get<double>(), 90.0, 1.0) << "it faces where it walks";
}

TEST(SpineScenario, ASmallJoystickDeflectionMovesAtFullSpeed) {
    auto run = RunGame({"--seconds", "7.0"}, "5.5 press 360 640\n6.0 joystick 0.3 0\n7.0 joystick 0 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto still = RunGame({"--seconds", "7.0"}, "5.5 press 360 640\n");
    EXPECT_NEAR(Coord(run.report, 0) - Coord(still.report, 0), 5.0, 0.3);
}

}  // namespace

namespace {

TEST(SpineScenario, TheCameraFollowsThePlayerAcrossTheCafe) {
    // Along the aisle between the blender and the tank, up toward the crate pad.
    const char* script =
        "5.3 press 360 200\n5.5 axis Horizontal 1\n7.3 axis Horizontal 0\n7.3 axis Vertical 1\n9.0 axis "
        "Vertical 0\n";
    auto run = RunGame({"--seconds", "10.0"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_GT(Coord(r, 0), 4.5);
    EXPECT_GT(Coord(r, 2), 4.5) << "it walked up the cafe";
    for (int axis : {0, 2})
        EXPECT_NEAR(r["camera"]["position"][axis].get<double>(), Coord(r, axis), 0.05) << "axis " << axis;
}

}  // namespace
