// The shipped game, headless: the loading bar first, then the cafe saved as the active level; the
// map stand by the street door opens the planets panel.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::FreshFolderWithInt;
using testing_support::RunGame;

namespace {

// Looks for the name anywhere in the report's panel list, so the order in which panels are listed
// does not matter.
bool Shown(const nlohmann::json& report, const std::string& panel) {
    const auto& panels = report["panels"];
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

TEST(LevelScenario, TheLoadingSceneRunsFirstWithItsBarAndNoCafe) {
    // Halfway through the 5 s loading bar, so nothing of the game scene may be in the report yet.
    auto run = RunGame({"--seconds", "2.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["scene"], "Loading");
    EXPECT_FALSE(run.report.contains("level"));
    EXPECT_EQ(run.report["components"]["LoadingScreen"], 1);
    EXPECT_FALSE(run.report.contains("player"));
}

TEST(LevelScenario, TheSavedActiveLevelPicksTheCafeAfterTheLoadingBar) {
    struct Case {
        const char* what;
        int stored;  // -2: a fresh store
        int index;
        const char* name;
        int whichLevel;
    };
    // A missing value and a stored -1 both lead to the first cafe, while other values are used as
    // the index directly. WhichLevel counts from one: a stored 2 gives index 2, BananaZoo and
    // WhichLevel 3.
    const Case cases[] = {
        {"fresh", -2, 0, "MelonDock", 1},
        {"ActiveLevel -1", -1, 0, "MelonDock", 1},
        {"ActiveLevel 1", 1, 1, "BerryYard", 2},
        {"ActiveLevel 2", 2, 2, "BananaZoo", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The marker for a fresh store is -2 because -1 is itself a value under test. The seeded
        // cases reuse one folder name, and since it is emptied each time, no case sees the
        // previous one's saves.
        const std::string dir = c.stored == -2 ? testing_support::FreshFolder("level-fresh")
                                               : FreshFolderWithInt("level", "ActiveLevel", c.stored);
        ASSERT_FALSE(dir.empty());
        auto run = RunGame({"--seconds", "5.5"}, "", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto& r = run.report;
        EXPECT_EQ(r["scene"], "Game");
        // The whole object is compared, so an additional member under level would fail this as
        // well as a wrong value.
        EXPECT_EQ(r["level"],
                  nlohmann::json({{"index", c.index}, {"name", c.name}, {"WhichLevel", c.whichLevel}}));
        EXPECT_EQ(r["components"]["Level"], 1) << "one cafe at a time";
        EXPECT_TRUE(Shown(r, "MenuHud"));
    }
}

TEST(LevelScenario, WalkingOntoBerryYardsMapStandOpensThePlanetsPanel) {
    const std::string dir = FreshFolderWithInt("map", "ActiveLevel", 1);
    ASSERT_FALSE(dir.empty());
    // The walk starts at 6 s and ends within 0.4 of the pad, which leaves the rest of the 12 s for
    // getting there and for the panel to open.
    auto run = RunGame({"--seconds", "12"},
                       "5.5 press 360 640\n"
                       "6.0 goto GameplayWorld/BerryYard/MapStand/PadArea 0.4\n",
                       dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["level"]["name"], "BerryYard");
    EXPECT_TRUE(Shown(r, "PlanetsHud")) << r["panels"].dump();
    EXPECT_FALSE(Shown(r, "GameplayHud"));
    // The default of 0 covers a report that has no Level entry at all, which counts as no cafe.
    EXPECT_EQ(r["components"].value("Level", 0), 0) << "the cafe is hidden behind the map";
}

}  // namespace
