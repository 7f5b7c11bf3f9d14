#pragma once

// The one central component of the game scene: the registry every other component reaches the
// managers through, the play-state flags and the start-up order. The material table, the plant rules
// and the input routing it applies live in JuiceType, HarvestRules and InputRouting.
//
// The registry names managers of every layer of the game; it reaches those above the core through
// forward declarations only, and a reference stays empty while its manager is not in the scene.

#include "core/JuiceType.h"
#include "core/SoundType.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class Joystick;
}

namespace game {

class Analytics_Man;
class Cam;
class ModeManager;
class NotificationMan;
class NotificationSound;
class Player;
class UiMan;
class Ads_Manager;
class CashMan;
class GameReview;
class Harvestable;
class LeaderBoard;
class LevelManager;
class NewAreaShow;
class NpcTalkMan;
class OfflineEarnings;
class PoiMan;
class PoolManager;
class TasksMan;
class UpgradeManager;

class GameManager : public platform::Component {
    ORBIT_COMPONENT(GameManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<GameManager>& t);

    // The live game manager; empty when there is none.
    static platform::Ref<GameManager> instance;

    // --- flow
    void CreateLevel();
    void OpenMenu();
    void PlayGame();
    void GameOver(bool IsSuccess);

    // --- materials per product kind; none when no row matches
    platform::AssetPtr<platform::Material> GetJuiceColor(JuiceColor Which) const;
    platform::AssetPtr<platform::Material> GetFloorColor(JuiceColor Which) const;
    platform::AssetPtr<platform::Material> GetWrapMat(JuiceColor Which) const;

    void PlaySound(SoundType Which);

    // --- harvested plants (HarvestRules)
    void ResetHarvestable(Harvestable* Which, float TheT);
    Harvestable* GetRandomHarvestable(platform::SceneObject* Checker) const;

    // --- moments
    void onCreate() override;
    void onStart() override;
    void tick() override;

    // --- registry, in declaration order
    platform::Ref<UiMan> uiman;
    bool GameStarted = false;
    bool GameFinished = false;
    platform::Ref<Cam> cam;
    platform::Ref<Player> ThePlayer;
    platform::Ref<platform::Joystick> joystick;
    std::vector<JuiceType> Juices;
    platform::Ref<CashMan> cashman;
    std::vector<platform::Ref<Harvestable>> harveststable;  // plants waiting to regrow; not scene data
    platform::Ref<NotificationMan> notificationMan;
    platform::Ref<Ads_Manager> AdMan;
    platform::Ref<Analytics_Man> analytics_Man;
    platform::Ref<PoolManager> poolman;
    platform::Ref<UpgradeManager> upgradeManager;
    platform::Ref<NotificationSound> TheSoundMan;
    platform::Ref<NpcTalkMan> npcTalkMan;
    platform::Ref<LeaderBoard> leaderBoard;
    platform::Ref<ModeManager> modeManager;
    platform::Ref<LevelManager> levelManager;
    platform::Ref<PoiMan> poiMan;
    platform::Ref<OfflineEarnings> offlineEarnings;
    platform::Ref<NewAreaShow> newareashow;
    platform::Ref<TasksMan> tasksMan;
    platform::Ref<GameReview> _GameReview;

private:
    float regrowTimestamp_ = 0;  // game clock: the waiting plants' next regrowth check
};

}  // namespace game
