// The shipped game, headless and in this process: the player walks its cart onto the first cafe's
// output tray, stands, and the cups come onto the cart one by one until it is full; walked away and
// back, the full cart takes no more.

#include "core/GameManager.h"
#include "platform/app/App.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "player/HandCart.h"
#include "player/Player.h"
#include "player/Stack.h"
#include "scenarios/GameRun.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace platform;

namespace {

// The output tray of the first cafe (level 1), as its grid composes its key.
constexpr const char* kTrayKey = "1_7_3__SavedSlots_OutputTray3";
constexpr const char* kTray = "GameplayWorld/MelonDock/ProductionSide/OutputTray";

game::Stack* CartStack() {
    game::GameManager* gm = game::GameManager::instance.get();
    game::Player* player = gm ? gm->ThePlayer.get() : nullptr;
    game::HandCart* cart = player ? player->TheHandCart.get() : nullptr;
    return cart ? cart->TheStack.get() : nullptr;
}

int CupsOnTray() {
    SceneObject* tray = World::instance().findObject(kTray);
    game::SlotManager* grid = tray ? tray->getComponent<game::SlotManager>() : nullptr;
    if (!grid) return -1;
    int cups = 0;
    for (auto& slot : grid->Slots)
        cups += slot && slot->TheOwner ? 1 : 0;
    return cups;
}

TEST(TrayScenario, StandingOnTheTrayLoadsTheCartCupByCupAndAFullCartTakesNoMore) {
    const std::string dir = testing_support::FreshFolderWithInt("tray", kTrayKey, 6);
    ASSERT_FALSE(dir.empty());
    const std::string pad = std::string(kTray) + "/Pad";
    const std::string script = dir + "/script.txt";
    // Onto the tray's pad, stand, walk off toward the counter, come back and stand again.
    std::ofstream(script) << "5.5 press 360 640\n6.0 goto " << pad << " 0.3\n8.2 goto Counter 3\n"
                          << "10.0 goto " << pad << " 0.3\n12.5 quit\n";

    std::vector<float> loaded;  // when each cup came onto the cart
    int trayAfterFirstStand = -1;
    int cartAfterFirstStand = -1;
    size_t held = 0;
    const auto hook = FrameLoop::instance().addHook(FramePhase::Input, [&] {
        game::Stack* cart = CartStack();
        if (!cart) return;
        if (cart->Stacks.size() > held) loaded.push_back(Time::time());
        held = cart->Stacks.size();
        if (cartAfterFirstStand < 0 && Time::time() >= 8.15f) {
            cartAfterFirstStand = static_cast<int>(held);
            trayAfterFirstStand = CupsOnTray();
        }
    });
    const int code = App().run({"--headless", "--data-dir", dir, "--assets", ORBIT_SOURCE_DIR "/assets",
                                "--seconds", "12.5", "--script", script, "--report", dir + "/report.json",
                                "--screenshot", dir + "/tray.png", "--at", "8.0"});
    FrameLoop::instance().removeHook(hook);
    ASSERT_EQ(code, 0);

    ASSERT_EQ(loaded.size(), 3u) << "three cups, the cart's capacity, and none after";
    EXPECT_GE(loaded[1] - loaded[0], 0.3f - 1e-3f) << "one at a time";
    EXPECT_GE(loaded[2] - loaded[1], 0.3f - 1e-3f);
    EXPECT_LT(loaded[2], 8.1f) << "all three within the first stand";
    EXPECT_EQ(cartAfterFirstStand, 3);
    EXPECT_EQ(trayAfterFirstStand, 3);

    std::ifstream in(dir + "/report.json");
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json cup = {{"kind", "WaterMellon"}, {"step", "Straw"}};
    EXPECT_EQ(report["player"]["cart"], nlohmann::json::array({cup, cup, cup}));
    EXPECT_EQ(report["prefs"][kTrayKey]["value"], 3) << "the tray saved what it kept";
    EXPECT_GT(std::filesystem::file_size(dir + "/tray.png"), 0u);
    std::vector<std::string> log = report["log"];
    int arrivals = 0;
    for (const std::string& line : log)
        arrivals += line.find("goto '" + pad + "': arrived") != std::string::npos;
    EXPECT_EQ(arrivals, 2) << "the player did stand on the tray twice";
}

}  // namespace
