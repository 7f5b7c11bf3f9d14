// The shipped game, headless: the run report lists every object pool, the first cafe has its output
// tray, dustbin and blender, and cups saved on the tray come back from the cup pool after a restart.

#include "scenarios/GameRun.h"

#include <gmock/gmock.h>

#include <cmath>

using testing_support::FreshFolderWithInt;
using testing_support::RunGame;

namespace {

// The output tray of the first cafe (level 1): the fourth child of the production side, which is the
// eighth child of the cafe.
constexpr const char* kTrayKey = "1_7_3__SavedSlots_OutputTray3";
// The stack of fresh cups beside it, the sixth child, which a spawner fills once a second from the
// first second on.
constexpr const char* kCupStackKey = "1_7_5__SavedSlots_CupStack5";
// The cup pool starts stocked with this many switched-off cups (the game scene's CupStock); the report
// counts them in the pool's size, and cups in play in its active count.
constexpr int kCupStock = 26;

TEST(PoolsScenario, AFreshCafeHasEveryPoolTheTrayAndTheDustbinAndNoCupsYet) {
    // Before the cup stack's first cup.
    auto run = RunGame({"--seconds", "5.9"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& pools = run.report["pools"];
    for (const char* name : {"Customer", "Car", "Cash", "Cup", "Crate", "SpecialCrate", "TrayItem", "Pack",
                             "IceCream", "FluidDrop", "SpendEffect"})
        EXPECT_TRUE(pools.contains(name)) << name;
    for (const char* fixed : {"FluidDrop", "SpendEffect"}) {
        EXPECT_EQ(pools[fixed]["size"], 20) << fixed;
        EXPECT_EQ(pools[fixed]["active"], 0) << fixed;
    }
    EXPECT_EQ(pools["Cup"]["size"], kCupStock);
    EXPECT_EQ(pools["Cup"]["active"], 0);
    const auto& components = run.report["components"];
    // The tray, the cash pile, the blender's used-crates stack, the walk-in line, the two belts, the
    // cup stack, the filled-cup table, the crate delivery, and the first table's seats and pile (the
    // second table waits to be bought); the dustbin, the blender's crate holder and hopper, the two
    // belts' loaders and the counter's shelf.
    EXPECT_EQ(components["SlotManager"], 9 + 2);
    EXPECT_EQ(components["Slot"], 9 + 24 + 4 + 6 + 7 + 5 + 8 + 6 + 4 + (2 + 12));
    EXPECT_EQ(components["StackRemover"], 5 + 1);
    EXPECT_EQ(components["CupSpawner"], 2);
    EXPECT_EQ(components["ConveyorBelt"], 2);
    EXPECT_EQ(components.value("Cup", 0), 0);
    EXPECT_FALSE(run.report["prefs"].contains(kTrayKey)) << "nothing has landed on the tray";
}

TEST(PoolsScenario, CupsSavedOnTheTrayComeBackFromTheCupPoolUpToItsNinePlaces) {
    struct Case {
        int saved;
        int shown;
    };
    for (Case c : {Case{4, 4}, Case{12, 9}}) {
        SCOPED_TRACE(c.saved);
        const std::string dir = FreshFolderWithInt("pools-" + std::to_string(c.saved), kTrayKey, c.saved);
        ASSERT_FALSE(dir.empty());
        auto run = RunGame(
            {}, "5.5 press 360 640\n6.0 goto GameplayWorld/MelonDock/ProductionSide/OutputTray 2.2\n", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto& r = run.report;
        // Besides the tray's cups the pool holds the cup stack's: those landed there, and at most one
        // on its way in.
        const int stacked =
            r["prefs"].contains(kCupStackKey) ? r["prefs"][kCupStackKey]["value"].get<int>() : 0;
        const int cups = r["pools"]["Cup"]["active"].get<int>();
        EXPECT_GE(cups - stacked, c.shown);
        EXPECT_LE(cups - stacked, c.shown + 1);
        EXPECT_EQ(r["pools"]["Cup"]["size"], kCupStock) << "restored from stock";
        EXPECT_EQ(r["components"]["Cup"], cups);
        const auto& p = r["player"]["position"];
        EXPECT_LE(std::hypot(p[0].get<double>() + 7, p[2].get<double>() - 1.5), 2.2)
            << "the player walked to the tray";
        EXPECT_EQ(r["prefs"][kTrayKey]["value"], c.saved) << "restoring does not rewrite the count";
    }
}

}  // namespace
