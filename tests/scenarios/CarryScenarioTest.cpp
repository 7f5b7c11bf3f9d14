// The shipped game, headless and in this process: cups saved on the first cafe's output tray are put
// on the player's cart as taking from a tray will, and the cart's column leans and trails while the
// player runs, straightens when it stops, and floats "Max" while full; the run report lists them, and
// a crate in the hands.

#include "core/GameManager.h"
#include "platform/app/App.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "player/HandCart.h"
#include "player/Player.h"
#include "player/Stack.h"
#include "scenarios/GameRun.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using ::testing::Contains;

namespace {

// The output tray of the first cafe (level 1), as its grid composes its key.
constexpr const char* kTrayKey = "1_7_3__SavedSlots_OutputTray3";
constexpr const char* kTray = "GameplayWorld/MelonDock/ProductionSide/OutputTray";

game::Player* ThePlayer() {
    game::GameManager* gm = game::GameManager::instance.get();
    return gm ? gm->ThePlayer.get() : nullptr;
}

game::Stack* CartStack() {
    game::Player* player = ThePlayer();
    game::HandCart* cart = player ? player->TheHandCart.get() : nullptr;
    return cart ? cart->TheStack.get() : nullptr;
}

// A crate from its pool into the player's hands.
void CarryCrate() {
    game::PoolManager* pools = game::GameManager::instance->poolman.get();
    SceneObject* crate = pools ? pools->GetCrate(nullptr) : nullptr;
    ASSERT_NE(crate, nullptr);
    crate->setActive(true);
    ThePlayer()->HandStack->AddStack(crate);
}

// Takes cups from the tray's last occupied slot onto the cart until it is full.
void LoadCart(game::Stack& cart) {
    SceneObject* tray = World::instance().findObject(kTray);
    game::SlotManager* grid = tray ? tray->getComponent<game::SlotManager>() : nullptr;
    ASSERT_NE(grid, nullptr);
    for (auto slot = grid->Slots.rbegin(); slot != grid->Slots.rend() && !cart.IsFull(); ++slot) {
        SceneObject* cup = (*slot)->TheOwner.get();
        if (!cup) continue;
        grid->RemoveSlotOwner(slot->get());
        cart.AddStack(cup);
    }
}

// How far the top item stands off the bottom one along the ground.
float Lean(const game::Stack& stack) {
    if (stack.Stacks.size() < 2) return -1;
    Vec3 d = stack.Stacks.back()->position() - stack.Stacks.front()->position();
    d.y = 0;
    return math::Length(d);
}

TEST(CarryScenario, CupsOnThePlayersCartLeanWhileItRunsStraightenWhenItStopsAndFloatMax) {
    const std::string dir = testing_support::FreshFolderWithInt("carry", kTrayKey, 4);
    ASSERT_FALSE(dir.empty());
    const std::string script = dir + "/script.txt";
    // Play, then run right for a second and stop.
    std::ofstream(script) << "5.5 press 360 640\n7.0 joystick 1 0\n8.0 joystick 0 0\n";

    bool loaded = false;
    bool crate = false;
    float running = -1;
    float stopped = -1;
    int leftOnTray = -1;
    const auto hook = FrameLoop::instance().addHook(FramePhase::Input, [&] {
        game::Stack* cart = CartStack();
        const float now = Time::time();
        if (!cart) return;
        if (!loaded && now >= 6.0f) {
            LoadCart(*cart);
            loaded = true;
        }
        if (now >= 7.5f && now < 8.0f) running = std::max(running, Lean(*cart));
        if (now >= 8.5f && stopped < 0) stopped = Lean(*cart);
        if (now >= 8.9f && leftOnTray < 0) {
            SceneObject* tray = World::instance().findObject(kTray);
            game::SlotManager* grid = tray ? tray->getComponent<game::SlotManager>() : nullptr;
            if (grid) leftOnTray = grid->GetAssignedSlots();
        }
        if (now >= 8.6f && !crate) {
            CarryCrate();
            crate = true;
        }
    });
    const int code = App().run({"--headless", "--data-dir", dir, "--assets", ORBIT_SOURCE_DIR "/assets",
                                "--seconds", "9", "--script", script, "--report", dir + "/report.json",
                                "--screenshot", dir + "/carry.png", "--at", "7.8"});
    FrameLoop::instance().removeHook(hook);
    ASSERT_EQ(code, 0);

    EXPECT_GT(running, 0.25f) << "the top cup trails behind the running player";
    EXPECT_GE(stopped, 0);
    EXPECT_LT(stopped, 0.02f) << "half a second after stopping the column stands straight";

    std::ifstream in(dir + "/report.json");
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json cup = {{"kind", "WaterMellon"}, {"step", "Straw"}};
    EXPECT_EQ(report["player"]["cart"], nlohmann::json::array({cup, cup, cup}))
        << "three, the cart's capacity";
    EXPECT_EQ(report["player"]["hands"], nlohmann::json::array({{{"kind", "Crate"}, {"step", "Empty"}}}))
        << "a crate goes by its pool's name";
    EXPECT_THAT(report["notifications"], Contains("Max"));
    EXPECT_EQ(leftOnTray, 1) << "the fourth cup is still on the tray";
    EXPECT_GT(std::filesystem::file_size(dir + "/carry.png"), 0u);
}

}  // namespace
