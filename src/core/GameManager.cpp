#include "core/GameManager.h"

#include "core/CashMan.h"
#include "core/HarvestRules.h"
#include "core/ModeManager.h"
#include "core/UiMan.h"
#include "platform/input/Input.h"
#include "platform/reflect/ByName.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "player/Cam.h"
#include "player/Player.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationSound.h"
#include "services/Analytics_Man.h"
#include "stations/PoolManager.h"

#include <cmath>

namespace game {

ORBIT_REGISTER(GameManager)

platform::Ref<GameManager> GameManager::instance;

void JuiceType::declare(platform::RecordBuilder<JuiceType>& r) {
    r.field("_JuiceColor", &JuiceType::_JuiceColor);
    r.field("Mat", &JuiceType::Mat);
    r.field("FloorMat", &JuiceType::FloorMat);
    r.field("CupWrap", &JuiceType::CupWrap);
}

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
    t.field("modeManager", &GameManager::modeManager);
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

void GameManager::onStart() {
    CreateLevel();
    OpenMenu();
    // The guided tutorial starts here once it exists.
}

void GameManager::CreateLevel() {
    harveststable.clear();
    // The level manager, rating board and upgrade panel join this sequence once they exist.
    if (UiMan* ui = uiman.get()) ui->OpenGameplay();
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

void GameManager::GameOver(bool IsSuccess) {
    GameFinished = true;
    if (UiMan* ui = uiman.get()) ui->GameOver(IsSuccess);
}

void GameManager::tick() {
    using platform::Input;
    if (!GameStarted) {
        // The first touch counts as the primary mouse button.
        if (Input::getMouseButtonDown(0)) PlayGame();
        return;
    }
    Player* player = ThePlayer.get();
    if (GameFinished || !player) return;

    // Axes win over the joystick and are passed on unnormalised: a diagonal is (1, 1).
    const float x = Input::getAxis("Horizontal");
    const float v = Input::getAxis("Vertical");
    if (x != 0.0f || v != 0.0f) {
        player->SetInput(x, v);
        return;
    }
    // The joystick steers direction only: a unit vector or nothing.
    platform::Vec2 d = joystick ? joystick->direction() : platform::Vec2(0);
    const float m = std::sqrt(d.x * d.x + d.y * d.y);
    d = m > 0.00001f ? d / m : platform::Vec2(0);
    player->SetInput(d.x, d.y);
}

const JuiceType* GameManager::FindJuice(JuiceColor which) const {
    for (const JuiceType& row : Juices)
        if (row._JuiceColor == which) return &row;
    return nullptr;
}

platform::AssetPtr<platform::Material> GameManager::GetJuiceColor(JuiceColor Which) const {
    const JuiceType* row = FindJuice(Which);
    return row ? row->Mat : nullptr;
}

platform::AssetPtr<platform::Material> GameManager::GetFloorColor(JuiceColor Which) const {
    const JuiceType* row = FindJuice(Which);
    return row ? row->FloorMat : nullptr;
}

platform::AssetPtr<platform::Material> GameManager::GetWrapMat(JuiceColor Which) const {
    const JuiceType* row = FindJuice(Which);
    return row ? row->CupWrap : nullptr;
}

void GameManager::ResetHarvestable(platform::Component* Which, float /*TheT*/) {
    if (!Which) return;
    harveststable.push_back(platform::Ref<Harvestable>::fromHandle(Which->handle()));
    if (harveststable.size() < 10) return;
    Player* player = ThePlayer.get();
    if (!player) return;
    const platform::Vec3 from = player->object().position();
    std::vector<platform::Vec3> positions;
    positions.reserve(harveststable.size());
    for (const auto& entry : harveststable) {
        // A plant that is gone stands where the player is, so it never counts as far away.
        platform::Component* plant = platform::Ref<platform::Component>::fromHandle(entry.handle()).get();
        positions.push_back(plant ? plant->object().position() : from);
    }
    const int found = PickPlantToRegrow(positions, from);
    if (found < 0) return;
    if (platform::Component* plant =
            platform::Ref<platform::Component>::fromHandle(harveststable[static_cast<size_t>(found)].handle())
                .get())
        platform::InvokeOperation(*plant, "ResetUsed");
    harveststable.erase(harveststable.begin() + found);
}

platform::Component* GameManager::GetRandomHarvestable(platform::SceneObject* Checker) const {
    const platform::TypeInfo* type = platform::TypeRegistry::instance().find("Harvestable");
    if (!type || !Checker) return nullptr;
    std::vector<platform::Component*> plants;
    platform::World::instance().findAll(*type, false, plants);
    std::vector<PlantCandidate> candidates;
    candidates.reserve(plants.size());
    for (platform::Component* plant : plants) {
        PlantCandidate c;
        c.position = plant->object().position();
        if (platform::Component* area = platform::FindComponentInParents(plant->object(), "SubArea")) {
            const bool* unlocked = platform::FieldValue<bool>(*area, "Unlocked");
            c.locked = !unlocked || !*unlocked;
        }
        const bool* used = platform::FieldValue<bool>(*plant, "IsUsed");
        c.used = used && *used;
        c.bare = platform::ListLength(*plant, "Parts").value_or(0) == 0;
        candidates.push_back(c);
    }
    const int found = PickNearestPlant(candidates, Checker->position());
    return found < 0 ? nullptr : plants[static_cast<size_t>(found)];
}

void GameManager::PlaySound(SoundType Which) {
    if (NotificationSound* sounds = TheSoundMan.get()) sounds->PlaySound(Which);
}

}  // namespace game
