/*
 * Takes the game from menu to play to its end and hands movement input to the player. On start it
 * builds the level and opens the menu; a press then sets GameStarted, GameOver sets GameFinished,
 * and OpenMenu clears both. Those two flags decide whether tick waits for a press, steers the
 * player or does neither. The managers are reached through references that may be empty, and a
 * missing one just skips its step.
 */
#include "core/GameManager.h"

#include "core/CashMan.h"
#include "core/HarvestRules.h"
#include "core/InputRouting.h"
#include "core/ModeManager.h"
#include "core/UiMan.h"
#include "meta/TasksMan.h"
#include "platform/input/Input.h"
#include "platform/reflect/ByName.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Joystick.h"
#include "player/Cam.h"
#include "player/Player.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationSound.h"
#include "progression/LevelManager.h"
#include "progression/NewAreaShow.h"
#include "services/Analytics_Man.h"
#include "stations/PoolManager.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"

#include <cmath>

namespace game {

ORBIT_REGISTER(GameManager)

platform::Ref<GameManager> GameManager::instance;

void GameManager::declare(platform::TypeBuilder<GameManager>& t) {
    t.field("uiman", &GameManager::uiman);
    t.field("GameStarted", &GameManager::GameStarted);
    t.field("GameFinished", &GameManager::GameFinished);
    t.field("cam", &GameManager::cam);
    t.field("ThePlayer", &GameManager::ThePlayer);
    t.field("joystick", &GameManager::joystick);
    t.field("Juices", &GameManager::Juices);
    t.field("cashman", &GameManager::cashman);
    t.field("notificationMan", &GameManager::notificationMan);
    t.field("analytics_Man", &GameManager::analytics_Man);
    t.field("TheSoundMan", &GameManager::TheSoundMan);
    t.field("poolman", &GameManager::poolman);
    t.field("upgradeManager", &GameManager::upgradeManager);
    t.field("modeManager", &GameManager::modeManager);
    t.field("levelManager", &GameManager::levelManager);
    t.field("newareashow", &GameManager::newareashow);
    t.field("tasksMan", &GameManager::tasksMan);
    t.op("CreateLevel", &GameManager::CreateLevel);
    t.op("OpenMenu", &GameManager::OpenMenu);
    t.op("PlayGame", &GameManager::PlayGame);
    t.op("GameOver", &GameManager::GameOver);
}

void GameManager::onCreate() {
    platform::Clock::instance().setTargetFrameRate(60);
    // The newest game manager wins: an older live one is destroyed.
    if (GameManager* older = instance.get(); older && older != this && !older->isDestroyed())
        platform::World::instance().destroy(older);
    instance = this;
}

// The order matters: CreateLevel opens the gameplay screens, so the menu has to be opened after it
// to be the last one asked for.
void GameManager::onStart() {
    CreateLevel();
    OpenMenu();
}

void GameManager::CreateLevel() {
    // Emptied before the level is made, so plants of the last level no longer count as waiting,
    // while any listed during the creation stay.
    harveststable.clear();
    if (LevelManager* levels = levelManager.get()) levels->createLevel();
    if (UiMan* ui = uiman.get()) ui->OpenGameplay();
    // The new cafe's upgrade levels replace the last one's.
    if (UpgradeManager* upgrades = upgradeManager.get())
        if (game::UpgradeHud* hud = upgrades->UpgradeHud.get()) hud->Refresh();
}

void GameManager::OpenMenu() {
    GameStarted = false;
    GameFinished = false;
    if (UiMan* ui = uiman.get()) ui->OpenMenu();
}

void GameManager::PlayGame() {
    GameStarted = true;
    if (UiMan* ui = uiman.get()) ui->PlayGame();
}

// GameStarted stays true, so a press after the end does not begin another play; that takes
// OpenMenu, which clears both flags.
void GameManager::GameOver(bool IsSuccess) {
    GameFinished = true;
    if (UiMan* ui = uiman.get()) ui->GameOver(IsSuccess);
}

// Regrowth comes before the checks of the play flags, so it also runs in the menu and after the
// end of play.
void GameManager::tick() {
    // Waiting plants get another chance once a second, so walking away from them lets one regrow.
    if (!harveststable.empty() && regrowTimestamp_ <= platform::Time::time()) {
        // Counted from now rather than from the missed time, so a long frame causes one check and
        // no catching up: a check at 12.3 sets the next to 13.3.
        regrowTimestamp_ = platform::Time::time() + 1;
        Player* player = ThePlayer.get();
        RegrowWaiting(harveststable, player ? &player->object() : nullptr);
    }
    if (!GameStarted) {
        // The first touch counts as the primary mouse button.
        if (platform::Input::getMouseButtonDown(0)) PlayGame();
        // The frame whose press starts the play sends no movement; steering begins with the next
        // tick.
        return;
    }
    Player* player = ThePlayer.get();
    if (GameFinished || !player) return;
    const platform::Vec2 input = RoutedInput(joystick.get());
    player->SetInput(input.x, input.y);
}

// The three material lookups search the same table by kind and differ only in the field they
// return.
platform::AssetPtr<platform::Material> GameManager::GetJuiceColor(JuiceColor Which) const {
    const JuiceType* row = FindJuice(Juices, Which);
    return row ? row->Mat : nullptr;
}

platform::AssetPtr<platform::Material> GameManager::GetFloorColor(JuiceColor Which) const {
    const JuiceType* row = FindJuice(Juices, Which);
    return row ? row->FloorMat : nullptr;
}

platform::AssetPtr<platform::Material> GameManager::GetWrapMat(JuiceColor Which) const {
    const JuiceType* row = FindJuice(Juices, Which);
    return row ? row->CupWrap : nullptr;
}

// Runs the rule at once, without waiting for the check in tick or moving its timestamp, so a plant
// can regrow between two of those checks.
void GameManager::ResetHarvestable(Harvestable* Which, float /*TheT*/) {
    if (!Which) return;
    Player* player = ThePlayer.get();
    RegrowHarvestable(harveststable, *Which, player ? &player->object() : nullptr);
}

// The choice is not random: it is the nearest plant that can be harvested, or null without a
// Checker.
Harvestable* GameManager::GetRandomHarvestable(platform::SceneObject* Checker) const {
    return Checker ? NearestHarvestable(Checker->position()) : nullptr;
}

void GameManager::PlaySound(SoundType Which) {
    if (NotificationSound* sounds = TheSoundMan.get()) sounds->PlaySound(Which);
}

}  // namespace game
