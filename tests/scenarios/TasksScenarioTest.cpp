// The shipped game, headless: a player who has finished the tutorial finds the task list on, and
// holding the developer key V completes the first task, which pays its reward into the wallet and
// brings on the second.

#include "scenarios/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using testing_support::FreshFolder;
using testing_support::FreshFolderWithInt;
using testing_support::RunGame;

namespace {

// When the game scene is first up to play; every time of the script is counted from here.
// The game scene comes in after the 5 s loading bar.
constexpr double kStart = 5.5;

std::string At(double offset, const std::string& line) {
    std::ostringstream out;
    out << kStart + offset << ' ' << line << '\n';
    return out.str();
}

// The cash reward of the first task of the shipped list.
int FirstTaskReward() {
    std::ifstream in(ORBIT_SOURCE_DIR "/assets/Scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false, true);
    for (const nlohmann::json& component : scene["objects"][0]["components"])
        if (component.value("component", "") == "TasksMan")
            return component["Tasks"][0].value("CashAmount", 500);
    return -1;
}

TEST(TasksScenario, HoldingVCompletesTheFirstTaskWhosePayLandsInTheWallet) {
    const int reward = FirstTaskReward();
    ASSERT_GT(reward, 0) << "the shipped game has a task list";
    const std::string data = FreshFolderWithInt("tasks", "Tutorial", 1);
    ASSERT_FALSE(data.empty());
    // V is held from one frame to the tenth after it; five seconds later the reward has landed.
    const std::string script =
        At(0, "press 360 640") + At(0.5, "key down V") + At(0.5 + 10.0 / 60, "key up V");
    auto run = RunGame({"--seconds", std::to_string(kStart + 0.5 + 10.0 / 60 + 5)}, script, data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& prefs = run.report["prefs"];
    EXPECT_EQ(prefs["TasksActivated"]["value"], 1);
    EXPECT_EQ(prefs["ActiveTask"]["value"], 1);
    EXPECT_GE(prefs["Task0Amount"]["value"].get<float>(), 5);
    EXPECT_EQ(run.report["saved"]["TotalCoins"], reward) << "the reward, all of it, once";
    EXPECT_FALSE(prefs.contains("Task1Amount")) << "the second task has only just arrived";
    EXPECT_FALSE(run.report["components"].contains("Star"));
}

TEST(TasksScenario, CupsTakenFromTheCupStackCountTowardTheFirstTaskAndItsGift) {
    const std::string script =
        At(0, "press 360 640") + At(0.5, "goto GameplayWorld/MelonDock/ProductionSide/CupStack/Pad 0.3");
    auto run = RunGame({"--seconds", std::to_string(kStart + 5)}, script, FreshFolder("carried-cups"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& prefs = run.report["prefs"];
    ASSERT_TRUE(prefs.contains("Task0Amount")) << "no cup was counted";
    const float carried = prefs["Task0Amount"]["value"].get<float>();
    EXPECT_GE(carried, 1);
    EXPECT_FLOAT_EQ(prefs["GiftTask0Amount"]["value"].get<float>(), carried)
        << "the cup gift counts the same cups";
    EXPECT_FALSE(prefs.contains("GiftTask1Amount")) << "nothing was sold";
}

}  // namespace
