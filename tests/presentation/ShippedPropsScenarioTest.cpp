// The first cafe's moving and varying props and the desktop cursor, in the shipped game headless.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

using testing_support::RunGame;

namespace {

int Active(const nlohmann::json& report, const char* type) {
    return report["components"].value(type, 0);
}

TEST(ShippedProps, TheCafeSpinsItsFanAndSignAndVariesItsPlantsAndVases) {
    auto run = RunGame({"--seconds", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Active(run.report, "Rotate"), 2) << "the fan's rotor and the counter's sign";
    EXPECT_EQ(Active(run.report, "RandomObj"), 4) << "one per plant pot";
    // One per table vase; the second table's waits until the table is bought.
    EXPECT_EQ(Active(run.report, "Rand_Obj"), 1) << "one per table vase";
    EXPECT_EQ(Active(run.report, "Office"), 1);
    EXPECT_EQ(Active(run.report, "TextureMove"), 0) << "the belts stand still while nothing rides them";
}

TEST(ShippedProps, TheCursorIsThereOnADesktopAndGoneOnAHandheld) {
    auto desktop = RunGame({"--seconds", "5.5"});
    ASSERT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(Active(desktop.report, "Cursor_UI"), 1);
    auto phone = RunGame({"--seconds", "5.5", "--handheld"});
    ASSERT_EQ(phone.exitCode, 0) << phone.output;
    EXPECT_EQ(Active(phone.report, "Cursor_UI"), 0);
}

}  // namespace
